// History mode end to end, on small archives in each of the operator's
// layouts (tests/data/archives/README.md says where each comes from).
#include "check/HistoryRun.h"
#include "../history/GridsTestSupport.h"
#include "../history/HistorySupport.h"
#include "RunSupport.h"
#include "check/CommandSupport.h"
#include "check/Commands.h"
#include "core/GamePeriods.h"
#include "history/Input.h"
#include "history/ReplacingFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>
#ifndef _WIN32
#include <unistd.h>
#endif

using namespace CarluneCheck;
using namespace CarluneHistory;
using CheckTest::RunResult;
using CheckTest::RunWith;

namespace {

#define ARCHIVE(name) CARLUNE_TEST_DATA "/archives/" name

const char *const Archive2004 = ARCHIVE("euromillions_2004.csv");
const char *const Archive2011 = ARCHIVE("euromillions_2011.csv");
const char *const Archive2016 = ARCHIVE("euromillions_2016.csv");
const char *const Archive2020 = ARCHIVE("euromillions_2020.csv");

std::string FileContent(const char *path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// The draw rows of a --csv run: its first table, without the header.
std::vector<std::string> DrawRows(const std::string &out)
{
    std::vector<std::string> rows;
    std::istringstream lines(out);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line) && !line.empty())
        rows.push_back(line);
    return rows;
}

// The CSV table that starts with `header`, header included.
std::string TableAt(const std::string &out, const std::string &header)
{
    const std::size_t start = out.find("\n\n" + header + "\n");
    if (start == std::string::npos)
        return "";
    const std::size_t end = out.find("\n\n", start + 2);
    return out.substr(start + 2, end == std::string::npos ? std::string::npos : end - start - 1);
}

class TemporaryFile {
  public:
    explicit TemporaryFile(const std::string &content)
        : FPath(std::filesystem::temp_directory_path() /
                ("carlune-check-test-" + std::to_string(::getpid()) + "-" +
                 std::to_string(Count++) + ".txt"))
    {
        std::ofstream(FPath, std::ios::binary) << content;
    }
    ~TemporaryFile() { std::filesystem::remove(FPath); }
    std::string Path() const { return FPath.string(); }

  private:
    static inline int Count = 0;
    std::filesystem::path FPath;
};

// Each layout, its draws ranked by the rules of their dates. The money of
// each row, worked out by hand from the grids and the row's payouts:
// - 13/02/2004 (the first draw): grid 17 finds 36 41 and star 9, 2 + 1,
//   rank 12 of the 12-rank table: 8,10 €.
// - 07/05/2010: grid 1 finds 01 03 25 38, rank 6 then (4 + 0); grids 2 and 3
//   find 01 38, which won nothing before 10 May 2011: 119,60 €.
// - 10/05/2011, the same numbers: rank 7 for grid 1, rank 13 for grids 2 and 3:
//   62,50 + 2 × 0,90 = 64,30 €.
// - 13/05/2011: grid 10 finds 2 + 2 (rank 8), grid 2 3 + 1 (rank 9), whose
//   payout cell is empty: unknown.
// - 23/09/16 (dd/mm/yy): grid 36 finds 16 39 42 (rank 10, 12,60 €), grid 12
//   14 16 (rank 13, ",90"): 13,50 €.
// - 15/05/2026: 2 + 1 for grid 1 (5,90), 3 for grid 3 (11,30), 2 for grids 4
//   and 5 (4,40 each), 1 + 2 for grid 17 (6,20): 32,20 €.
TEST(HistoryRun, ReadsEachLayoutWithTheRulesOfItsDate)
{
    const std::vector<std::pair<const char *, std::vector<std::string>>> cases = {
        {Archive2004,
         {"2;13/02/2004;16-29-32-36-41 ¤07 ¤09;12;1;8,10;non",
          "4;07/05/2010;01-03-25-38-49 ¤05 ¤09;6;1;119,60;non"}},
        {Archive2011,
         {"2;10/05/2011;01-03-25-38-49 ¤05 ¤09;7;3;64,30;non",
          "3;13/05/2011;01-21-32-40-44 ¤01 ¤11;8;2;inconnu;non"}},
        {Archive2016,
         {"2;23/09/2016;42-14-39-16-49 ¤09 ¤03;10;2;13,50;non",
          "3;27/09/2016;49-48-46-45-44 ¤10 ¤12;12;1;6,70;oui"}},
        {Archive2020,
         {"2;19/05/2026;12-20-45-38-02 ¤05 ¤02;13;1;4,30;non",
          "3;15/05/2026;10-38-43-41-03 ¤02 ¤09;10;5;32,20;non",
          "4;12/05/2026;26-35-32-36-04 ¤07 ¤05;10;4;26,30;non"}},
    };
    for (const auto &[path, rows] : cases) {
        const RunResult run = RunWith({"--csv", "--history", path});
        EXPECT_EQ(run.exitCode, ExitChecked) << path << run.err;
        EXPECT_EQ(DrawRows(run.out), rows) << path;
    }
    // Star 10 in 2008, when there were 9.
    EXPECT_EQ(RunWith({"--history", Archive2004}).err,
              std::string("carlune-check: ") + Archive2004 +
                  ":3: etoile_2 hors de 1 à 9 : « 10 » ; ligne sautée\n");
}

