/*
 * Opens a history input, reads and checks its first 4096 bytes, then feeds the whole input to a
 * THistoryReader as lines. Open must succeed before Feed. It turns down a folder, a failed open,
 * an empty start or a UTF-16 start, giving a French reason. Feed replays the held start and then
 * reads 256 KiB chunks through a TLineSplitter, whose Finish hands over a last line left without
 * its line end.
 */
#include "history/Input.h"

#include "history/SystemErrors.h"
#include "history/Utf8.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>

namespace CarluneHistory {

namespace {

// Feed reads 1 << 18 bytes a call; Open holds only the first 1 << 12.
constexpr std::size_t ChunkSize = 1 << 18;
constexpr std::size_t StartSize = 1 << 12;

bool LooksLikeUtf16(std::string_view start)
{
    if (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF"))
        return true;
    // Text in UTF-16 without a mark has a zero byte beside every ASCII one.
    const std::string_view firstLine = start.substr(0, start.find('\n'));
    // With no LF in the start, find gives npos and substr keeps the whole start.
    return firstLine.find('\0') != std::string_view::npos;
}

class TLineSplitter {
  public:
    explicit TLineSplitter(THistoryReader &reader) : FReader(reader) {}

    void Add(std::string_view chunk)
    {
        while (!chunk.empty()) {
            const std::size_t end = chunk.find('\n');
            const std::string_view piece = chunk.substr(0, end);
            // A line whole in the chunk is read where it lies.
            FEndedLines = FEndedLines || end != std::string_view::npos;
            // With nothing pending, a line whole in the chunk is handed over as a view into it,
            // without a copy, and its CR before the LF is dropped.
            if (end != std::string_view::npos && FLength == 0 && piece.size() <= LongestLine) {
                FReader.Line(piece.ends_with('\r') ? piece.substr(0, piece.size() - 1) : piece);
                chunk.remove_prefix(end + 1);
                continue;
            }
            // Past LongestLine the bytes are dropped and only FLength grows, so memory stays
            // bounded; the reader then gets LongLine with the full length.
            if (FLength + piece.size() > LongestLine)
                FTooLong = true;
            else if (!FTooLong)
                FPending.append(piece);
            FLength += piece.size();
            if (end == std::string_view::npos)
                return;
            // This LF ends a line begun in an earlier chunk, or one too long for the fast path.
            EndLine();
            chunk.remove_prefix(end + 1);
        }
    }

    void Finish()
    {
        // A last line without its line end, in a file whose other lines have
        // one, was cut short: a payout "4,70" would read as "4".
        if (FLength != 0 && !FTooLong && FEndedLines) {
            std::string_view line = FPending;
            if (line.ends_with('\r'))
                line.remove_suffix(1);
            FReader.CutLine(line);
        } else if (FLength != 0 || FTooLong) {
            // When no line ended anywhere, or the last line is too long, it is handed over as an
            // ordinary line or as a long one.
            EndLine();
        }
    }

  private:
    // Strips a CR here too, since a chunk boundary can split it from its LF, then resets for the
    // next line.
    void EndLine()
    {
        if (FTooLong) {
            FReader.LongLine(FLength);
        } else {
            std::string_view line = FPending;
            if (line.ends_with('\r'))
                line.remove_suffix(1);
            FReader.Line(line);
        }
        FPending.clear();
        FLength = 0;
        FTooLong = false;
    }

    THistoryReader &FReader;
    std::string FPending;
    std::size_t FLength = 0;
    bool FTooLong = false;
    // Set at the first LF seen and never cleared, so Finish can tell a one-line file from a cut
    // one.
    bool FEndedLines = false;
};

} // namespace

std::string ReadErrorReason(int error) { return ErrorReason(error, TAccess::Read); }

std::optional<std::string> THistoryInput::Open(const std::string &path)
{
    std::error_code error;
    if (std::filesystem::is_directory(PathFromUtf8(path), error))
        return ReadErrorReason(EISDIR);
    // Cleared first so that only the open's own errno is reported; ENOENT is given when the open
    // set none.
    errno = 0;
    auto file = std::make_unique<std::ifstream>(PathFromUtf8(path), std::ios::binary);
    if (!*file)
        return ReadErrorReason(errno != 0 ? errno : ENOENT);
    FFile = std::move(file);
    return Open(*FFile);
}

std::optional<std::string> THistoryInput::Open(std::istream &in)
{
    FIn = &in;
    // Only the start is held while the other inputs are opened.
    FStart.resize(StartSize);
    std::size_t got = 0;
    if (const auto failure = Read(FStart.data(), FStart.size(), got))
        return failure;
    FStart.resize(got);
    if (FStart.empty())
        return "fichier vide";
    if (LooksLikeUtf16(FStart))
        return "fichier en UTF-16 : enregistrez-le en UTF-8 ou en Windows-1252";
    return std::nullopt;
}

// sgetn on the buffer sets no stream state. A read of 0 with no errno, or with EAGAIN, is the end,
// not a failure.
std::optional<std::string> THistoryInput::Read(char *buffer, std::size_t size, std::size_t &got)
{
    errno = 0;
    const std::streamsize read =
        FIn->rdbuf() ? FIn->rdbuf()->sgetn(buffer, static_cast<std::streamsize>(size)) : 0;
    got = read > 0 ? static_cast<std::size_t>(read) : 0;
    if (read <= 0 && errno != 0 && errno != EAGAIN)
        return ReadErrorReason(errno);
    return std::nullopt;
}

std::optional<std::string> THistoryInput::Feed(THistoryReader &reader)
{
    TLineSplitter lines(reader);
    lines.Add(FStart);
    const auto buffer = std::make_unique_for_overwrite<char[]>(ChunkSize);
    for (;;) {
        std::size_t got = 0;
        if (const auto failure = Read(buffer.get(), ChunkSize, got))
            return failure;
        if (got == 0)
            break;
        lines.Add(std::string_view(buffer.get(), got));
    }
    lines.Finish();
    FFile.reset();
    FStart = std::string();
    return std::nullopt;
}

std::optional<std::string> FeedLines(std::istream &in, THistoryReader &reader)
{
    THistoryInput input;
    if (const auto failure = input.Open(in))
        return failure;
    return input.Feed(reader);
}

} // namespace CarluneHistory
