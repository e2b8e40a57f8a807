#include "check/Console.h"
#include "history/Utf8.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace CarluneCheck;
using namespace CarluneHistory;

namespace {

TEST(Console, WholeCharactersEndBeforeACharacterBegunAtTheEnd)
{
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"", 0},
        {"Total", 5},
        {"Trouv\xC3", 5},     // é begun
        {"Trouv\xC3\xA9", 7}, // é ended
        {"\xC2\xA4"
         "01 \xE2\x82",
         5}, // € begun after ¤01
        {"\xE2\x82\xAC", 3},
        {"a\xF0\x9F\x98", 1}, // a four-byte character, three bytes in
        {"a\xF0\x9F\x98\x80", 5},
        {"\x80\x80\x80\x80\x80", 5}, // stray continuation bytes: nothing to wait for
    };
    for (const auto &[text, length] : cases)
        EXPECT_EQ(WholeCharactersLength(text), length) << text;
}

struct Recorder {
    std::vector<std::string> pieces;
    bool fails = false;
    TWholeCharacterBuffer::TWriter Writer()
    {
        return [this](std::string_view piece) {
            pieces.emplace_back(piece);
            return !fails;
        };
    }
    std::string All() const
    {
        std::string all;
        for (const std::string &piece : pieces)
            all += piece;
        return all;
    }
};

TEST(Console, TheWriterGetsWholeCharactersOnly)
{
    Recorder recorder;
    {
        TWholeCharacterBuffer buffer(recorder.Writer());
        std::ostream out(&buffer);
        out << "Trouv\xC3" << std::flush;
        EXPECT_EQ(recorder.pieces, std::vector<std::string>{"Trouv"});
        out << "\xA9 \xC2\xA4"
               "01\n"
            << std::flush;
        EXPECT_EQ(recorder.pieces, (std::vector<std::string>{"Trouv", "\xC3\xA9 \xC2\xA4"
                                                                      "01\n"}));

        // More than the buffer holds, each character split at some point.
        std::string long_text;
        for (int i = 0; i < 5000; ++i)
            long_text += i % 3 == 0 ? "\xC3\xA9" : i % 3 == 1 ? "\xE2\x82\xAC" : "\xF0\x9F\x98\x80";
        out << long_text << std::flush;
        EXPECT_GT(recorder.pieces.size(), 3u);
        for (const std::string &piece : recorder.pieces)
            EXPECT_TRUE(IsValidUtf8(piece));
        EXPECT_EQ(recorder.All(), "Trouv\xC3\xA9 \xC2\xA4"
                                  "01\n" +
                                      long_text);

        // An unfinished character at the end is written as it is.
        out << "fin \xE2\x82";
    }
    EXPECT_EQ(recorder.pieces.back(), "fin \xE2\x82");
}

TEST(Console, AFailedWriteFailsTheStream)
{
    Recorder recorder;
    recorder.fails = true;
    TWholeCharacterBuffer buffer(recorder.Writer());
    std::ostream out(&buffer);
    out << "Gains cumul\xC3\xA9s";
    EXPECT_TRUE(out.good());
    out << std::flush;
    EXPECT_TRUE(out.bad());
    EXPECT_EQ(recorder.All(), "Gains cumul\xC3\xA9s");
}

// The choice that main makes for each standard stream: text for a console
// only, the bytes as they are for files, pipes and NUL.
TEST(Console, OnlyAConsoleIsWrittenAsText)
{
    const std::vector<std::pair<const char *, std::pair<THandleKind, TStreamTarget>>> cases = {
        {"file or pipe", {{false, false}, TStreamTarget::Bytes}},
        {"NUL, a character device", {{true, false}, TStreamTarget::Bytes}},
        {"console", {{true, true}, TStreamTarget::Console}},
    };
    for (const auto &[name, kindAndTarget] : cases)
        EXPECT_EQ(ChooseStreamTarget(kindAndTarget.first), kindAndTarget.second) << name;
}

#ifdef _WIN32

