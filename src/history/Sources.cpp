#include "history/Sources.h"

#include "history/ShellQuoting.h"
#include "history/SystemErrors.h"
#include "history/Utf8.h"

#include <zip.h>
#include <zlib.h>

#ifdef __linux__
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>

namespace CarluneHistory {

namespace {

// The start of each text, checked before any line is read.
constexpr std::size_t StartSize = 1 << 12;
// What zlib is fed at a time from a gzip'd file.
constexpr std::size_t CompressedChunk = 1 << 16;
// Member names listed in the refusal of a ZIP without a CSV member.
constexpr std::size_t ListedMembers = 10;

constexpr std::string_view StandardInputName = "(entrée standard)";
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

bool IsZip(std::string_view start)
{
    return std::any_of(std::begin(ZipSignatures), std::end(ZipSignatures),
                       [&](std::string_view signature) { return start.starts_with(signature); });
}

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

constexpr std::string_view ExcelReason = "classeur Excel : enregistrez-le en CSV";

// Why a text starting with `start` is none the history reader can read.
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

FILE *OpenFile(const std::filesystem::path &path)
{
#ifdef _WIN32
    return _wfopen(path.c_str(), L"rb");
#else
    return std::fopen(path.c_str(), "rb");
#endif
}

// A source of bytes: a file, standard input, the inflated bytes of a gzip'd
// one, or a ZIP member's.
class TBytes {
  public:
    virtual ~TBytes() = default;
    // Up to `size` bytes; 0 at the end only. Throws EUnreadable.
    virtual std::size_t Read(char *buffer, std::size_t size) = 0;
};

using TCounter = std::shared_ptr<std::atomic<std::uint64_t>>;

} // namespace

namespace SourcesDetail {

// A file or a stream as it lies. Its first bytes stay at hand, to tell its
// format; while recording, every byte read is kept, so that a stream that
// cannot be opened again is read again from its start.
class TRawBytes final : public TBytes {
  public:
    TRawBytes(std::string name, FILE *file, TCounter read)
        : FName(std::move(name)), FFile(file), FCounter(std::move(read))
    {
    }
    TRawBytes(std::string name, std::istream &in, TCounter read)
        : FName(std::move(name)), FIn(&in), FCounter(std::move(read))
    {
    }
    ~TRawBytes() override
    {
        if (FFile)
            std::fclose(FFile);
    }
    TRawBytes(const TRawBytes &) = delete;
    TRawBytes &operator=(const TRawBytes &) = delete;

    // The first `size` bytes, or fewer in a shorter input.
    std::string_view Start(std::size_t size)
    {
        std::string &kept = FKept;
        while (kept.size() < size) {
            char buffer[StartSize];
            const std::size_t got = ReadUnder(buffer, std::min(size - kept.size(), sizeof buffer));
            if (got == 0)
                break;
            kept.append(buffer, got);
        }
        return std::string_view(kept).substr(0, size);
    }

    void Record(bool on) { FRecording = on; }
    // From the start again, out of what was kept.
    void Rewind()
    {
        FAt = 0;
        FCounter->store(0);
    }

    // The file, at its start, for a reader of its own; this object no
    // longer reads it.
    FILE *Release()
    {
        std::rewind(FFile);
        return std::exchange(FFile, nullptr);
    }

    std::size_t Read(char *buffer, std::size_t size) override
    {
        std::string &kept = FKept;
        std::size_t got = 0;
        if (FAt < kept.size()) {
            got = std::min(size, kept.size() - FAt);
            std::copy_n(kept.data() + FAt, got, buffer);
            FAt += got;
        } else {
            got = ReadUnder(buffer, size);
            if (FRecording) {
                kept.append(buffer, got);
                FAt += got;
            }
        }
        FCounter->fetch_add(got);
        return got;
    }

