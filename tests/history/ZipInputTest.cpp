// ZIP archives that hold no history to read, refused with their reason.
#include "history/ZipInput.h"

#include "SourcesTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace SourcesTestSupport;

// Gives each test a folder of its own for the archives it makes.
class ZipInputTest : public TFolderTest {};

TEST_F(ZipInputTest, ZipRefusals)
{
    // Holds "[Content_Types].xml" and "xl/workbook.xml", and is expected to be refused as an Excel
    // workbook.
    const std::string workbook =
        Zip(Path("book.xlsx"), {{"[Content_Types].xml", "<Types/>"}, {"xl/workbook.xml", "<w/>"}});
    // "docs/" is a folder entry; it is still listed among the names the refusal gives.
    const std::string noCsv =
        Zip(Path("nocsv.zip"), {{"a.txt", "x"}, {"docs/", ""}, {"b.pdf", "y"}});
    // Twelve names: the refusal lists the first ten and counts the remaining two as "et 2 autres".
    std::vector<TMember> many;
    for (int i = 0; i < 12; ++i)
        many.push_back({"n" + std::to_string(i) + ".txt", "x"});
    const std::string manyNames = Zip(Path("many.zip"), many);
    // 22 bytes, an end-of-central-directory signature followed by 18 zero bytes: a ZIP with no
    // entries.
    const std::string emptyZip =
        Write("empty.zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'));
    const std::string emptyMember = Zip(Path("emptymember.zip"), {{"a.csv", ""}});
    const std::string utf16Member =
        Zip(Path("utf16member.zip"), {{"a.csv", std::string("\xFF\xFEx\0", 4)}});

    // A stored member with one byte changed: its CRC no longer matches.
    // Read past its start before the check at its end.
    const std::string longCsv = Csv + std::string(100000, '1') + "\n";
    // Stored, the member's text sits uncompressed in the file. Changing one byte of a row leaves
    // the archive readable but its CRC wrong, and that is found only at the member's end, so the
    // refusal comes while reading (AtCheck false).
    std::string damaged = ReadBytes(Zip(Path("crc.zip"), {{"a.csv", longCsv, true}}));
    damaged[damaged.find("15/05/2026")] = '2';
    const std::string badCrc = Write("crc.zip", damaged);
    // Cut in the middle: the directory at the end is gone.
    const std::string whole = ReadBytes(Zip(Path("cut.zip"), {{"a.csv", Csv + Csv}}));
    // Keeping the first half loses the central directory at the end, so the archive is refused at
    // the check.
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
    // Each archive is read alone; both the refusal text and the stage where it came must match.
    for (const auto &c : cases) {
        const TRead read = ReadPaths({c.Path});
        EXPECT_EQ(read.Refused, c.Refused);
        EXPECT_EQ(read.RefusedAtCheck, c.AtCheck) << c.Path;
    }
}

} // namespace
