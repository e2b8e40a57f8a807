#include "history/Input.h"

#include "history/SystemErrors.h"

#include <cerrno>
#include <memory>

namespace CarluneHistory {

namespace {

constexpr std::size_t ChunkSize = 1 << 18;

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
            if (end != std::string_view::npos && FLength == 0 && piece.size() <= LongestLine) {
                FReader.Line(piece.ends_with('\r') ? piece.substr(0, piece.size() - 1) : piece);
                chunk.remove_prefix(end + 1);
                continue;
            }
            if (FLength + piece.size() > LongestLine)
                FTooLong = true;
            else if (!FTooLong)
                FPending.append(piece);
            FLength += piece.size();
            if (end == std::string_view::npos)
                return;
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
            EndLine();
        }
    }

  private:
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
    bool FEndedLines = false;
};

} // namespace

std::string ReadErrorReason(int error) { return ErrorReason(error, TAccess::Read); }

void FeedLines(THistoryText &text, THistoryReader &reader)
{
    TLineSplitter lines(reader);
    const auto buffer = std::make_unique_for_overwrite<char[]>(ChunkSize);
    while (const std::size_t got = text.Read(buffer.get(), ChunkSize))
        lines.Add(std::string_view(buffer.get(), got));
    lines.Finish();
}

std::optional<std::string> FeedLines(std::istream &in, THistoryReader &reader)
{
    THistorySources sources({std::string(StandardInputPath)}, in);
    try {
        sources.Check();
        while (const std::unique_ptr<THistoryText> text = sources.Next())
            FeedLines(*text, reader);
    } catch (const EUnreadable &refusal) {
        return refusal.Reason();
    }
    return std::nullopt;
}

} // namespace CarluneHistory
