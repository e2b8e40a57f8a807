// What a text's start tells: each kind of file that is no text the reader can
// read, refused with its reason before any line is read.
#include "history/Formats.h"

#include "SourcesTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace SourcesTestSupport;

class FormatsTest : public TFolderTest {};

TEST_F(FormatsTest, WhatIsNoTextIsNamed)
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

// The signatures that send an input to its reader, and texts that are
// texts, a stray Ctrl-Z at the end included: nothing to say of them.
TEST(Formats, SignaturesAndTexts)
{
    const struct {
        std::string Start;
        bool Zip, Gzip;
    } starts[] = {
        {std::string("PK\x03\x04", 4), true, false},
        {std::string("PK\x05\x06", 4), true, false}, // an empty archive
        {std::string("PK\x07\x08", 4), true, false}, // a spanned one
        {"PK\x03", false, false},
        {"\x1F\x8B\x08", false, true},
        {"\x1F", false, false},
        {"date_de_tirage;boule_1", false, false},
    };
    for (const auto &s : starts) {
        EXPECT_EQ(IsZip(s.Start), s.Zip) << s.Start;
        EXPECT_EQ(IsGzip(s.Start), s.Gzip) << s.Start;
    }
    for (const std::string &text : {Csv, Other, std::string("\xEF\xBB\xBF") + Csv, Csv + "\x1A"})
        EXPECT_EQ(StartProblem(text), std::nullopt) << text;
}

} // namespace
