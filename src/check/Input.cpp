#include "check/Input.h"

#include "check/Console.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>

namespace CarluneCheck {

namespace {

constexpr std::size_t ChunkSize = 1 << 18;

bool LooksLikeUtf16(std::string_view start)
{
    if (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF"))
        return true;
    // Text in UTF-16 without a mark has a zero byte beside every ASCII one.
    const std::string_view firstLine = start.substr(0, start.find('\n'));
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
        if (FLength != 0 || FTooLong)
            EndLine();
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
};

} // namespace

std::string ReadErrorReason(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return "fichier introuvable";
    case EACCES:
    case EPERM:
        return "permission refusée";
    case EISDIR:
        return "c'est un dossier, pas un fichier";
    case ENOMEM:
        return "mémoire insuffisante";
    default:
        return "erreur de lecture (code " + std::to_string(error) + ")";
    }
}

std::optional<std::string> FeedLines(std::istream &in, THistoryReader &reader)
{
    const auto buffer = std::make_unique_for_overwrite<char[]>(ChunkSize);
    TLineSplitter lines(reader);
    bool first = true;
    for (;;) {
        errno = 0;
        const std::streamsize got =
            in.rdbuf() ? in.rdbuf()->sgetn(buffer.get(), static_cast<std::streamsize>(ChunkSize))
                       : 0;
        if (got <= 0) {
            if (errno != 0 && errno != EAGAIN)
                return ReadErrorReason(errno);
            break;
        }
        const std::string_view chunk(buffer.get(), static_cast<std::size_t>(got));
        if (first && LooksLikeUtf16(chunk))
            return "fichier en UTF-16 : enregistrez-le en UTF-8 ou en Windows-1252";
        first = false;
        lines.Add(chunk);
    }
    if (first)
        return "fichier vide";
    lines.Finish();
    return std::nullopt;
}

std::optional<std::string> FeedFile(const std::string &path, THistoryReader &reader)
{
    std::error_code error;
    if (std::filesystem::is_directory(PathFromUtf8(path), error))
        return ReadErrorReason(EISDIR);
    errno = 0;
    std::ifstream file(PathFromUtf8(path), std::ios::binary);
    if (!file)
        return ReadErrorReason(errno != 0 ? errno : ENOENT);
    return FeedLines(file, reader);
}

} // namespace CarluneCheck