  private:
    std::size_t ReadUnder(char *buffer, std::size_t size)
    {
        errno = 0;
        if (FFile) {
            const std::size_t got = std::fread(buffer, 1, size, FFile);
            if (got == 0 && std::ferror(FFile))
                throw EUnreadable(FName, errno != 0 ? errno : EIO, "");
            return got;
        }
        const std::streamsize got =
            FIn->rdbuf() ? FIn->rdbuf()->sgetn(buffer, static_cast<std::streamsize>(size)) : 0;
        if (got <= 0 && errno != 0 && errno != EAGAIN)
            throw EUnreadable(FName, errno, "");
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }

    std::string FName;
    FILE *FFile = nullptr;
    std::istream *FIn = nullptr;
    std::string FKept;
    std::size_t FAt = 0;
    bool FRecording = false;
    TCounter FCounter;
};

} // namespace SourcesDetail

namespace {

using SourcesDetail::TRawBytes;

// The bytes of a gzip'd file, inflated a chunk at a time; members joined one
// after another (`cat a.gz b.gz`) read as one, as gzip reads them.
class TGzipBytes final : public TBytes {
  public:
    TGzipBytes(std::string name, std::shared_ptr<TRawBytes> raw)
        : FName(std::move(name)), FRaw(std::move(raw)),
          FIn(std::make_unique_for_overwrite<char[]>(CompressedChunk))
    {
        // 16 + the largest window: gzip's header and trailer (zlib.h).
        if (inflateInit2(&FStream, 16 + MAX_WBITS) != Z_OK)
            throw EUnreadable(FName, ENOMEM, "");
    }
    ~TGzipBytes() override { inflateEnd(&FStream); }
    TGzipBytes(const TGzipBytes &) = delete;
    TGzipBytes &operator=(const TGzipBytes &) = delete;

    std::size_t Read(char *buffer, std::size_t size) override
    {
        FStream.next_out = reinterpret_cast<Bytef *>(buffer);
        FStream.avail_out = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
        const uInt wanted = FStream.avail_out;
        while (FStream.avail_out == wanted) {
            if (FStream.avail_in == 0) {
                const std::size_t got = FRaw->Read(FIn.get(), CompressedChunk);
                if (got == 0) {
                    if (!FMemberEnded)
                        throw EUnreadable(FName, 0, "fichier gzip coupé avant sa fin");
                    break;
                }
                FStream.next_in = reinterpret_cast<Bytef *>(FIn.get());
                FStream.avail_in = static_cast<uInt>(got);
            }
            if (FMemberEnded) {
                inflateReset(&FStream);
                FMemberEnded = false;
            }
            switch (inflate(&FStream, Z_NO_FLUSH)) {
            case Z_OK:
            case Z_BUF_ERROR: // more input needed
                break;
            case Z_STREAM_END:
                FMemberEnded = true;
                break;
            case Z_MEM_ERROR:
                throw EUnreadable(FName, ENOMEM, "");
            default: // Z_DATA_ERROR, Z_NEED_DICT
                throw EUnreadable(FName, 0, GzipDamage());
            }
        }
        return wanted - FStream.avail_out;
    }

  private:
    std::string GzipDamage() const
    {
        // zlib's own words for a trailer that does not match (inflate.c).
        const bool checksum =
            FStream.msg != nullptr && (std::string_view(FStream.msg) == "incorrect data check" ||
                                       std::string_view(FStream.msg) == "incorrect length check");
        return checksum ? "fichier gzip abîmé : somme de contrôle (CRC) fausse"
                        : "fichier gzip abîmé : données compressées illisibles";
    }

