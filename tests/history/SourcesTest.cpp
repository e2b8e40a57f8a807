// The inputs of a history as texts: plain, gzip'd and ZIP files made here,
// each read back whole, or refused with its reason.
#include "history/Sources.h"

#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace CarluneHistory;
namespace fs = std::filesystem;

const std::string Csv = "date_de_tirage;boule_1\n19/05/2026;12\n15/05/2026;10\n";
const std::string Other = "# a plain list\n01 02 03 04 05 01 02\n";

// A folder of its own for each test, removed after it.
class SourcesTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
        Dir = fs::temp_directory_path() / ("carlune-sources-" + std::string(test->name()) + "-" +
                                           std::to_string(std::random_device()()));
        fs::remove_all(Dir);
        fs::create_directories(Dir);
    }
    void TearDown() override { fs::remove_all(Dir); }

    std::string Path(const std::string &name) const { return (Dir / name).string(); }

    std::string Write(const std::string &name, const std::string &bytes) const
    {
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }

    fs::path Dir;
};

std::string Gzip(const std::string &text)
{
    z_stream stream{};
    // 16 + the window: a gzip header and trailer (zlib.h).
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&stream, static_cast<uLong>(text.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

struct TMember {
    std::string Name, Bytes;
    bool Stored = false;
};

// A ZIP written by libzip, its members deflated unless stored.
std::string Zip(const std::string &path, const std::vector<TMember> &members)
{
    int error = 0;
    zip_t *archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr) << error;
    for (const TMember &member : members) {
        zip_source_t *source =
            zip_source_buffer(archive, member.Bytes.data(), member.Bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, member.Name.c_str(), source, 0);
        EXPECT_GE(index, 0);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 member.Stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    EXPECT_EQ(zip_close(archive), 0);
    return path;
}

std::string ReadBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct TRead {
    std::vector<std::pair<std::string, std::string>> Texts; // name, bytes
    std::string Refused;                                    // "name : reason"
    int Error = 0;
    bool RefusedAtCheck = false;
};

// Every text read whole, in small chunks, as the reader takes them.
TRead ReadAll(THistorySources &sources)
{
    TRead read;
    try {
        sources.Check();
    } catch (const EUnreadable &refusal) {
        read.Refused = refusal.Name() + " : " + refusal.Reason();
        read.Error = refusal.Error();
        read.RefusedAtCheck = true;
        return read;
    }
    try {
        while (auto text = sources.Next()) {
            std::string bytes;
            char buffer[777];
            while (const std::size_t got = text->Read(buffer, sizeof buffer))
                bytes.append(buffer, got);
            read.Texts.emplace_back(text->Name(), std::move(bytes));
        }
    } catch (const EUnreadable &refusal) {
        read.Refused = refusal.Name() + " : " + refusal.Reason();
        read.Error = refusal.Error();
    }
    return read;
}

TRead ReadPaths(const std::vector<std::string> &paths)
{
    std::istringstream in;
    THistorySources sources(paths, in);
    return ReadAll(sources);
}

TEST_F(SourcesTest, EveryTextReadWholeInOrder)
{
    const std::string zip = Zip(
        Path("archive.zip"),
        {{"euromillions.csv", Csv}, {"LISEZMOI.txt", "not read"}, {"old/2019.CSV", Other, true}});
    const std::string plain = Write("plain.csv", Csv);
    const std::string gzip = Write("list.txt.gz", Gzip(Other));
    // Two members joined, as `cat a.gz b.gz` makes them.
    const std::string joined = Write("joined.gz", Gzip(Csv) + Gzip(Other));
    const std::string big = std::string(300000, 'x') + "\n" + Csv;
    const std::string bigGzip = Write("big.gz", Gzip(big));

    const TRead read = ReadPaths({plain, zip, gzip, joined, bigGzip});

    EXPECT_EQ(read.Refused, "");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {plain, Csv},
        {zip + ":euromillions.csv", Csv},
        {zip + ":old/2019.CSV", Other},
        {gzip, Other},
        {joined, Csv + Other},
        {bigGzip, big}};
    EXPECT_EQ(read.Texts, expected);
}

TEST_F(SourcesTest, StandardInputReadAgainAfterItsCheck)
{
    const std::string big = Csv + std::string(100000, '1') + "\n";
    for (const std::string &bytes : {Csv, big, Gzip(big)}) {
        std::istringstream in(bytes);
        THistorySources sources({"-"}, in);
        const TRead read = ReadAll(sources);
        ASSERT_EQ(read.Refused, "");
        ASSERT_EQ(read.Texts.size(), 1u);
        EXPECT_EQ(read.Texts[0].first, "(entrée standard)");
        EXPECT_EQ(read.Texts[0].second, bytes == Csv ? Csv : big);
    }
}

TEST_F(SourcesTest, ZipOnStandardInputRefused)
{
    std::istringstream in(ReadBytes(Zip(Path("a.zip"), {{"a.csv", Csv}})));
    THistorySources sources({"-"}, in);
    const TRead read = ReadAll(sources);
    EXPECT_TRUE(read.RefusedAtCheck);
    EXPECT_EQ(read.Refused, "(entrée standard) : une archive ZIP se lit dans un fichier, pas dans "
                            "un flux : enregistrez-la d'abord");
}

TEST_F(SourcesTest, WhatIsNoTextIsNamed)
{
    const std::string utf16 = std::string("\xFF\xFE", 2) + std::string("d\0a\0t\0e\0\n\0", 10);
    const std::string excel = "classeur Excel : enregistrez-le en CSV";
    const std::string utf32 = "fichier en UTF-32 : enregistrez-le en UTF-8 ou en Windows-1252";
    const std::string binary = "fichier binaire, pas un texte : il faut l'historique en CSV";
    const struct {
        std::string Name, Bytes, Reason;
    } cases[] = {
        {"empty.csv", "", "fichier vide"},
        {"utf16.csv", utf16, "fichier en UTF-16 : enregistrez-le en UTF-8 ou en Windows-1252"},
        {"utf16-unmarked.csv", utf16.substr(2),
         "fichier en UTF-16 : enregistrez-le en UTF-8 ou en Windows-1252"},
        {"utf32le.csv", std::string("\xFF\xFE\0\0d\0\0\0", 8), utf32},
        {"utf32be.csv", std::string("\0\0\xFE\xFF\0\0\0d", 8), utf32},
        {"utf32-unmarked.csv", std::string("d\0\0\0a\0\0\0", 8), utf32},
        {"old.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0\0", 12), excel},
        {"report.pdf", "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n1 0 obj",
         "document PDF, pas un texte : il faut l'historique en CSV"},
        {"empty.gz", Gzip(""), "fichier vide"},
        {"utf16.gz", Gzip(utf16), "fichier en UTF-16 : enregistrez-le en UTF-8 ou en Windows-1252"},
        // Big-endian, and a character whose high byte is not zero.
        {"utf16be-unmarked.csv", std::string("\0d\0a\0t\0e\0\n", 10),
         "fichier en UTF-16 : enregistrez-le en UTF-8 ou en Windows-1252"},
        {"utf16-euro.csv", std::string("1\0\xAC \x32\0\n\0", 8),
         "fichier en UTF-16 : enregistrez-le en UTF-8 ou en Windows-1252"},
        // Zero bytes that are no UTF-16: nothing but zeros, zeros on both
        // sides of the byte pairs, a program.
        {"zeros.csv", std::string(10000, '\0'), binary},
        {"zeros-lines.csv", std::string("\0\0\n\0\0\n", 6), binary},
        {"zero-pairs.csv", std::string("1\0\0 2\0\0 3\n", 11), binary},
        {"program",
         std::string("\x7F"
                     "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x02\0>\0",
                     20),
         binary},
        {"zeros.gz", Gzip(std::string(100000, '\0')), binary},
    };
    for (const auto &c : cases) {
        const std::string path = Write(c.Name, c.Bytes);
        const TRead read = ReadPaths({path});
        EXPECT_TRUE(read.RefusedAtCheck) << c.Name;
        EXPECT_EQ(read.Refused, path + " : " + c.Reason) << c.Name;
    }
}

