/*
 * Turns a list of paths into texts that are read one after another. Check opens each input once
 * through OpenInput, records every text's name and input, and keeps only the first KeptOpenMost
 * inputs open; it stores its first refusal and rethrows it on every later call. Next hands out the
 * texts in order, reopens inputs that were closed, and updates FDone and FReading, which Progress
 * reads from another thread.
 */
#include "history/Sources.h"

#include "history/Formats.h"
#include "history/GzipBytes.h"
#include "history/RawBytes.h"
#include "history/ShellQuoting.h"
#include "history/Utf8.h"
#include "history/ZipInput.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <filesystem>

namespace CarluneHistory {

namespace {
// The name used for standard input in messages.
constexpr std::string_view StandardInputName = "(entrée standard)";
} // namespace

// FSizes starts at 0, so an input whose size is never taken adds nothing to the total.
THistorySources::THistorySources(std::vector<std::string> paths, std::istream &standardInput)
    : FPaths(std::move(paths)), FStandardInput(standardInput), FSizes(FPaths.size(), 0)
{
    // Each input gets its own shared counter, which its raw bytes advance while Progress reads it.
    for (std::size_t i = 0; i < FPaths.size(); ++i)
        FInputRead.push_back(std::make_shared<std::atomic<std::uint64_t>>(0));
}

THistorySources::~THistorySources() = default;

std::vector<std::unique_ptr<THistoryText>> THistorySources::OpenInput(std::size_t index)
{
    const std::string &path = FPaths[index];
    const bool standardInput = path == StandardInputPath;
    // ShownOnOneLine keeps control characters in a path away from the terminal.
    const std::string name = standardInput ? std::string(StandardInputName) : ShownOnOneLine(path);
    const TCounter &read = FInputRead[index];
    std::shared_ptr<TRawBytes> raw;
    bool regular = false;
    if (standardInput) {
        raw = std::make_shared<TRawBytes>(name, FStandardInput, read);
    } else {
        const std::filesystem::path file = PathFromUtf8(path);
        std::error_code error;
        // Taking the status with an error code does not throw; a missing file is reported by the
        // open below.
        const std::filesystem::file_status status = std::filesystem::status(file, error);
        if (std::filesystem::is_directory(status))
            throw EUnreadable(name, EISDIR, "");
        // errno is cleared so that a failed open which sets no errno is reported as ENOENT.
        errno = 0;
        ++FWork.Opened;
        std::FILE *opened = OpenFile(file);
        if (!opened)
            throw EUnreadable(name, errno != 0 ? errno : ENOENT, "");
        raw = std::make_shared<TRawBytes>(name, opened, read);
        // Only a regular file's size is counted; other inputs keep 0.
        regular = std::filesystem::is_regular_file(status);
        if (regular)
            FSizes[index] = std::filesystem::file_size(file, error);
    }
    std::vector<std::unique_ptr<THistoryText>> texts;
    const std::string_view start = raw->Start(SignatureSize);
    // The first bytes choose the format. A ZIP is refused unless it is a regular file, so a piped
    // archive stops here.
    if (IsZip(start)) {
        if (!regular)
            throw EUnreadable(name, 0,
                              "une archive ZIP se lit dans un fichier, pas dans un flux : "
                              "enregistrez-la d'abord");
        texts = ZipTexts(name, raw->Release(), read, FWork);
    } else if (IsGzip(start)) {
        texts.push_back(std::make_unique<TCheckedText>(
            name, std::make_shared<TGzipBytes>(name, raw, FWork), FWork));
    } else {
        texts.push_back(std::make_unique<TCheckedText>(name, raw, FWork));
    }
    return texts;
}

void THistorySources::CheckInput(std::size_t index)
{
    std::vector<std::unique_ptr<THistoryText>> texts = OpenInput(index);
    // Past the first inputs, each is closed once checked and opened again
    // to be read, so that any number of files reads under the open-file
    // limit (one file each, and 512 streams on Windows).
    const bool reopened = index >= KeptOpenMost && FPaths[index] != StandardInputPath;
    for (std::unique_ptr<THistoryText> &text : texts) {
        // Names and inputs are recorded even for closed texts, so Reopen can compare against them.
        FTextNames.push_back(text->Name());
        FTextInputs.push_back(index);
        FTexts.push_back(reopened ? nullptr : std::move(text));
    }
}

void THistorySources::Reopen(std::size_t index)
{
    std::vector<std::unique_ptr<THistoryText>> texts = OpenInput(index);
    // Next calls this when FNextText is the input's first text, so the texts refill their own
    // places.
    std::size_t at = FNextText;
    for (std::unique_ptr<THistoryText> &text : texts) {
        // The input must still hold the texts its check found.
        if (at == FTexts.size() || FTextInputs[at] != index || FTextNames[at] != text->Name())
            throw EUnreadable(text->Name(), 0, "le fichier a changé depuis sa vérification");
        FTexts[at++] = std::move(text);
    }
    // A text of this input still left over means the input now holds fewer texts than its check
    // found.
    if (at < FTexts.size() && FTextInputs[at] == index)
        throw EUnreadable(FTextNames[at], 0, "le fichier a changé depuis sa vérification");
}

void THistorySources::Check()
{
    if (FRefusal)
        std::rethrow_exception(FRefusal);
    if (FChecked)
        return;
    // The flag is set before the loop, so a failure is not retried, and FInput stays on the
    // refused input for Input().
    FChecked = true;
    std::uint64_t total = 0;
    try {
        for (FInput = 0; FInput < FPaths.size(); ++FInput) {
            CheckInput(FInput);
            total += FSizes[FInput];
        }
    } catch (const EUnreadable &) {
        // Nothing is read of inputs refused, nor of those checked before.
        FRefusal = std::current_exception();
        // Clearing the texts closes every input kept open.
        FTexts.clear();
        throw;
    }
    // Total is stored only once every input is checked; before that, Progress reports 0.
    FTotal.store(total);
}

std::unique_ptr<THistoryText> THistorySources::Next()
{
    Check();
    const std::size_t reading = FReading.load();
    const bool more = FNextText < FTexts.size();
    // The input read until now is done once the next text is another's.
    if (reading != NotReading && (!more || FTextInputs[FNextText] != reading)) {
        FDone.fetch_add(FSizes[reading]);
        FReading.store(NotReading);
    }
    if (!more)
        return nullptr;
    FInput = FTextInputs[FNextText];
    // A null place is a text closed after its check.
    if (!FTexts[FNextText])
        Reopen(FInput);
    std::unique_ptr<THistoryText> text = std::move(FTexts[FNextText++]);
    text->Handed();
    FReading.store(FInput);
    return text;
}

TReadProgress THistorySources::Progress() const
{
    const std::uint64_t total = FTotal.load();
    const std::size_t reading = FReading.load();
    const std::uint64_t current = reading == NotReading ? 0 : FInputRead[reading]->load();
    // Caps Read at Total, so a counter that runs past its input's size on disk never shows more
    // than the whole.
    return {std::min(total, FDone.load() + current), total};
}

} // namespace CarluneHistory
