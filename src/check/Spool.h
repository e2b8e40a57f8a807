// Output kept back until a run has succeeded, so that a run that fails
// leaves nothing on standard output. The first few MiB stay in memory; past
// them the text goes to a temporary file, 256 KiB at a time, so memory stays
// bounded whatever the length of the report.
#pragma once

#include <cstddef>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

namespace CarluneCheck {

class TSpool {
  public:
    explicit TSpool(std::size_t inMemory = std::size_t{4} << 20) : FInMemory(inMemory) {}
    ~TSpool();
    TSpool(const TSpool &) = delete;
    TSpool &operator=(const TSpool &) = delete;

    // Throws EWriteFailed when the temporary file cannot be made or written.
    void Append(std::string_view text);
    // Writes all that was appended to `out`, and empties the spool. Throws
    // EWriteFailed.
    void WriteTo(std::ostream &out);

  private:
    void Spill();

    std::size_t FInMemory;
    std::string FText;
    std::FILE *FFile = nullptr;
};

} // namespace CarluneCheck
