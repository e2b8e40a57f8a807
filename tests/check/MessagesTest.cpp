// What carlune-check says of the files it reads: in words, and on one line,
// whatever a file's name or its bad lines hold.
#include "RunSupport.h"
#include "check/CommandSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#ifndef _WIN32
#include <unistd.h>
#endif

using namespace CarluneCheck;
using CheckTest::RunResult;
using CheckTest::RunWith;
namespace fs = std::filesystem;

namespace {

#ifndef _WIN32

// The lines of the 2020 fixture: its header, then the rows of 19/05/2026,
// 15/05/2026 and 12/05/2026.
std::vector<std::string> ArchiveLines()
{
    std::ifstream file(CARLUNE_TEST_DATA "/archives/euromillions_2020.csv", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

class Folder {
  public:
    Folder()
    {
        std::string pattern = (fs::temp_directory_path() / "carlune-messages-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            FPath = pattern;
    }
    ~Folder()
    {
        std::error_code error;
        fs::remove_all(FPath, error);
    }
    std::string Write(const std::string &name, const std::string &content) const
    {
        std::ofstream(FPath / name, std::ios::binary) << content;
        return (FPath / name).string();
    }
    std::string operator/(const std::string &name) const { return (FPath / name).string(); }
    const fs::path &Path() const { return FPath; }

  private:
    fs::path FPath;
};

// Each reason a path or an open can give, as the user reads it: exit 1,
// nothing on standard output, one line on standard error.
TEST(Messages, EachFailureToReadHasItsReasonInWords)
{
    const Folder folder;
    const std::string archive =
        folder.Write("a.csv", ArchiveLines()[0] + "\n" + ArchiveLines()[1] + "\n");
    fs::create_symlink("loop", folder.Path() / "loop");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {folder / "loop", "trop de liens symboliques à suivre (une boucle de liens ?)"},
        {archive + "/x.csv", "un élément du chemin n'est pas un dossier"},
        {folder / std::string(300, 'n'), "nom de fichier trop long"},
        {folder / "none.csv", "fichier introuvable"},
        {folder / ".", "c'est un dossier, pas un fichier"},
        {folder / "x\ny\x1b[2J.csv", "fichier introuvable"},
    };
    for (const auto &[path, reason] : cases) {
        const RunResult run = RunWith({"--historique", archive, path});
        std::string shown = path;
        if (const std::size_t at = shown.find("x\ny\x1b[2J"); at != std::string::npos)
            shown = "'" + shown.substr(0, at) + "x'$'\\n''y'$'\\033''[2J.csv'";
        EXPECT_EQ(run.exitCode, ExitFailure) << reason;
        EXPECT_EQ(run.out, "") << reason;
        EXPECT_EQ(run.err, "carlune-check: impossible de lire " + shown + " : " + reason + "\n");
        EXPECT_EQ(run.err.find("code"), std::string::npos) << run.err;
    }
}

// A file name holding a line end, and a bad value holding an escape
// sequence, are shown quoted as ls quotes them: every report line stays
// one line, and no control character reaches the terminal.
TEST(Messages, NamesAndBadValuesStayOnOneLine)
{
    const std::vector<std::string> lines = ArchiveLines();
    const Folder folder;
    const std::string first = folder.Write("a.csv", lines[0] + "\n" + lines[1] + "\n");
    std::string bad = lines[2];
    bad.replace(bad.find(";10;38;"), 7, ";1\x1b[2J0;38;");
    const std::string second =
        folder.Write("b\nc.csv", lines[0] + "\n" + lines[3] + "\n" + bad + "\n");
    const std::string shown = "'" + (folder / "b") + "'$'\\n''c.csv'";
    for (const char *format : {"--csv", "--tableur"}) {
        const RunResult run =
            RunWith({format, "--tableau", "tirages", "--historique", first, second});
        EXPECT_EQ(run.exitCode, ExitChecked) << run.err;
        EXPECT_EQ(run.err, "carlune-check: " + shown +
                               ":3: boule_1 n'est pas un nombre : « '1'$'\\033''[2J0' » ; "
                               "ligne sautée\n");
        EXPECT_NE(run.out.find("\n" + shown + ":2;12/05/2026;"), std::string::npos) << run.out;
    }
    const RunResult text = RunWith({"--tableau", "tirages", "--historique", first, second});
    EXPECT_EQ(text.exitCode, ExitChecked);
    std::vector<std::string> rows;
    std::istringstream out(text.out);
    for (std::string row; std::getline(out, row);)
        rows.push_back(row);
    ASSERT_EQ(rows.size(), 3u) << text.out; // the header and two draws
    EXPECT_TRUE(rows[2].starts_with(shown + ":2  ")) << rows[2];
    // The columns line up on the name as shown.
    EXPECT_EQ(rows[0].find("Date"), rows[2].find("12/05/2026"));
    for (const std::string &stream : {text.out, text.err})
        EXPECT_EQ(std::count_if(stream.begin(), stream.end(),
                                [](char c) { return c == '\x1b' || c == '\x07' || c == '\r'; }),
                  0);
}

#endif

} // namespace