// The history mode reads and scores each draw by the rules of its date, on
// the archive of each period, whatever the core's GameRules hold: the same
// bytes, whether run as the program runs it or alone.
TEST(HistoryRun, GivesTheSameBytesWhateverTheCoreHolds)
{
    const std::vector<std::string_view> arguments = {"--csv",     "--history", Archive2004,
                                                     Archive2011, Archive2016, Archive2020};
    const RunResult expected = RunWith(arguments);
    ASSERT_EQ(expected.exitCode, ExitChecked) << expected.err;
    ASSERT_NE(expected.out.find("3;27/09/2016;49-48-46-45-44 ¤10 ¤12;12;1;6,70;oui"),
              std::string::npos)
        << expected.out;
    const auto parsed = ParseArguments(arguments);
    const TCommand &command = std::get<TCommand>(parsed);
    for (const HistoryTest::TOtherRules &other : HistoryTest::OtherGameRules) {
        const HistoryTest::TRulesHeld held(other.Rules);
        std::istringstream in;
        std::ostringstream out, err;
        EXPECT_EQ(CheckHistory(command, {in, out, err}, HistoryTest::Today()), ExitChecked)
            << other.Name;
        EXPECT_EQ(out.str(), expected.out) << other.Name;
        EXPECT_EQ(err.str(), expected.err) << other.Name;
        const RunResult run = RunWith(arguments);
        EXPECT_EQ(run.out, expected.out) << other.Name;
        EXPECT_EQ(run.err, expected.err) << other.Name;
    }
}

TEST(HistoryRun, ReportsTheMoneyPerYearAndInAll)
{
    const RunResult run =
        RunWith({"--csv", "--history", Archive2004, Archive2011, Archive2016, Archive2020});
    ASSERT_EQ(run.exitCode, ExitChecked) << run.err;
    // 36 grids at 2,00 € until 3 February 2014, 2,50 € from then on.
    EXPECT_EQ(TableAt(run.out, "Année;Tirages;Mise;Gains;Résultat net"),
              "Année;Tirages;Mise;Gains;Résultat net\n"
              "2004;1;72,00;8,10;-63,90\n"
              "2010;1;72,00;119,60;47,60\n"
              "2011;2;144,00;inconnu;inconnu\n"
              "2016;2;180,00;20,20;-159,80\n"
              "2026;3;270,00;62,80;-207,20\n"
              "Total;9;738,00;inconnu;inconnu\n");
    EXPECT_EQ(
        TableAt(run.out, "Lignes sautées;Tirages lus deux fois;Tirages gagnants sans rapport"),
        "Lignes sautées;Tirages lus deux fois;Tirages gagnants sans rapport\n1;0;1\n");
    // Today's ranks sum the payouts of every period: 4 + 0 is rank 7 now,
    // rank 6 in 2010.
    const std::string summary =
        TableAt(run.out, "Rang;Trouvé;Tirages;Grilles gagnantes;"
                         "Tirages étoile 12;Grilles gagnantes étoile 12;Gains");
    EXPECT_NE(summary.find("\n7;4;2;2;0;0;182,10\n"), std::string::npos) << summary;
    // 13/05/2011 won rank 9 without its payout: that rank and the totals
    // are unknown, the other ranks exact.
    EXPECT_NE(summary.find("\n9;3 + 1;1;1;0;0;inconnu\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("\n8;2 + 2;1;1;0;0;100,00\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("\nTotal;9 tirages en tout;8;19;1;1;inconnu\n"), std::string::npos)
        << summary;

    const RunResult priced = RunWith({"--history", Archive2004, "--prix", "2,50"});
    EXPECT_NE(priced.out.find("\nTotal  2        180,00 €  127,70 €  -52,30 €\n"),
              std::string::npos)
        << priced.out;
    EXPECT_NE(priced.out.find("\nMise : 36 grilles par tirage, à 2,50 €\n"), std::string::npos);
}

// --joue, --depuis and --pause: the stake, the winnings and the tables count
// the draws played only; every row stays, marked, with what it would have
// won; the counts say what was played. The figures on the archive of 2020's
// layout (657 draws at 90,00 € the 36 grids) were worked out from the file
// with a shell pipe: history/PlayedDrawsTest.cpp says how.
TEST(HistoryRun, CountsTheDrawsPlayedOnly)
{
    const char *const archive = CARLUNE_TEST_DATA "/euromillions_202002.csv";
    struct TCase {
        std::vector<std::string_view> Played;
        const char *Total; // the years' last row
        unsigned NotPlayed;
        const char *Said;
    };
    const std::vector<TCase> cases = {
        {{"--joue=mardis"}, "Total;329;29610,00;4943,10;-24666,90", 328, "les mardis, 329 sur 657"},
        {{"--joue", "vendredis"},
         "Total;328;29520,00;4737,00;-24783,00",
         329,
         "les vendredis, 328 sur 657"},
        {{"--pause=01/01/2021-31/12/2021"},
         "Total;552;49680,00;8262,40;-41417,60",
         105,
         "tous les tirages, sauf du 01/01/2021 au 31/12/2021, 552 sur 657"},
        {{"--depuis=01/01/2024"},
         "Total;249;22410,00;3566,60;-18843,40",
         408,
         "tous les tirages depuis le 01/01/2024, 249 sur 657"},
        {{"--joue=vendredis", "--depuis=01/01/2021", "--pause=01/07/2021-31/08/2021"},
         "Total;272;24480,00;4011,60;-20468,40",
         385,
         "les vendredis depuis le 01/01/2021, sauf du 01/07/2021 au 31/08/2021, 272 sur 657"},
    };
    for (const TCase &c : cases) {
        std::vector<std::string_view> arguments = c.Played;
        arguments.insert(arguments.end(), {"--csv", "--historique", archive});
        const RunResult run = RunWith(arguments);
        ASSERT_EQ(run.exitCode, ExitChecked) << run.err;
        const std::string years = TableAt(run.out, "Année;Tirages;Mise;Gains;Résultat net");
        EXPECT_NE(years.find(std::string("\n") + c.Total + "\n"), std::string::npos)
            << c.Total << "\n"
            << years;
        const std::vector<std::string> rows = DrawRows(run.out);
        EXPECT_EQ(rows.size(), 657u) << c.Total;
        EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                                [](const std::string &row) { return row.ends_with(";non"); }),
                  static_cast<std::ptrdiff_t>(c.NotPlayed))
            << c.Total;
        EXPECT_TRUE(run.out.starts_with(
            "Ligne;Date;Tirage;Meilleur rang;Grilles gagnantes;Gains;Étoile 12;Joué\n"));
        arguments.erase(arguments.end() - 3); // the text, for the counts' words
        const RunResult text = RunWith(arguments);
        EXPECT_NE(text.out.find(std::string("\nMise : 36 grilles par tirage, à son prix à la date "
                                            "du tirage\nTirages joués : ") +
                                c.Said + " ; les autres ne comptent ni mise ni gains\n"),
                  std::string::npos)
            << text.out.substr(text.out.size() - 400);
    }
    // 19/05/2026, a Tuesday, not played on Fridays: its row keeps its 4,30 €.
    const RunResult fridays = RunWith({"--csv", "--joue=vendredis", "--historique", archive});
    EXPECT_EQ(DrawRows(fridays.out).front(),
              "2;19/05/2026;12-20-45-38-02 ¤05 ¤02;13;1;4,30;non;non");
    EXPECT_EQ(DrawRows(fridays.out)[1], "3;15/05/2026;10-38-43-41-03 ¤02 ¤09;10;5;32,20;non;oui");
}