// The same choice on real handles. Wine's console, without a terminal, is a
// character device without a console mode, so only the byte cases are real
// here: a real console is the one case left to the choice above.
TEST(Console, FilesPipesAndNulGetTheirBytes)
{
    wchar_t folder[MAX_PATH];
    ASSERT_NE(GetTempPathW(MAX_PATH, folder), 0u);
    const std::wstring path = std::wstring(folder) + L"carlune-console-test.txt";
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    HANDLE pipeRead = nullptr, pipeWrite = nullptr;
    ASSERT_TRUE(CreatePipe(&pipeRead, &pipeWrite, nullptr, 0));
    const HANDLE nul =
        CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    for (const auto &[name, handle] : std::vector<std::pair<const char *, HANDLE>>{
             {"file", file}, {"pipe", pipeWrite}, {"NUL", nul}}) {
        ASSERT_NE(handle, INVALID_HANDLE_VALUE) << name;
        EXPECT_EQ(StreamTarget(handle), TStreamTarget::Bytes) << name;
    }
    EXPECT_EQ(GetFileType(nul), static_cast<DWORD>(FILE_TYPE_CHAR));
    EXPECT_EQ(StreamTarget(INVALID_HANDLE_VALUE), TStreamTarget::Bytes);
    for (const HANDLE handle : {file, pipeRead, pipeWrite, nul})
        CloseHandle(handle);
}

// A name outside the ANSI code page, made through the wide API, opens from
// its UTF-8 form as the arguments give it.
TEST(Console, AFileNamedInUtf8Opens)
{
    wchar_t folder[MAX_PATH];
    ASSERT_NE(GetTempPathW(MAX_PATH, folder), 0u);
    const std::wstring name =
        std::wstring(folder) + L"tirages-\u00E9t\u00E9-\u0141\u00F3d\u017A.csv";
    const HANDLE file =
        CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, "01 03 25 38 47 01 02\n", 21, &written, nullptr);
    CloseHandle(file);
    std::ifstream in(PathFromUtf8(Utf8FromWide(name)), std::ios::binary);
    std::string line;
    EXPECT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "01 03 25 38 47 01 02");
    in.close();
    DeleteFileW(name.c_str());
}

TEST(Console, ArgumentsAreReadFromTheWideCommandLine)
{
    const std::vector<std::pair<const wchar_t *, std::vector<std::string>>> cases = {
        {L"carlune-check.exe --historique tirages-\u00E9t\u00E9.csv",
         {"--historique", "tirages-\xC3\xA9t\xC3\xA9.csv"}},
        {L"\"C:\\Program Files\\carlune-check.exe\" \"mes tirages \u00E9t\u00E9.csv\" 01",
         {"mes tirages \xC3\xA9t\xC3\xA9.csv", "01"}},
        {L"x C:\\dossier\\\u00A4.csv \u0141\u00F3d\u017A",
         {"C:\\dossier\\\xC2\xA4.csv", "\xC5\x81\xC3\xB3\x64\xC5\xBA"}},
        {L"x \U0001F600", {"\xF0\x9F\x98\x80"}}, // beyond the first plane: a surrogate pair
        {L"carlune-check.exe", {}},
    };
    for (const auto &[commandLine, arguments] : cases)
        EXPECT_EQ(ArgumentsOfCommandLine(commandLine), arguments);
}

TEST(Console, Utf8AndWideConvertBothWays)
{
    for (const char *text : {"", "Trouv\xC3\xA9",
                             "\xC2\xA4"
                             "01 \xC2\xA4"
                             "02",
                             "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}) {
        const std::wstring wide = WideFromUtf8(text);
        EXPECT_EQ(Utf8FromWide(wide), text);
    }
    EXPECT_EQ(WideFromUtf8("Trouv\xC3\xA9"), L"Trouv\u00E9");
    EXPECT_EQ(WideFromUtf8("a\xFF"
                           "b"),
              L"a\uFFFD"
              L"b");
}

#endif

} // namespace
