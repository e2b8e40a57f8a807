// The inputs of a history as texts to read: a plain file, a gzip'd file, or
// each CSV member of a ZIP archive in member order; standard input as well,
// plain or gzip'd. What is no text (a workbook, a PDF, UTF-16 or UTF-32, zero
// bytes) is named with its reason, before anything else is read.
#pragma once

#include "history/Bytes.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace CarluneHistory {

// Where a history reads standard input, in the list of paths.
inline constexpr std::string_view StandardInputPath = "-";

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
    // Told when the text is handed out to be read.
    virtual void Handed() {}

  protected:
    explicit THistoryText(std::string name) : FName(std::move(name)) {}

  private:
    std::string FName;
};

// The texts of a list of inputs. Each input is opened once, by Check, and
// its texts' starts checked then; the texts are then read from there, and
// each input closes once its last text is read. Between the check and its
// reading the first KeptOpenMost inputs stay open, one file each, a ZIP's
// CSV members each with its inflater; the later ones are closed once
// checked and opened again, and checked again, to be read.
class THistorySources {
  public:
    // `paths` in UTF-8; "-" reads `standardInput`.
    THistorySources(std::vector<std::string> paths, std::istream &standardInput);
    ~THistorySources();
    THistorySources(const THistorySources &) = delete;
    THistorySources &operator=(const THistorySources &) = delete;

    // Opens every input in turn and checks the start of each of its texts,
    // which stay open to be read; once. Throws EUnreadable for the first
    // that cannot be read, Input() then naming it, and again at every later
    // call, Next() included: nothing of the inputs is read then.
    void Check();
    // The names of the texts the inputs hold, in order, once checked, and
    // the input each comes from (its place in the paths).
    const std::vector<std::string> &TextNames() const { return FTextNames; }
    const std::vector<std::size_t> &TextInputs() const { return FTextInputs; }
    // The input being checked, or the one of the text handed last.
    std::size_t Input() const { return FInput; }

    // The next text, in order, or nothing after the last; a text is read
    // whole before the next is asked for. Checks the inputs first if that
    // was not done. Throws EUnreadable as Check does.
    std::unique_ptr<THistoryText> Next();

    // May be asked from another thread while the texts are read.
    TReadProgress Progress() const;

    // What reading the inputs took so far: every file is opened once, every
    // text's start checked once, every compressed text inflated once.
    const TSourcesWork &Work() const { return FWork; }

    static constexpr std::size_t KeptOpenMost = 64;

  private:
    // The texts of an input, their starts checked.
    std::vector<std::unique_ptr<THistoryText>> OpenInput(std::size_t index);
    void CheckInput(std::size_t index);
    // Opens again an input closed after its check, into its texts' places.
    void Reopen(std::size_t index);

    std::vector<std::string> FPaths;
    std::istream &FStandardInput;
    std::vector<std::uint64_t> FSizes;
    std::vector<TCounter> FInputRead; // of each input
    std::vector<std::string> FTextNames;
    std::vector<std::size_t> FTextInputs;
    std::vector<std::unique_ptr<THistoryText>> FTexts; // checked, not yet handed
    std::size_t FNextText = 0, FInput = 0;
    bool FChecked = false;
    std::exception_ptr FRefusal; // of the check
    std::atomic<std::uint64_t> FDone{0}, FTotal{0};
    std::atomic<std::size_t> FReading{NotReading};
    TSourcesWork FWork;

    static constexpr std::size_t NotReading = static_cast<std::size_t>(-1);
};

// Loads libzip now where the first ZIP would (Linux), so that the first ZIP
// read does not wait for it; a program calls it once its start is over, off
// its UI thread. False if it cannot be loaded: a ZIP is then refused.
bool LoadZipLibrary();

} // namespace CarluneHistory