    std::string FName;
    std::shared_ptr<TRawBytes> FRaw;
    std::unique_ptr<char[]> FIn;
    z_stream FStream{};
    bool FMemberEnded = false;
};

// The libzip functions the reader calls. On Linux the library is loaded by
// the first ZIP opened, not at every start: with the libcrypto and libbz2 it
// pulls in, loading it took 6 to 9 ms of each start of a window that may open
// no ZIP (docs/architecture.md). Elsewhere the program links it.
struct TLibzip {
    decltype(&zip_discard) Discard = nullptr;
    decltype(&zip_error_code_system) ErrorCodeSystem = nullptr;
    decltype(&zip_error_code_zip) ErrorCodeZip = nullptr;
    decltype(&zip_error_fini) ErrorFini = nullptr;
    decltype(&zip_error_init) ErrorInit = nullptr;
    decltype(&zip_error_system_type) ErrorSystemType = nullptr;
    decltype(&zip_fclose) Fclose = nullptr;
    decltype(&zip_file_get_error) FileGetError = nullptr;
    decltype(&zip_fopen_index) FopenIndex = nullptr;
    decltype(&zip_fread) Fread = nullptr;
    decltype(&zip_get_error) GetError = nullptr;
    decltype(&zip_get_name) GetName = nullptr;
    decltype(&zip_get_num_entries) GetNumEntries = nullptr;
    decltype(&zip_open_from_source) OpenFromSource = nullptr;
    decltype(&zip_source_filep_create) SourceFilepCreate = nullptr;
    decltype(&zip_source_free) SourceFree = nullptr;
    decltype(&zip_stat_index) StatIndex = nullptr;
};

struct TLoadedLibzip {
    TLibzip Functions;
    std::string Failure; // why it could not be loaded; empty once loaded
};

TLoadedLibzip LoadLibzip()
{
    TLoadedLibzip loaded;
    TLibzip &zip = loaded.Functions;
#ifdef __linux__
    // Never unloaded: its functions serve every later ZIP.
    void *library = dlopen(CARLUNE_LIBZIP_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        loaded.Failure = dlerror();
        return loaded;
    }
    const auto find = [&](auto &function, const char *name) {
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        if (function == nullptr && loaded.Failure.empty())
            loaded.Failure = std::string(CARLUNE_LIBZIP_SONAME) + " sans " + name;
    };
    find(zip.Discard, "zip_discard");
    find(zip.ErrorCodeSystem, "zip_error_code_system");
    find(zip.ErrorCodeZip, "zip_error_code_zip");
    find(zip.ErrorFini, "zip_error_fini");
    find(zip.ErrorInit, "zip_error_init");
    find(zip.ErrorSystemType, "zip_error_system_type");
    find(zip.Fclose, "zip_fclose");
    find(zip.FileGetError, "zip_file_get_error");
    find(zip.FopenIndex, "zip_fopen_index");
    find(zip.Fread, "zip_fread");
    find(zip.GetError, "zip_get_error");
    find(zip.GetName, "zip_get_name");
    find(zip.GetNumEntries, "zip_get_num_entries");
    find(zip.OpenFromSource, "zip_open_from_source");
    find(zip.SourceFilepCreate, "zip_source_filep_create");
    find(zip.SourceFree, "zip_source_free");
    find(zip.StatIndex, "zip_stat_index");
#else
    zip = {&zip_discard,         &zip_error_code_system, &zip_error_code_zip,
           &zip_error_fini,      &zip_error_init,        &zip_error_system_type,
           &zip_fclose,          &zip_file_get_error,    &zip_fopen_index,
           &zip_fread,           &zip_get_error,         &zip_get_name,
           &zip_get_num_entries, &zip_open_from_source,  &zip_source_filep_create,
           &zip_source_free,     &zip_stat_index};
#endif
    return loaded;
}

const TLoadedLibzip &LoadedLibzip()
{
    static const TLoadedLibzip loaded = LoadLibzip();
    return loaded;
}

// Only once a ZIP has been opened, which loads it.
const TLibzip &Zip() { return LoadedLibzip().Functions; }

} // namespace

bool LoadZipLibrary() { return LoadedLibzip().Failure.empty(); }

namespace {

// Why libzip failed, in French; nothing when the system's error number says
// it.
std::string ZipReason(zip_error_t *error)
{
    switch (Zip().ErrorCodeZip(error)) {
    case ZIP_ER_NOZIP:
        // Only given after a ZIP signature: the directory at the end is gone.
        return "archive ZIP coupée : la table des fichiers, à sa fin, manque";
    case ZIP_ER_EOF:
        return "archive ZIP coupée avant sa fin";
    case ZIP_ER_INCONS:
        return "archive ZIP abîmée : sa table des fichiers ne correspond pas au contenu";
    case ZIP_ER_CRC:
        return "archive ZIP abîmée : somme de contrôle (CRC) fausse";
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
        return "archive ZIP abîmée : données compressées illisibles";
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return "fichier chiffré par un mot de passe : extrayez-le de l'archive d'abord";
    case ZIP_ER_COMPNOTSUPP:
        return "méthode de compression non prise en charge : extrayez-le de l'archive d'abord";
    case ZIP_ER_MULTIDISK:
        return "archive ZIP en plusieurs parties, non prise en charge";
    case ZIP_ER_MEMORY:
        return "mémoire insuffisante";
    default:
        if (Zip().ErrorSystemType(error) == ZIP_ET_SYS && Zip().ErrorCodeSystem(error) != 0)
            return "";
        return "archive ZIP illisible";
    }
}

[[noreturn]] void ThrowZipError(const std::string &name, zip_error_t *error)
{
    std::string reason = ZipReason(error);
    const int system = reason.empty() ? Zip().ErrorCodeSystem(error) : 0;
    throw EUnreadable(name, system, std::move(reason));
}

struct TZipArchive {
    zip_t *Archive;