TEST(HistoryRun, JoinedArchivesAndRepeatedDrawsGiveOneHistory)
{
    // cat 2011.csv 2020.csv: the second header stands mid-file.
    const RunResult joined =
        RunWith({"--csv", "--history", "-"}, FileContent(Archive2011) + FileContent(Archive2020));
    EXPECT_EQ(joined.exitCode, ExitChecked) << joined.err;
    const std::vector<std::string> rows = DrawRows(joined.out);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[2], "5;19/05/2026;12-20-45-38-02 ¤05 ¤02;13;1;4,30;non");

    const RunResult twice = RunWith({"--csv", "--history", Archive2020, Archive2020});
    EXPECT_EQ(twice.exitCode, ExitChecked) << twice.err;
    EXPECT_EQ(DrawRows(twice.out).size(), 3u);
    EXPECT_NE(twice.out.find("\n0;3;0\n"), std::string::npos) << twice.out;

    // The same numbers in another order are the same draw.
    const TemporaryFile reordered("19/05/2026 02 12 20 38 45 02 05\n");
    const RunResult again = RunWith({"--csv", "--history", Archive2020, reordered.Path()});
    EXPECT_EQ(DrawRows(again.out).size(), 3u);
    EXPECT_NE(again.out.find("\n0;1;0\n"), std::string::npos) << again.out;
}

