/*
 * Opens a ZIP history through libzip and hands each CSV member out as a text that is inflated as
 * it is read. OpenArchive wraps the stdio file in a libzip source and archive. CsvMembers lists
 * the members, refusing a workbook and an archive with no CSV member. ZipTexts then builds one
 * TZipMemberBytes per CSV member, all sharing one TZipArchive, so the archive stays open while any
 * of them remains. Each member reports progress into the shared counter as a share of its
 * compressed size, offset by the compressed sizes of the CSV members before it. Every libzip
 * failure becomes EUnreadable through ThrowZipError.
 */
#include "history/ZipInput.h"

#include "history/Formats.h"
#include "history/Libzip.h"
#include "history/ShellQuoting.h"

#include <algorithm>
#include <string_view>

namespace CarluneHistory {

namespace {

// Member names listed in the refusal of a ZIP without a CSV member.
constexpr std::size_t ListedMembers = 10;

constexpr std::string_view EncryptedReason =
    "fichier chiffré par un mot de passe : extrayez-le de l'archive d'abord";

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
        return std::string(EncryptedReason);
    case ZIP_ER_COMPNOTSUPP:
        return "méthode de compression non prise en charge : extrayez-le de l'archive d'abord";
    case ZIP_ER_MULTIDISK:
        return "archive ZIP en plusieurs parties, non prise en charge";
    case ZIP_ER_MEMORY:
        return "mémoire insuffisante";
    default:
        // An error that carries a nonzero system error number gets an empty reason, so
        // ThrowZipError passes that number on instead.
        if (Zip().ErrorSystemType(error) == ZIP_ET_SYS && Zip().ErrorCodeSystem(error) != 0)
            return "";
        return "archive ZIP illisible";
    }
}

[[noreturn]] void ThrowZipError(const std::string &name, zip_error_t *error)
{
    std::string reason = ZipReason(error);
    // The system number is sent only when there are no words of libzip's own, so a refusal never
    // carries both.
    const int system = reason.empty() ? Zip().ErrorCodeSystem(error) : 0;
    throw EUnreadable(name, system, std::move(reason));
}

// Owns the zip_t and discards it when the last shared holder goes, so the archive lives as long as
// any member text that holds it.
struct TZipArchive {
    zip_t *Archive;

    explicit TZipArchive(zip_t *archive) : Archive(archive) {}
    ~TZipArchive() { Zip().Discard(Archive); }
    TZipArchive(const TZipArchive &) = delete;
    TZipArchive &operator=(const TZipArchive &) = delete;
};

// One member of a ZIP, inflated a chunk at a time.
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
        // A throw from here skips the destructor, so Fclose is never called on a null file.
        if (!FFile)
            ThrowZipError(FName, Zip().GetError(FArchive->Archive));
        // Reports at once, so the counter stands at FBefore as soon as the member is open.
        Handed();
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
        Handed();
        return static_cast<std::size_t>(got);
    }

    void Handed() override
    {
        // Progress is the inflated share of the member's size, times its compressed size. With
        // size 1000, compressed 400, 250 bytes inflated and 100 before, the counter gets 100 +
        // 0.25 × 400 = 200. A size of 0 counts the whole member as read, and the share is capped
        // at 1 if more is inflated than stated.
        const double share = FSize == 0 ? 1.0 : std::min(1.0, double(FInflated) / double(FSize));
        FCounter->store(FBefore + static_cast<std::uint64_t>(share * double(FCompressed)));
    }

  private:
    std::string FName;
    std::shared_ptr<TZipArchive> FArchive;
    zip_file_t *FFile = nullptr;
    std::uint64_t FSize, FCompressed, FBefore, FInflated = 0;
    TCounter FCounter;
};

bool IsCsvName(std::string_view name)
{
    constexpr std::string_view Extension = ".csv";
    // The name must be longer than ".csv", so ".csv" alone is not a CSV member. The comparison
    // lowers only the name's ASCII capitals, so "DATA.CSV" matches.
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
    // With 13 names the list holds ten quoted names, then " et 3 autres".
    for (std::size_t i = 0; i < names.size() && i < ListedMembers; ++i)
        list += (i == 0 ? "« " : ", « ") + ShownOnOneLine(names[i]) + " »";
    if (names.size() > ListedMembers)
        list += " et " + std::to_string(names.size() - ListedMembers) + " autres";
    return list;
}

