// Output for spreadsheets: a UTF-8 byte order mark first, and CR LF line ends,
// so that a French spreadsheet opens the CSV with its accents right.
#pragma once

#include <ostream>
#include <streambuf>

namespace CarluneCheck {

// Writes through to `target`, a CR before each LF. A failed write of the
// target fails this one, errno as the target left it.
class TSpreadsheetBuffer final : public std::streambuf {
  public:
    explicit TSpreadsheetBuffer(std::streambuf &target);
    // The byte order mark; false when it could not be written.
    bool Start();

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char *text, std::streamsize size) override;
    int sync() override;

  private:
    std::streambuf &FTarget;
};

} // namespace CarluneCheck