// Its first reasons, ten at most, then the verdict; nothing on standard
// output.
TEST(HistoryRun, RefusesWhatIsNoHistoryWithItsFirstReasons)
{
    // Printable bytes at random, and line ends: read as a text, line by line
    // (with control characters among them, they would be no text at all).
    std::string noise;
    for (unsigned i = 0; i < 200000; ++i) {
        const auto byte = static_cast<char>(0x20 + ((i * 2654435761u) >> 13) % 0xE0);
        // No ";": a first line holding one would be taken for a header.
        noise += byte == '\x7F' ? '\n' : byte == ';' ? ' ' : byte;
    }
    std::string manyBad = "1 2 3 4 5 1 2\n";
    for (int i = 0; i < 30; ++i)
        manyBad += "1 2 3\n";
    const std::string header =
        "date_de_tirage;boule_1;boule_2;boule_3;boule_4;boule_5;etoile_1;etoile_2";
    struct Case {
        std::string content;
        std::size_t reasons; // the bad lines told
        std::size_t untold;  // the bad lines counted after them
        std::string verdict;
    };
    const std::vector<Case> cases = {
        {"", 0, 0, "impossible de lire X : fichier vide"},
        {std::string("\xFF\xFE", 2) + std::string("d\0a\0t\0e\0", 8), 0, 0,
         "impossible de lire X : fichier en UTF-16 : enregistrez-le en UTF-8 ou en Windows-1252"},
        {std::string("d\0a\0t\0e\0\n\0", 10), 0, 0,
         "impossible de lire X : fichier en UTF-16 : enregistrez-le en UTF-8 ou en Windows-1252"},
        {"nom;prenom\nDupont;Jean\n", 0, 0,
         "X : ce n'est pas un historique de tirages : l'en-tête ne nomme pas boule_1"},
        {"date_de_tirage,boule_1,boule_2,boule_3,boule_4,boule_5,etoile_1,etoile_2\n"
         "03/01/2020,28,50,10,25,06,08,09\n",
         2, 0, "X : ce n'est pas un historique de tirages : aucune ligne ne tient un tirage"},
        {"Résultats EuroMillions\n" + header + "\n03/01/2020;28;50;10;25;06;08;09\n", 3, 0,
         "X : ce n'est pas un historique de tirages : aucune ligne ne tient un tirage"},
        {"# one draw, two bad lines\n1 2 3 4 5 1 2\n1 2 3\nun deux trois\n", 2, 0,
         "X : ce n'est pas un historique de tirages : 2 lignes illisibles pour 1 tirage"},
        {manyBad, 10, 20,
         "X : ce n'est pas un historique de tirages : 30 lignes illisibles pour 1 tirage"},
        {header + "\n", 0, 0,
         "X : ce n'est pas un historique de tirages : aucune ligne ne tient un tirage"},
        {"# nothing but a comment\n", 0, 0,
         "X : ce n'est pas un historique de tirages : aucune ligne"},
        // Prose, as a README holds it, numbers among the words.
        {"# Notes\n\nDes fichiers d'exemple, un par format.\n\n| Fichier | Lignes |\n|---|---|\n"
         "| `a.csv` | 3 |\n",
         4, 0, "X : ce n'est pas un historique de tirages : aucune ligne ne tient un tirage"},
        // Zero bytes are no UTF-16.
        {std::string(5000, '\0'), 0, 0,
         "impossible de lire X : fichier binaire, pas un texte : il faut l'historique en CSV"},
    };
    for (const Case &c : cases) {
        const TemporaryFile file(c.content);
        const RunResult run = RunWith({"--history", file.Path()});
        std::string verdict = c.verdict;
        verdict.replace(verdict.find('X'), 1, file.Path());
        EXPECT_EQ(run.exitCode, ExitFailure) << verdict;
        EXPECT_EQ(run.out, "") << verdict;
        std::vector<std::string> lines;
        std::istringstream err(run.err);
        for (std::string line; std::getline(err, line);)
            lines.push_back(line);
        ASSERT_EQ(lines.size(), c.reasons + (c.untold != 0) + 1) << run.err;
        EXPECT_EQ(lines.back(), "carlune-check: " + verdict);
        for (std::size_t i = 0; i < c.reasons; ++i) {
            EXPECT_TRUE(lines[i].starts_with("carlune-check: " + file.Path() + ":")) << lines[i];
            EXPECT_TRUE(lines[i].ends_with(" ; ligne sautée")) << lines[i];
        }
        if (c.untold != 0) {
            EXPECT_EQ(lines[c.reasons], "carlune-check: " + file.Path() + " : " +
                                            std::to_string(c.untold) +
                                            " autres lignes sautées, non détaillées");
        }
    }
    // Printable bytes at random: ten reasons at most, and the verdict.
    const TemporaryFile file(noise);
    const RunResult run = RunWith({"--history", file.Path()});
    EXPECT_EQ(run.exitCode, ExitFailure);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.ends_with("carlune-check: " + file.Path() +
                                  " : ce n'est pas un historique de tirages : aucune ligne ne "
                                  "tient un tirage\n"))
        << run.err;
    EXPECT_LE(std::count(run.err.begin(), run.err.end(), '\n'), 12);
}

TEST(HistoryRun, ReadsStandardInputAndSkipsOverlongLines)
{
    // 5,000,000 numbers on one line are never held: the line is skipped.
    std::string huge;
    for (int i = 0; i < 1000000; ++i)
        huge += "1 2 3 4 5 ";
    const RunResult run = RunWith({"--csv", "--history", "-"},
                                  "01 03 25 38 47 01 02\n" + huge + "\n02 04 06 08 13 02 03\n");
    EXPECT_EQ(run.exitCode, ExitChecked);
    EXPECT_EQ(run.err,
              "carlune-check: (entrée standard):2: ligne de 10 000 000 octets, trop longue "
              "pour un tirage ; ligne sautée\ncarlune-check: aucun rapport des gains dans "
              "l'historique : gains inconnus, seule la mise est comptée\n");
    EXPECT_EQ(DrawRows(run.out).size(), 2u);
}