    explicit TZipArchive(zip_t *archive) : Archive(archive) {}
    ~TZipArchive() { Zip().Discard(Archive); }
    TZipArchive(const TZipArchive &) = delete;
    TZipArchive &operator=(const TZipArchive &) = delete;
};

// One member of a ZIP, inflated a chunk at a time. Its share of the
// archive's bytes read is its compressed size, in proportion to what is
// inflated.
class TZipMemberBytes final : public TBytes {
  public:
    TZipMemberBytes(std::string name, std::shared_ptr<TZipArchive> archive, zip_uint64_t index,
                    const zip_stat_t &stat, std::uint64_t before, TCounter read)
        : FName(std::move(name)), FArchive(std::move(archive)),
          FSize(stat.valid & ZIP_STAT_SIZE ? stat.size : 0),
          FCompressed(stat.valid & ZIP_STAT_COMP_SIZE ? stat.comp_size : 0), FBefore(before),
          FCounter(std::move(read))
    {
        FFile = Zip().FopenIndex(FArchive->Archive, index, 0);
        if (!FFile)
            ThrowZipError(FName, Zip().GetError(FArchive->Archive));
        FCounter->store(FBefore);
    }
    ~TZipMemberBytes() override { Zip().Fclose(FFile); }
    TZipMemberBytes(const TZipMemberBytes &) = delete;
    TZipMemberBytes &operator=(const TZipMemberBytes &) = delete;

    std::size_t Read(char *buffer, std::size_t size) override
    {
        const zip_int64_t got = Zip().Fread(FFile, buffer, size);
        if (got < 0)
            ThrowZipError(FName, Zip().FileGetError(FFile));
        FInflated += static_cast<std::uint64_t>(got);
        const double share = FSize == 0 ? 1.0 : std::min(1.0, double(FInflated) / double(FSize));
        FCounter->store(FBefore + static_cast<std::uint64_t>(share * double(FCompressed)));
        return static_cast<std::size_t>(got);
    }

