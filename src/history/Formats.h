// What the first bytes of an input tell: a ZIP, a gzip'd file, or a text;
// and why a text is none the history reader can read (a workbook, a PDF,
// UTF-16 or UTF-32, a binary file, zero bytes), told from its start alone.
#pragma once

#include "history/Bytes.h"
#include "history/Sources.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace CarluneHistory {

// The start of each text, checked before any line is read.
inline constexpr std::size_t StartSize = 1 << 12;
// The bytes that tell a ZIP or a gzip'd file.
inline constexpr std::size_t SignatureSize = 4;

inline constexpr std::string_view ExcelReason = "classeur Excel : enregistrez-le en CSV";

bool IsZip(std::string_view start);
bool IsGzip(std::string_view start);

// Why a text starting with `start` (its first StartSize bytes, or all of a
// shorter one) is none the history reader can read; nothing if it may be.
std::optional<std::string> StartProblem(std::string_view start);

// A text whose start is read and checked as soon as it is made, and read
// again from there: its bytes are read once.
class TCheckedText final : public THistoryText {
  public:
    // Throws EUnreadable when the start cannot be read or is no text.
    TCheckedText(std::string name, std::shared_ptr<TBytes> bytes, TSourcesWork &work);

    std::size_t Read(char *buffer, std::size_t size) override;
    void Handed() override { FBytes->Handed(); }

  private:
    std::shared_ptr<TBytes> FBytes;
    std::string FStart;
    std::size_t FAt = 0;
};

} // namespace CarluneHistory