TEST(HistoryRun, ReadErrorsEachHaveTheirReason)
{
    EXPECT_EQ(ReadErrorReason(ENOENT), "fichier introuvable");
    EXPECT_EQ(ReadErrorReason(EACCES), "permission refusée");
    EXPECT_EQ(ReadErrorReason(EISDIR), "c'est un dossier, pas un fichier");
    EXPECT_EQ(ReadErrorReason(EIO), "erreur d'entrée-sortie : le disque ou le support a failli");
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no read permission that a file's owner can take away";
#else
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file: the unreadable file is not tried";
#endif
    const TemporaryFile locked("1 2 3 4 5 1 2\n");
    std::filesystem::permissions(locked.Path(), std::filesystem::perms::none);
    EXPECT_EQ(RunWith({"--history", locked.Path()}).err,
              "carlune-check: impossible de lire " + locked.Path() + " : permission refusée\n");
}

// A stream whose writes fail as a full disk or a closed pipe make them fail.
class TFailingBuffer : public std::streambuf {
  public:
    explicit TFailingBuffer(int error) : FError(error) {}

  protected:
    int_type overflow(int_type) override
    {
        errno = FError;
        return traits_type::eof();
    }

  private:
    int FError;
};

// Reading that runs out of memory.
class TExhaustedBuffer : public std::streambuf {
  protected:
    std::streamsize xsgetn(char *, std::streamsize) override { throw std::bad_alloc(); }
};

TEST(HistoryRun, FailedWritesAndExhaustedMemoryEndWithAMessage)
{
    const auto parsed = ParseArguments(std::vector<std::string_view>{"--history", Archive2020});
    const TCommand &command = std::get<TCommand>(parsed);
    // A closed pipe ends the run quietly, as grep or cat do.
    for (const auto &[error, message] :
         {std::pair<int, std::string>{ENOSPC, "carlune-check: impossible d'écrire sur la sortie "
                                              "standard : plus de place sur le disque\n"},
          std::pair<int, std::string>{EBADF, "carlune-check: impossible d'écrire sur la sortie "
                                             "standard : elle est fermée\n"},
          std::pair<int, std::string>{EPIPE, ""}}) {
        TFailingBuffer failing(error);
        std::ostream out(&failing);
        std::istringstream in;
        std::ostringstream err;
        EXPECT_EQ(RunCommand(command, {in, out, err}), ExitFailure) << error;
        EXPECT_EQ(err.str(), message);
    }
    TExhaustedBuffer exhausted;
    std::istream in(&exhausted);
    std::ostringstream out, err;
    const auto fromInput = ParseArguments(std::vector<std::string_view>{"--history", "-"});
    EXPECT_EQ(RunCommand(std::get<TCommand>(fromInput), {in, out, err}), ExitFailure);
    EXPECT_EQ(err.str(), "carlune-check: mémoire insuffisante pour continuer\n");
}

TEST(HistoryRun, DrawsAChartOfTheMoneyByMonth)
{
    const TemporaryFile chart("");
    const RunResult run = RunWith({"--history", Archive2004, Archive2011, Archive2016, Archive2020,
                                   "--graphique", chart.Path()});
    ASSERT_EQ(run.exitCode, ExitChecked) << run.err;
    const std::string svg = FileContent(chart.Path().c_str());
    EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ")) << svg;
    EXPECT_TRUE(svg.ends_with("</svg>\n"));
    // Twenty-two years: every other year, on even years. A rank won in 2011
    // has no payout: no sum of winnings is told, and their line stops where
    // that month begins, marked there.
    for (const char *text :
         {">De février 2004 à mai 2026 : 9 tirages<", ">2006<", ">2016<", ">2026<",
          "Mise cumulée : 738,00 €", "Gains cumulés : inconnus", "Résultat net : inconnu",
          "les 36 grilles ont coûté 738,00 € ; gains inconnus : 1 tirage gagnant sans rapport "
          "des gains.</desc>"})
        EXPECT_NE(svg.find(text), std::string::npos) << text;
    EXPECT_EQ(svg.find("perte nette"), std::string::npos);
    // Each of the 5 months with draws, none following another, gives a point
    // at its start and one at its end, on the stake's line; the winnings'
    // goes through the 2 months before 2011 and on to its start.
    std::vector<std::string> lists;
    for (std::size_t at = svg.find("points=\""); at != std::string::npos;
         at = svg.find("points=\"", at + 1)) {
        const std::size_t end = svg.find('"', at + 8);
        lists.push_back(svg.substr(at + 8, end - at - 8));
    }
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(std::count(lists[0].begin(), lists[0].end(), ','), 2 * 5);
    EXPECT_EQ(std::count(lists[1].begin(), lists[1].end(), ','), 2 * 2 + 1);
    // The winnings' last point is the stake's fifth, the start of 2011's
    // month, and the dashed mark stands there.
    const auto nthPoint = [](const std::string &list, std::size_t n) {
        std::size_t at = 0;
        for (std::size_t i = 0; i < n; ++i)
            at = list.find(' ', at) + 1;
        return list.substr(at, list.find(',', at) - at);
    };
    EXPECT_EQ(nthPoint(lists[1], 4), nthPoint(lists[0], 4));
    EXPECT_NE(svg.find("<line x1=\"" + nthPoint(lists[0], 4) + "\""), std::string::npos);

    // Every payout known: both lines, and the net result told.
    const RunResult known = RunWith({"--history", Archive2020, "--graphique", chart.Path()});
    ASSERT_EQ(known.exitCode, ExitChecked) << known.err;
    const std::string knownSvg = FileContent(chart.Path().c_str());
    for (const char *text : {"Gains cumulés : 62,80 €", "Résultat net : -207,20 €",
                             "et gagné 62,80 € : une perte nette de 207,20 €."})
        EXPECT_NE(knownSvg.find(text), std::string::npos) << text;
    const auto lines = [](const std::string &text) {
        std::size_t count = 0;
        for (std::size_t at = text.find("<polyline"); at != std::string::npos;
             at = text.find("<polyline", at + 1))
            ++count;
        return count;
    };
    EXPECT_EQ(lines(knownSvg), 2u);
    EXPECT_EQ(knownSvg.find("stroke-dasharray"), std::string::npos);
    EXPECT_EQ(lines(svg), 2u);
    EXPECT_NE(svg.find("stroke-dasharray"), std::string::npos);

    const RunResult unwritable =
        RunWith({"--history", Archive2020, "--graphique", "/no-such-folder/chart.svg"});
    EXPECT_EQ(unwritable.exitCode, ExitFailure);
    EXPECT_EQ(unwritable.err, "carlune-check: impossible d'écrire sur /no-such-folder/chart.svg : "
                              "dossier introuvable\n");
}

