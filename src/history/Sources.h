// The inputs of a history as texts to read: a plain file, a gzip'd file, or
// each CSV member of a ZIP archive in member order; standard input as well,
// plain or gzip'd. What is no text (a workbook, a PDF, UTF-16 or UTF-32, zero
// bytes) is named with its reason, before anything else is read.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace CarluneHistory {

namespace SourcesDetail {
class TInput;
class TRawBytes;
} // namespace SourcesDetail

// Where a history reads standard input, in the list of paths.
inline constexpr std::string_view StandardInputPath = "-";

// An input, or a text within it, that cannot be read, and why, in French.
// `Error` is the system's error number when the system refused (the reason
// then its words), 0 otherwise.
class EUnreadable : public std::runtime_error {
  public:
    EUnreadable(std::string name, int error, std::string reason);

    const std::string &Name() const { return FName; }
    int Error() const { return FError; }
    const std::string &Reason() const { return FReason; }

  private:
    std::string FName, FReason;
    int FError;
};

// What a progress bar shows: the bytes of the inputs read so far and in all,
// as they lie on disk (a compressed file counts its compressed bytes).
// Standard input counts for nothing.
struct TReadProgress {
    std::uint64_t Read = 0;
    std::uint64_t Total = 0;
};

// One text of a history, read a chunk at a time.
class THistoryText {
  public:
    virtual ~THistoryText() = default;

    // The input's path, or "archive.zip:member.csv" for a ZIP member.
    const std::string &Name() const { return FName; }
    // Up to `size` bytes into `buffer`; how many, 0 at the end only. Throws
    // EUnreadable when the rest cannot be read (a read error, a damaged or
    // cut archive).
    virtual std::size_t Read(char *buffer, std::size_t size) = 0;

  protected:
    explicit THistoryText(std::string name) : FName(std::move(name)) {}

  private:
    std::string FName;
};

// The texts of a list of inputs, one at a time: only the input being read is
// open, so any number of files reads under the open-file limit.
class THistorySources {
  public:
    // `paths` in UTF-8; "-" reads `standardInput`.
    THistorySources(std::vector<std::string> paths, std::istream &standardInput);
    ~THistorySources();
    THistorySources(const THistorySources &) = delete;
    THistorySources &operator=(const THistorySources &) = delete;

    // Opens every input in turn, checks the start of each of its texts and
    // closes it again (standard input's bytes are kept to be read again).
    // Throws EUnreadable for the first that cannot be read.
    void Check();
    // The names of the texts the inputs hold, in order, once checked.
    const std::vector<std::string> &TextNames() const { return FTextNames; }

    // The next text, in order, or nothing after the last; a text is read
    // whole before the next is asked for. Throws EUnreadable.
    std::unique_ptr<THistoryText> Next();

    // May be asked from another thread while the texts are read.
    TReadProgress Progress() const;

  private:
    using TInput = SourcesDetail::TInput;

    std::unique_ptr<TInput> OpenInput(std::size_t index, bool checking);

    std::vector<std::string> FPaths;
    std::istream &FStandardInput;
    std::vector<std::uint64_t> FSizes;
    std::vector<std::string> FTextNames;
    std::size_t FNextInput = 0;
    std::unique_ptr<TInput> FInput; // the one being read
    // The inputs that cannot be opened again (standard input, a pipe), kept
    // open from Check with what it read.
    std::vector<std::shared_ptr<SourcesDetail::TRawBytes>> FKept;
    std::atomic<std::uint64_t> FDone{0}, FTotal{0};
    std::shared_ptr<std::atomic<std::uint64_t>> FInputRead;
};

// Loads libzip now where the first ZIP would (Linux), so that the first ZIP
// read does not wait for it; a program calls it once its start is over, off
// its UI thread. False if it cannot be loaded: a ZIP is then refused.
bool LoadZipLibrary();

} // namespace CarluneHistory
