// A file or a stream as it lies, read once: its first bytes, read to tell
// its format, are given again to the first reads.
#pragma once

#include "history/Bytes.h"

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <istream>
#include <string>
#include <string_view>

namespace CarluneHistory {

// The file at `path` opened for reading, or null with errno set.
std::FILE *OpenFile(const std::filesystem::path &path);

class TRawBytes final : public TBytes {
  public:
    // Takes `file`, which it closes.
    TRawBytes(std::string name, std::FILE *file, TCounter read);
    TRawBytes(std::string name, std::istream &in, TCounter read);
    ~TRawBytes() override;
    TRawBytes(const TRawBytes &) = delete;
    TRawBytes &operator=(const TRawBytes &) = delete;

    // The first `size` bytes, or fewer in a shorter input; the reads start
    // with them. Throws EUnreadable.
    std::string_view Start(std::size_t size);

    // The file, at its start, for a reader of its own; this object no
    // longer reads it.
    std::FILE *Release();

    std::size_t Read(char *buffer, std::size_t size) override;

  private:
    std::size_t ReadUnder(char *buffer, std::size_t size);

    std::string FName;
    std::FILE *FFile = nullptr;
    std::istream *FIn = nullptr;
    std::string FStart;
    std::size_t FAt = 0;
    TCounter FCounter;
};

} // namespace CarluneHistory