std::shared_ptr<TZipArchive> OpenArchive(const std::string &name, std::FILE *file)
{
    // Without a usable libzip the file is closed here, because no source has taken it yet.
    if (const std::string &failure = LibzipFailure(); !failure.empty()) {
        std::fclose(file);
        throw EUnreadable(name, 0, "archive ZIP illisible : libzip manque (" + failure + ")");
    }
    zip_error_t error;
    Zip().ErrorInit(&error);
    zip_source_t *source = Zip().SourceFilepCreate(file, 0, -1, &error);
    if (!source) {
        std::fclose(file);
        ThrowZipError(name, &error);
    }
    zip_t *archive = Zip().OpenFromSource(source, ZIP_RDONLY, &error);
    if (!archive) {
        // The file now belongs to the source, so it is released by freeing the source, not by
        // fclose.
        Zip().SourceFree(source);
        ThrowZipError(name, &error);
    }
    Zip().ErrorFini(&error);
    return std::make_shared<TZipArchive>(archive);
}

// The places of the CSV members, in member order; refuses a workbook and an
// archive without a CSV member.
std::vector<zip_uint64_t> CsvMembers(const std::string &name, zip_t *archive)
{
    std::vector<std::string> names;
    std::vector<zip_uint64_t> members;
    bool contentTypes = false, workbook = false;
    const zip_int64_t count = Zip().GetNumEntries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *member = Zip().GetName(archive, static_cast<zip_uint64_t>(i), 0);
        if (!member)
            ThrowZipError(name, Zip().GetError(archive));
        const std::string_view memberName = member;
        // Every name is kept, CSV or not, for the list in the refusal.
        names.emplace_back(memberName);
        // An Office Open XML workbook (ECMA-376 Part 2, 10.1.2; its parts
        // under xl/ by Part 1's usual layout).
        contentTypes = contentTypes || memberName == "[Content_Types].xml";
        workbook = workbook || memberName.starts_with("xl/");
        if (IsCsvName(memberName))
            members.push_back(static_cast<zip_uint64_t>(i));
    }
    // The workbook check needs both marks: a [Content_Types].xml alone, or xl/ members alone, is
    // not refused as a workbook. It comes first, so a workbook that holds a CSV member is still
    // refused.
    if (contentTypes && workbook)
        throw EUnreadable(name, 0, std::string(ExcelReason));
    if (names.empty())
        throw EUnreadable(name, 0, "archive ZIP vide");
    // Reached only with members present, so the list is never empty.
    if (members.empty())
        throw EUnreadable(name, 0,
                          "archive ZIP sans fichier CSV ; elle contient " + MemberList(names));
    return members;
}

} // namespace

std::vector<std::unique_ptr<THistoryText>> ZipTexts(const std::string &name, std::FILE *file,
                                                    const TCounter &read, TSourcesWork &work)
{
    const std::shared_ptr<TZipArchive> archive = OpenArchive(name, file);
    std::vector<std::unique_ptr<THistoryText>> texts;
    std::uint64_t before = 0;
    for (const zip_uint64_t index : CsvMembers(name, archive->Archive)) {
        // The member's name goes through ShownOnOneLine before it is joined to the archive's name
        // with ":".
        const std::string member =
            name + ":" + ShownOnOneLine(Zip().GetName(archive->Archive, index, 0));
        zip_stat_t stat;
        if (Zip().StatIndex(archive->Archive, index, 0, &stat) != 0)
            ThrowZipError(member, Zip().GetError(archive->Archive));
        // A stated encryption is refused before any byte is inflated, with the same words as
        // libzip's password errors.
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
            throw EUnreadable(member, 0, std::string(EncryptedReason));
        // Counts each member that will be inflated, one per CSV member kept.
        ++work.Inflated;
        auto bytes = std::make_shared<TZipMemberBytes>(member, archive, index, stat, before, read);
        // Each member's progress starts where the CSV members before it end: `before` grows by
        // each one's compressed size, or by 0 when that size is unknown.
        before += stat.valid & ZIP_STAT_COMP_SIZE ? stat.comp_size : 0;
        texts.push_back(std::make_unique<TCheckedText>(member, std::move(bytes), work));
    }
    return texts;
}

} // namespace CarluneHistory
