#include "history/Formats.h"

#include <algorithm>
#include <iterator>

namespace CarluneHistory {

namespace {

constexpr std::string_view SaveAsText = "enregistrez-le en UTF-8 ou en Windows-1252";

// Signatures, as the formats' own documents define them: ZIP (PKWARE APPNOTE
// 4.3.7, 4.3.16; 4.3.9.3 for the spanned marker), gzip (RFC 1952, 2.3.1),
// OLE2 compound files, the container of .xls workbooks ([MS-CFB] 2.2), PDF
// (ISO 32000-1, 7.5.2), and the UTF-32 byte order marks (Unicode, 23.8).
constexpr std::string_view ZipSignatures[] = {"PK\x03\x04", "PK\x05\x06", "PK\x07\x08"};
constexpr std::string_view GzipSignature = "\x1F\x8B";
constexpr std::string_view Ole2Signature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr std::string_view PdfSignature = "%PDF-";
constexpr std::string_view Utf32LeMark{"\xFF\xFE\0\0", 4};
constexpr std::string_view Utf32BeMark{"\0\0\xFE\xFF", 4};

bool LooksLikeUtf32(std::string_view start)
{
    if (start.starts_with(Utf32LeMark) || start.starts_with(Utf32BeMark))
        return true;
    // An ASCII character in UTF-32 without a mark: three zero bytes with it.
    const auto zero = [&](std::size_t at) { return start[at] == '\0'; };
    return start.size() >= 4 && ((!zero(0) && zero(1) && zero(2) && zero(3)) ||
                                 (zero(0) && zero(1) && zero(2) && !zero(3)));
}

// The first line, up to its line-end byte: where binary files show their
// zero bytes.
std::string_view FirstLine(std::string_view start) { return start.substr(0, start.find('\n')); }

bool LooksLikeUtf16(std::string_view start)
{
    if (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF"))
        return true;
    // Text in UTF-16 without a mark has a zero byte beside every ASCII
    // character, and a history is nearly all ASCII: its zero bytes all fall
    // on one side of the byte pairs (the second in little-endian, the first
    // in big-endian), in half of the pairs at least, and other bytes on the
    // other side. Zero bytes on both sides, nothing else, or a few zero bytes
    // among many others, as bytes at random have them, make no text.
    std::size_t zeros[2] = {0, 0};
    bool other[2] = {false, false};
    for (std::size_t at = 0; at < start.size(); ++at) {
        if (start[at] == '\0')
            ++zeros[at % 2];
        else
            other[at % 2] = true;
    }
    const std::size_t side = zeros[0] != 0 ? 0 : 1;
    return (zeros[0] == 0) != (zeros[1] == 0) && other[1 - side] &&
           zeros[side] * 2 >= start.size() / 2;
}

// A control character no text holds: C0 but for the tab and the line and
// page ends, and DEL.
bool IsControl(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && (byte < '\t' || byte > '\r')) || byte == 0x7F;
}

// What is no UTF-16 nor UTF-32 and no text at all: zero bytes in its first
// line (a program, an image, a file of zeros), or control characters for
// more than one byte in 32 (bytes at random have one in 11; a text, a stray
// escape or Ctrl-Z at the most, which its lines tell).
bool LooksBinary(std::string_view start)
{
    if (FirstLine(start).find('\0') != std::string_view::npos)
        return true;
    const auto controls =
        static_cast<std::size_t>(std::count_if(start.begin(), start.end(), IsControl));
    return controls * 32 > start.size();
}

} // namespace

bool IsZip(std::string_view start)
{
    return std::any_of(std::begin(ZipSignatures), std::end(ZipSignatures),
                       [&](std::string_view signature) { return start.starts_with(signature); });
}

bool IsGzip(std::string_view start) { return start.starts_with(GzipSignature); }

std::optional<std::string> StartProblem(std::string_view start)
{
    if (start.empty())
        return "fichier vide";
    if (start.starts_with(Ole2Signature))
        return std::string(ExcelReason);
    if (start.starts_with(PdfSignature))
        return "document PDF, pas un texte : il faut l'historique en CSV";
    if (LooksLikeUtf32(start))
        return "fichier en UTF-32 : " + std::string(SaveAsText);
    if (LooksLikeUtf16(start))
        return "fichier en UTF-16 : " + std::string(SaveAsText);
    if (LooksBinary(start))
        return "fichier binaire, pas un texte : il faut l'historique en CSV";
    return std::nullopt;
}

TCheckedText::TCheckedText(std::string name, std::shared_ptr<TBytes> bytes, TSourcesWork &work)
    : THistoryText(std::move(name)), FBytes(std::move(bytes))
{
    ++work.Sniffed;
    FStart.resize(StartSize);
    std::size_t got = 0;
    while (got < StartSize) {
        const std::size_t more = FBytes->Read(FStart.data() + got, StartSize - got);
        if (more == 0)
            break;
        got += more;
    }
    FStart.resize(got);
    if (auto problem = StartProblem(FStart))
        throw EUnreadable(Name(), 0, std::move(*problem));
}

std::size_t TCheckedText::Read(char *buffer, std::size_t size)
{
    if (FAt < FStart.size()) {
        const std::size_t got = std::min(size, FStart.size() - FAt);
        std::copy_n(FStart.data() + FAt, got, buffer);
        FAt += got;
        if (FAt == FStart.size())
            FStart = std::string();
        return got;
    }
    FAt = 0;
    return FBytes->Read(buffer, size);
}

} // namespace CarluneHistory