// The lines of the 2020 fixture (three real draws): its header, then the
// rows of 19/05/2026, 15/05/2026 and 12/05/2026, without their line ends.
std::vector<std::string> Archive2020Lines()
{
    std::vector<std::string> lines;
    std::istringstream content(FileContent(Archive2020));
    for (std::string line; std::getline(content, line);)
        lines.push_back(line);
    return lines;
}

std::string Replaced(std::string text, const std::string &from, const std::string &to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// What may not pass for a right figure: each case's input, exit code,
// standard output (empty where nothing may be written) and standard error.
// "X" and "Y" in the arguments and messages stand for the first and second
// file written for the case.
TEST(HistoryRun, RefusesOrSkipsWhatWouldGiveAWrongFigure)
{
    const std::vector<std::string> lines = Archive2020Lines();
    ASSERT_EQ(lines.size(), 4u);
    const std::string &header = lines[0], &may19 = lines[1], &may15 = lines[2], &may12 = lines[3];
    const auto file = [&](std::initializer_list<std::string> rows) {
        std::string content;
        for (const std::string &row : rows)
            content += row + "\n";
        return content;
    };
    const std::string tomorrow =
        SoftwareUtils::DateText(HistoryTest::Today() + std::chrono::days(1));
    const std::string today = SoftwareUtils::DateText(HistoryTest::Today());
    const std::string usage = "\nEssayez « carlune-check --aide » pour plus d'informations.\n";
    const std::string noPayouts = "carlune-check: aucun rapport des gains dans l'historique : "
                                  "gains inconnus, seule la mise est comptée\n";
    // The archive's rows cut after etoile_2, its 12th column.
    const auto drawsOnly = [](const std::string &line) {
        std::size_t at = 0;
        for (int field = 0; field < 12; ++field)
            at = line.find(';', at) + 1;
        return line.substr(0, at - 1);
    };
    struct Case {
        std::string name;
        std::vector<std::string> arguments;
        std::string first, second; // the files X and Y
        int exitCode;
        std::vector<std::string> drawRows; // --csv rows; none: stdout must be empty
        std::string err;
    };
    const std::vector<Case> cases = {
        {"a last line cut short: 4,70 became 4",
         {"--csv", "--historique", "X"},
         file({header, may19, may15}) + may12.substr(0, may12.find(";4,70;") + 2),
         "",
         ExitChecked,
         {"2;19/05/2026;12-20-45-38-02 ¤05 ¤02;13;1;4,30;non",
          "3;15/05/2026;10-38-43-41-03 ¤02 ¤09;10;5;32,20;non"},
         "carlune-check: X:4: dernière ligne sans fin de ligne, coupée : « 26038;MARDI;12/05/2026;"
         "6;11/08/2026;26;3… » ; ligne sautée\n"},
        {"one line without a line end is whole",
         {"--csv", "--historique", "X"},
         "19/05/2026 12 20 45 38 02 05 02",
         "",
         ExitChecked,
         {"1;19/05/2026;12-20-45-38-02 ¤05 ¤02;13;1;inconnu;non"},
         noPayouts},
        {"a stray ; among the payouts",
         {"--csv", "--historique", "X"},
         file({header, may19, Replaced(may15, ";13,90;", ";13;90;"), may12}),
         "",
         ExitChecked,
         {"2;19/05/2026;12-20-45-38-02 ¤05 ¤02;13;1;4,30;non",
          "4;12/05/2026;26-35-32-36-04 ¤07 ¤05;10;4;26,30;non"},
         "carlune-check: X:3: 77 champs, plus que les 76 de l'en-tête : « " + may15.substr(0, 40) +
             "… » ; ligne sautée\n"},
        {"a row short of its header's fields",
         {"--csv", "--historique", "X"},
         file({header, may19, may15.substr(0, may15.rfind(';'))}),
         "",
         ExitChecked,
         {"2;19/05/2026;12-20-45-38-02 ¤05 ¤02;13;1;4,30;non"},
         "carlune-check: X:3: 75 champs, moins que les 76 de l'en-tête : « " + may15.substr(0, 40) +
             "… » ; ligne sautée\n"},
        {"the archive cut to its draws",
         {"--csv", "--historique", "X"},
         file({drawsOnly(header), drawsOnly(may19), drawsOnly(may15)}),
         "",
         ExitChecked,
         {"2;19/05/2026;12-20-45-38-02 ¤05 ¤02;13;1;inconnu;non",
          "3;15/05/2026;10-38-43-41-03 ¤02 ¤09;10;5;inconnu;non"},
         noPayouts},
        {"a copy without payouts read first gives way to the archive's",
         {"--csv", "--historique", "X", "Y"},
         "12/05/2026 26 35 32 36 04 07 05\n19/05/2026 12 20 45 38 02 05 02\n",
         file({header, may19}),
         ExitChecked,
         {"X:1;12/05/2026;26-35-32-36-04 ¤07 ¤05;10;4;inconnu;non",
          "Y:2;19/05/2026;12-20-45-38-02 ¤05 ¤02;13;1;4,30;non"},
         ""},
        {"a second draw on a date already read",
         {"--csv", "--historique", "X"},
         file({header, may19, Replaced(may15, "15/05/2026", "19/05/2026")}),
         "",
         ExitChecked,
         {"2;19/05/2026;12-20-45-38-02 ¤05 ¤02;13;1;4,30;non"},
         "carlune-check: X:3: un autre tirage a déjà été lu le 19/05/2026 "
         "(02-12-20-38-45 ¤02 ¤05) ; ligne sautée\n"},
        {"the same draw with another payout",
         {"--csv", "--historique", "X"},
         file({header, may19, Replaced(may19, ";4,30;", ";4,40;")}),
         "",
         ExitChecked,
         {"2;19/05/2026;12-20-45-38-02 ¤05 ¤02;13;1;4,30;non"},
         "carlune-check: X:3: le tirage du 19/05/2026 a déjà été lu avec d'autres rapports ; "
         "ligne sautée\n"},
        {"a second draw on a date, from another file",
         {"--csv", "--historique", "X", "Y"},
         file({header, may19}),
         "19/05/2026 01 02 03 04 05 01 02\n12/05/2026 26 35 32 36 04 07 05\n",
         ExitChecked,
         {"X:2;19/05/2026;12-20-45-38-02 ¤05 ¤02;13;1;4,30;non",
          "Y:2;12/05/2026;26-35-32-36-04 ¤07 ¤05;10;4;inconnu;non"},
         "carlune-check: Y:1: un autre tirage a déjà été lu le 19/05/2026 "
         "(02-12-20-38-45 ¤02 ¤05) ; ligne sautée\n"},
        {"dates after today",
         {"--csv", "--historique", "X"},
         file({header, may19, Replaced(may15, "15/05/2026", tomorrow), may12,
               Replaced(may15, "15/05/2026", "31/12/9999")}),
         "",
         ExitChecked,
         {"2;19/05/2026;12-20-45-38-02 ¤05 ¤02;13;1;4,30;non",
          "4;12/05/2026;26-35-32-36-04 ¤07 ¤05;10;4;26,30;non"},
         "carlune-check: X:3: date_de_tirage après aujourd'hui (" + today + ") : « " + tomorrow +
             " » ; ligne sautée\ncarlune-check: X:5: date_de_tirage après aujourd'hui (" + today +
             ") : « 31/12/9999 » ; ligne sautée\n"},
        {"days without a draw in their period",
         {"--csv", "--historique", "X"},
         "14/05/2026 01 02 03 04 05 01 02\n04/05/2010 01 02 03 04 05 01 02\n"
         "07/05/2010 01 03 25 38 49 05 09\n12/05/2026 26 35 32 36 04 07 05\n",
         "",
         ExitChecked,
         {"3;07/05/2010;01-03-25-38-49 ¤05 ¤09;6;1;inconnu;non",
          "4;12/05/2026;26-35-32-36-04 ¤07 ¤05;10;4;inconnu;non"},
         "carlune-check: X:1: colonne 1 : date un jeudi, jour sans tirage (tirages le mardi et "
         "le vendredi) : « 14/05/2026 » ; ligne sautée\ncarlune-check: X:2: colonne 1 : date un "
         "mardi, jour sans tirage (tirages le vendredi) : « 04/05/2010 » ; ligne sautée\n" +
             noPayouts},
        {"a price past any grid's",
         {"--historique", "X", "--prix", "999999999999"},
         file({header, may19}),
         "",
         ExitFailure,
         {},
         "carlune-check: --prix demande le prix d'une grille en euros, de 0,10 € à 10,00 €, "
         "comme 2,50 : « 999999999999 »" +
             usage},
        {"a second file missing",
         {"--historique", "X", "/no-such-file.csv"},
         file({header, may19}),
         "",
         ExitFailure,
         {},
         "carlune-check: impossible de lire /no-such-file.csv : fichier introuvable\n"},
        {"a second file empty",
         {"--historique", "X", "Y"},
         file({header, may19}),
         "",
         ExitFailure,
         {},
         "carlune-check: impossible de lire Y : fichier vide\n"},
        {"a second file in UTF-16",
         {"--historique", "X", "Y"},
         file({header, may19}),
         std::string("\xFF\xFE"
                     "1\0 \0"
                     "2\0",
                     8),
         ExitFailure,
         {},
         "carlune-check: impossible de lire Y : fichier en UTF-16 : enregistrez-le en UTF-8 ou en "
         "Windows-1252\n"},
        {"a second file a folder",
         {"--historique", "X", CARLUNE_TEST_DATA},
         file({header, may19}),
         "",
         ExitFailure,
         {},
         "carlune-check: impossible de lire " CARLUNE_TEST_DATA
         " : c'est un dossier, pas un fichier\n"},
        {"a second file that is no history",
         {"--historique", "X", "Y"},
         file({header, may19}),
         "nom;prenom\nDupont;Jean\n",
         ExitFailure,
         {},
         "carlune-check: Y : ce n'est pas un historique de tirages : l'en-tête ne nomme pas "
         "boule_1\n"},
        {"standard input twice",
         {"--historique", "-", "-"},
         "",
         "",
         ExitFailure,
         {},
         "carlune-check: « - » (l'entrée standard) ne peut être lu qu'une fois" + usage},
        {"a chart into a missing folder",
         {"--historique", "X", "--graphique", "/no-such-folder/chart.svg"},
         file({header, may19}),
         "",
         ExitFailure,
         {},
         "carlune-check: impossible d'écrire sur /no-such-folder/chart.svg : dossier "
         "introuvable\n"},
        {"an undated history with a chart",
         {"--historique", "X", "--graphique", "Y"},
         "01 03 25 38 47 01 02\n02-04-06-08-13 ¤02 ¤03\n",
         "",
         ExitFailure,
         {},
         "carlune-check: X:1: colonne 1 : tirage sans date, que le graphique ne peut placer : « 01 "
         "03 25 38 47 01 02 » ; ligne sautée\ncarlune-check: X:2: colonne 1 : tirage sans date, "
         "que "
         "le graphique ne peut placer : « 02-04-06-08-13 ¤02 ¤03 » ; ligne sautée\ncarlune-check: "
         "X : "
         "ce n'est pas un historique de tirages : aucune ligne ne tient un tirage\n"},
    };
    for (const Case &c : cases) {
        const TemporaryFile first(c.first), second(c.second);
        // "X:" and "X :" name the file in messages and rows.
        const auto named = [&](std::string text) {
            for (const auto &[mark, path] :
                 {std::pair{"X", first.Path()}, std::pair{"Y", second.Path()}})
                for (const std::string after : {":", " :"})
                    for (std::size_t at = 0;
                         (at = text.find(mark + after, at)) != std::string::npos;) {
                        text.replace(at, 1, path);
                        at += path.size();
                    }
            return text;
        };
        std::vector<std::string_view> arguments;
        std::vector<std::string> held;
        held.reserve(c.arguments.size());
        for (const std::string &argument : c.arguments)
            held.push_back(argument == "X"   ? first.Path()
                           : argument == "Y" ? second.Path()
                                             : argument);
        arguments.assign(held.begin(), held.end());
        const RunResult run = RunWith(arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << "\n" << run.err;
        if (c.drawRows.empty()) {
            EXPECT_EQ(run.out, "") << c.name;
        } else {
            std::vector<std::string> rows;
            for (const std::string &row : c.drawRows)
                rows.push_back(named(row));
            EXPECT_EQ(DrawRows(run.out), rows) << c.name;
        }
        EXPECT_EQ(run.err, named(c.err)) << c.name;
        // A chart asked for and refused leaves its file as it was.
        if (c.arguments.back() == "Y") {
            EXPECT_EQ(FileContent(second.Path().c_str()), c.second) << c.name;
        }
    }
}

// The chart's file is whole or untouched: its content goes to a new file
// beside it, renamed at the end; a failure leaves nothing behind.
TEST(HistoryRun, TheChartFileIsWrittenWholeOrNotAtAll)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("carlune-check-chart-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto entries = [&] {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::string chart = (folder / "chart.svg").string();
    {
        std::ofstream(chart) << "old";
        TReplacingFile file(chart);
        EXPECT_EQ(entries().size(), 2u); // the new file beside the old one
        file.Commit("new");
    }
    EXPECT_EQ(FileContent(chart.c_str()), "new");
    EXPECT_EQ(entries(), std::vector<std::string>{"chart.svg"});
    {
        TReplacingFile file(chart); // left without a commit, as on a failure
    }
    EXPECT_EQ(FileContent(chart.c_str()), "new");
    EXPECT_EQ(entries(), std::vector<std::string>{"chart.svg"});
    // A folder where the chart should go: refused at once, nothing is left.
    const std::string taken = (folder / "taken.svg").string();
    std::filesystem::create_directories(std::filesystem::path(taken) / "inside");
    EXPECT_THROW(TReplacingFile{taken}, EWriteFailed);
    EXPECT_EQ(entries(), (std::vector<std::string>{"chart.svg", "taken.svg"}));
    std::filesystem::remove_all(folder);
}

} // namespace