TEST_F(SourcesTest, ZipRefusals)
{
    const std::string workbook =
        Zip(Path("book.xlsx"), {{"[Content_Types].xml", "<Types/>"}, {"xl/workbook.xml", "<w/>"}});
    const std::string noCsv =
        Zip(Path("nocsv.zip"), {{"a.txt", "x"}, {"docs/", ""}, {"b.pdf", "y"}});
    std::vector<TMember> many;
    for (int i = 0; i < 12; ++i)
        many.push_back({"n" + std::to_string(i) + ".txt", "x"});
    const std::string manyNames = Zip(Path("many.zip"), many);
    const std::string emptyZip =
        Write("empty.zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'));
    const std::string emptyMember = Zip(Path("emptymember.zip"), {{"a.csv", ""}});
    const std::string utf16Member =
        Zip(Path("utf16member.zip"), {{"a.csv", std::string("\xFF\xFEx\0", 4)}});

    // A stored member with one byte changed: its CRC no longer matches.
    // Read past its start before the check at its end.
    const std::string longCsv = Csv + std::string(100000, '1') + "\n";
    std::string damaged = ReadBytes(Zip(Path("crc.zip"), {{"a.csv", longCsv, true}}));
    damaged[damaged.find("15/05/2026")] = '2';
    const std::string badCrc = Write("crc.zip", damaged);
    // Cut in the middle: the directory at the end is gone.
    const std::string whole = ReadBytes(Zip(Path("cut.zip"), {{"a.csv", Csv + Csv}}));
    const std::string cut = Write("cut.zip", whole.substr(0, whole.size() / 2));

    const struct {
        std::string Path, Refused;
        bool AtCheck;
    } cases[] = {
        {workbook, workbook + " : classeur Excel : enregistrez-le en CSV", true},
        {noCsv,
         noCsv + " : archive ZIP sans fichier CSV ; elle contient « a.txt », « docs/ », « b.pdf »",
         true},
        {manyNames,
         manyNames + " : archive ZIP sans fichier CSV ; elle contient « n0.txt », « n1.txt », "
                     "« n2.txt », « n3.txt », « n4.txt », « n5.txt », « n6.txt », « n7.txt », "
                     "« n8.txt », « n9.txt » et 2 autres",
         true},
        {emptyZip, emptyZip + " : archive ZIP vide", true},
        {emptyMember, emptyMember + ":a.csv : fichier vide", true},
        {utf16Member,
         utf16Member + ":a.csv : fichier en UTF-16 : enregistrez-le en UTF-8 ou en Windows-1252",
         true},
        {badCrc, badCrc + ":a.csv : archive ZIP abîmée : somme de contrôle (CRC) fausse", false},
        {cut, cut + " : archive ZIP coupée : la table des fichiers, à sa fin, manque", true},
    };
    for (const auto &c : cases) {
        const TRead read = ReadPaths({c.Path});
        EXPECT_EQ(read.Refused, c.Refused);
        EXPECT_EQ(read.RefusedAtCheck, c.AtCheck) << c.Path;
    }
}

TEST_F(SourcesTest, GzipRefusals)
{
    const std::string big = Csv + std::string(200000, '1') + "\n";
    const std::string whole = Gzip(big);
    std::string damaged = whole;
    damaged[damaged.size() - 6] ^= 0x55; // in the trailer's CRC-32 (RFC 1952, 2.2)
    const struct {
        std::string Name, Bytes, Reason;
    } cases[] = {
        {"cut.gz", whole.substr(0, whole.size() - 4), "fichier gzip coupé avant sa fin"},
        {"cut-start.gz", whole.substr(0, 6), "fichier gzip coupé avant sa fin"},
        {"crc.gz", damaged, "fichier gzip abîmé : somme de contrôle (CRC) fausse"},
        {"garbage.gz", whole.substr(0, 10) + std::string(100, '\xFF'),
         "fichier gzip abîmé : données compressées illisibles"},
    };
    for (const auto &c : cases) {
        const std::string path = Write(c.Name, c.Bytes);
        EXPECT_EQ(ReadPaths({path}).Refused, path + " : " + c.Reason);
    }
}

TEST_F(SourcesTest, SystemRefusalsInWords)
{
    fs::create_directory(Dir / "folder");
    const struct {
        std::string Path;
        int Error;
        std::string Reason;
    } cases[] = {{Path("missing.csv"), ENOENT, "fichier introuvable"},
                 {Path("folder"), EISDIR, "c'est un dossier, pas un fichier"}};
    for (const auto &c : cases) {
        const TRead read = ReadPaths({c.Path});
        EXPECT_TRUE(read.RefusedAtCheck);
        EXPECT_EQ(read.Error, c.Error) << c.Path;
        EXPECT_EQ(read.Refused, c.Path + " : " + c.Reason);
    }
}

TEST_F(SourcesTest, ProgressCountsTheBytesOnDisk)
{
    std::string rows;
    for (int i = 0; i < 20000; ++i)
        rows += std::to_string(i) + ";01 02 03 04 05 01 02\n";
    const std::string zip =
        Zip(Path("a.zip"), {{"a.csv", rows}, {"skipped.txt", rows}, {"b.csv", rows}});
    const std::string gzip = Write("b.gz", Gzip(rows));
    const std::string plain = Write("c.csv", rows);
    std::istringstream in(Csv);
    THistorySources sources({zip, "-", gzip, plain}, in);
    sources.Check();
    const std::uint64_t total = fs::file_size(zip) + fs::file_size(gzip) + fs::file_size(plain);
    EXPECT_EQ(sources.Progress().Total, total);
    EXPECT_EQ(sources.Progress().Read, 0u);
    std::uint64_t last = 0;
    std::vector<std::uint64_t> seen;
    while (auto text = sources.Next()) {
        char buffer[4096];
        while (text->Read(buffer, sizeof buffer) != 0) {
            const TReadProgress progress = sources.Progress();
            EXPECT_GE(progress.Read, last);
            EXPECT_EQ(progress.Total, total);
            last = progress.Read;
            seen.push_back(last);
        }
    }
    EXPECT_EQ(sources.Progress().Read, total);
    // Moved along within each file, not only between them.
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_GT(seen.size(), 20u);
}

} // namespace