  private:
    std::string FName;
    std::shared_ptr<TZipArchive> FArchive;
    zip_file_t *FFile = nullptr;
    std::uint64_t FSize, FCompressed, FBefore, FInflated = 0;
    TCounter FCounter;
};

// A text whose start is read and checked as soon as it is opened.
class TText final : public THistoryText {
  public:
    TText(std::string name, std::shared_ptr<TBytes> bytes)
        : THistoryText(std::move(name)), FBytes(std::move(bytes))
    {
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

    std::size_t Read(char *buffer, std::size_t size) override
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

  private:
    std::shared_ptr<TBytes> FBytes;
    std::string FStart;
    std::size_t FAt = 0;
};

bool IsCsvName(std::string_view name)
{
    constexpr std::string_view Extension = ".csv";
    if (name.size() <= Extension.size())
        return false;
    const std::string_view end = name.substr(name.size() - Extension.size());
    return std::equal(end.begin(), end.end(), Extension.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
    });
}

std::string MemberList(const std::vector<std::string> &names)
{
    std::string list;
    for (std::size_t i = 0; i < names.size() && i < ListedMembers; ++i)
        list += (i == 0 ? "« " : ", « ") + ShownOnOneLine(names[i]) + " »";
    if (names.size() > ListedMembers)
        list += " et " + std::to_string(names.size() - ListedMembers) + " autres";
    return list;
}

} // namespace

EUnreadable::EUnreadable(std::string name, int error, std::string reason)
    : std::runtime_error(name + " : " +
                         (reason.empty() ? ErrorReason(error, TAccess::Read) : reason)),
      FName(std::move(name)), FReason(reason.empty() ? ErrorReason(error, TAccess::Read) : reason),
      FError(error)
{
}

// One input: its texts in order.
class SourcesDetail::TInput {
  public:
    virtual ~TInput() = default;
    // The next text, its start checked, or nothing after the last.
    virtual std::unique_ptr<THistoryText> Next() = 0;
};

namespace {

using SourcesDetail::TInput;

class TSingleText final : public TInput {
  public:
    explicit TSingleText(std::unique_ptr<THistoryText> text) : FText(std::move(text)) {}
    std::unique_ptr<THistoryText> Next() override { return std::move(FText); }

  private:
    std::unique_ptr<THistoryText> FText;
};

// A ZIP's CSV members, in member order.
class TZipInput final : public TInput {
  public:
    TZipInput(const std::string &name, FILE *file, TCounter read)
        : FName(name), FCounter(std::move(read))
    {
        if (const std::string &failure = LoadedLibzip().Failure; !failure.empty()) {
            std::fclose(file);
            throw EUnreadable(FName, 0, "archive ZIP illisible : libzip manque (" + failure + ")");
        }
        zip_error_t error;
        Zip().ErrorInit(&error);
        zip_source_t *source = Zip().SourceFilepCreate(file, 0, -1, &error);
        if (!source) {
            std::fclose(file);
            ThrowZipError(FName, &error);
        }
        zip_t *archive = Zip().OpenFromSource(source, ZIP_RDONLY, &error);
        if (!archive) {
            Zip().SourceFree(source);
            ThrowZipError(FName, &error);
        }
        FArchive = std::make_shared<TZipArchive>(archive);
        Zip().ErrorFini(&error);

        std::vector<std::string> names;
        bool contentTypes = false, workbook = false;
        const zip_int64_t count = Zip().GetNumEntries(archive, 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            const char *member = Zip().GetName(archive, static_cast<zip_uint64_t>(i), 0);
            if (!member)
                ThrowZipError(FName, Zip().GetError(archive));
            const std::string_view memberName = member;
            names.emplace_back(memberName);
            // An Office Open XML workbook (ECMA-376 Part 2, 10.1.2; its parts
            // under xl/ by Part 1's usual layout).
            contentTypes = contentTypes || memberName == "[Content_Types].xml";
            workbook = workbook || memberName.starts_with("xl/");
            if (IsCsvName(memberName))
                FMembers.push_back(static_cast<zip_uint64_t>(i));
        }
        if (contentTypes && workbook)
            throw EUnreadable(FName, 0, std::string(ExcelReason));
        if (names.empty())
            throw EUnreadable(FName, 0, "archive ZIP vide");
        if (FMembers.empty())
            throw EUnreadable(FName, 0,
                              "archive ZIP sans fichier CSV ; elle contient " + MemberList(names));
    }

    std::unique_ptr<THistoryText> Next() override
    {
        if (FNext == FMembers.size())
            return nullptr;
        const zip_uint64_t index = FMembers[FNext++];
        const std::string name =
            FName + ":" + ShownOnOneLine(Zip().GetName(FArchive->Archive, index, 0));
        zip_stat_t stat;
        if (Zip().StatIndex(FArchive->Archive, index, 0, &stat) != 0)
            ThrowZipError(name, Zip().GetError(FArchive->Archive));
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
            throw EUnreadable(
                name, 0, "fichier chiffré par un mot de passe : extrayez-le de l'archive d'abord");
        auto bytes =
            std::make_shared<TZipMemberBytes>(name, FArchive, index, stat, FBefore, FCounter);
        FBefore += stat.valid & ZIP_STAT_COMP_SIZE ? stat.comp_size : 0;
        return std::make_unique<TText>(name, std::move(bytes));
    }

