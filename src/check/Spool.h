// Output kept back until a run has succeeded, so that a run that fails
// leaves nothing on standard output. The first few MiB stay in memory; past
// them the text goes to a temporary file, 256 KiB at a time, so memory stays
// bounded whatever the length of the report.
#pragma once

#include <cstddef>
#include <cstdio>
#include <ostream>
#include <span>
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
    // Text put in among the lines appended, after the first `AfterLines`.
    struct TInsert {
        std::size_t AfterLines = 0;
        std::string Text;
    };

    // Writes all that was appended to `out`, with `inserts` (in the order of
    // their places) put in, and empties the spool. Throws EWriteFailed.
    void WriteTo(std::ostream &out, std::span<const TInsert> inserts = {});

  private:
    void Spill();
    // `text` written to `out`, with the inserts whose place falls in it.
    void WriteLines(std::ostream &out, std::string_view text, std::span<const TInsert> &inserts);

    std::size_t FInMemory;
    std::string FText;
    std::FILE *FFile = nullptr;
    std::size_t FLinesWritten = 0;
};

} // namespace CarluneCheck