  private:
    std::string FName;
    std::shared_ptr<TZipArchive> FArchive;
    std::vector<zip_uint64_t> FMembers;
    std::size_t FNext = 0;
    std::uint64_t FBefore = 0;
    TCounter FCounter;
};

} // namespace

THistorySources::THistorySources(std::vector<std::string> paths, std::istream &standardInput)
    : FPaths(std::move(paths)), FStandardInput(standardInput), FSizes(FPaths.size(), 0),
      FKept(FPaths.size()), FInputRead(std::make_shared<std::atomic<std::uint64_t>>(0))
{
}

THistorySources::~THistorySources() = default;

std::unique_ptr<TInput> THistorySources::OpenInput(std::size_t index, bool checking)
{
    const std::string &path = FPaths[index];
    const bool standardInput = path == StandardInputPath;
    const std::string name = standardInput ? std::string(StandardInputName) : ShownOnOneLine(path);
    std::shared_ptr<TRawBytes> raw = FKept[index];
    bool regular = false;
    if (raw && !checking) {
        raw->Rewind();
        FKept[index].reset();
    } else if (standardInput) {
        raw = std::make_shared<TRawBytes>(name, FStandardInput, FInputRead);
    } else {
        const std::filesystem::path file = PathFromUtf8(path);
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(file, error);
        if (std::filesystem::is_directory(status))
            throw EUnreadable(name, EISDIR, "");
        errno = 0;
        FILE *opened = OpenFile(file);
        if (!opened)
            throw EUnreadable(name, errno != 0 ? errno : ENOENT, "");
        raw = std::make_shared<TRawBytes>(name, opened, FInputRead);
        regular = std::filesystem::is_regular_file(status);
        if (regular && checking)
            FSizes[index] = std::filesystem::file_size(file, error);
    }
    if (checking && !regular) {
        // A stream read once: what is read now is kept, to be read again.
        raw->Record(true);
        FKept[index] = raw;
    }
    const std::string_view start = raw->Start(4);
    if (IsZip(start)) {
        if (!regular)
            throw EUnreadable(name, 0,
                              "une archive ZIP se lit dans un fichier, pas dans un flux : "
                              "enregistrez-la d'abord");
        return std::make_unique<TZipInput>(name, raw->Release(), FInputRead);
    }
    if (start.starts_with(GzipSignature))
        return std::make_unique<TSingleText>(
            std::make_unique<TText>(name, std::make_shared<TGzipBytes>(name, raw)));
    return std::make_unique<TSingleText>(std::make_unique<TText>(name, raw));
}

void THistorySources::Check()
{
    FTextNames.clear();
    std::uint64_t total = 0;
    for (std::size_t index = 0; index < FPaths.size(); ++index) {
        const std::unique_ptr<TInput> input = OpenInput(index, true);
        while (const std::unique_ptr<THistoryText> text = input->Next())
            FTextNames.push_back(text->Name());
        if (FKept[index])
            FKept[index]->Record(false);
        total += FSizes[index];
    }
    FInputRead->store(0);
    FTotal.store(total);
}

std::unique_ptr<THistoryText> THistorySources::Next()
{
    for (;;) {
        if (!FInput) {
            if (FNextInput == FPaths.size())
                return nullptr;
            FInputRead->store(0);
            FInput = OpenInput(FNextInput++, false);
        }
        if (std::unique_ptr<THistoryText> text = FInput->Next())
            return text;
        FInput.reset();
        FInputRead->store(0);
        FDone.fetch_add(FSizes[FNextInput - 1]);
    }
}

TReadProgress THistorySources::Progress() const
{
    const std::uint64_t total = FTotal.load();
    return {std::min(total, FDone.load() + FInputRead->load()), total};
}

} // namespace CarluneHistory
