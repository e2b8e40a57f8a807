/*
 * Runs carlune-check's commands and checks their exit code, standard output and standard error
 * exactly. Most tests go through RunWith, which takes the arguments and an optional standard
 * input; a few call RunCommand with streams of their own, or write a TTable straight to CSV. Most
 * cases sit in a table that the test loops over, and a run that succeeds is expected to write
 * nothing on standard error. One test sets the shared SoftwareUtils::GameRules before its runs and
 * sets it back to a value-initialized TGameRules after them. The last test hands RunCommand a
 * TKeptArchiveCommands of its own, so the kept-archive commands do whatever that object does.
 */
#include "check/Commands.h"
#include "RunSupport.h"
#include "core/SoftwareUtils.h"
#include "history/Table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace CarluneCheck;
using namespace CarluneHistory;

namespace {

using CheckTest::RunResult;
using CheckTest::RunWith;

TEST(Commands, CheckedDrawsWriteTheirRows)
{
    // One row per winning grid, best rank first. Row 2 shows 01-38 ¤01 found, so it has 2 numbers
    // and 1 star, which is rank 12.
    const std::string csv = "N°;Comb;Trouvé;Vérification;Rang;Listée\n"
                            "1;01-03-25-38-47 ¤01 ¤02;5 + 2;01-03-25-38-47 ¤01 ¤02;1;oui\n"
                            "2;01-21-32-38-50 ¤01 ¤03;2 + 1;01-38 ¤01;12;oui\n"
                            "3;01-10-38-43-45 ¤01 ¤04;2 + 1;01-38 ¤01;12;oui\n"
                            "18;21-25-43-45-47 ¤02 ¤10;2 + 1;25-47 ¤02;12;oui\n"
                            "34;10-25-32-47-50 ¤04 ¤11;2;25-47;13;oui\n";
    // The same draw given three ways: as seven arguments, as one argument with its dashes and ¤
    // marks, and on standard input over two lines. All three must give the same bytes.
    const std::vector<RunResult> runs = {
        RunWith({"--csv", "01", "03", "25", "38", "47", "01", "02"}),
        RunWith({"--csv", "01-03-25-38-47 ¤01 ¤02"}),
        RunWith({"--csv"}, "01 03 25 38 47\n01 02\n"),
    };
    for (const RunResult &run : runs) {
        EXPECT_EQ(run.exitCode, ExitChecked);
        EXPECT_EQ(run.out, csv);
        EXPECT_EQ(run.err, "");
    }
}

TEST(Commands, ADrawWithStarTwelveIsCheckedAndSaysNoGridCarriesIt)
{
    // Star 12 matches no grid. Grid 1 (01-03-25-38-47 ¤01 ¤02) therefore finds 5 + 1, its check
    // drops ¤02, and it ranks 2.
    const RunResult run = RunWith({"01 03 25 38 47 01 12"});
    EXPECT_EQ(run.exitCode, ExitChecked);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.out.find("\n1   01-03-25-38-47 ¤01 ¤02  5 + 1   01-03-25-38-47 ¤01  2 ") !=
                std::string::npos)
        << run.out;
    EXPECT_TRUE(run.out.ends_with("\nAucune grille ne porte l'étoile 12 : les grilles ont été "
                                  "faites pour les étoiles 1 à 11.\n"))
        << run.out;
    // The closing note appears only for star 12. Star 11, which the grids do carry, gives no such
    // line.
    EXPECT_EQ(RunWith({"01 03 25 38 47 01 11"}).out.find("étoile 12"), std::string::npos);
}

// The checking commands set the core's rules themselves, before any work:
// whatever it held before, the same bytes.
TEST(Commands, CheckingCommandsSetTheirRulesWhateverTheCoreHeld)
{
    // These cover a draw with star 12, a plain draw, a draw refused for star 13, and the
    // guarantee. Both refusals and successes must come out unchanged.
    const std::vector<std::vector<std::string_view>> commands = {
        {"--csv", "01 03 25 38 47 01 12"},
        {"01 03 25 38 47 01 02"},
        {"01 03 25 38 47 01 13"},
        {"--guarantee", "--csv"},
    };
    // The guarantee's last line gives its time.
    const auto run = [](const std::vector<std::string_view> &arguments) {
        RunResult result = RunWith(arguments);
        // rfind starts at size - 2, which skips the final line end, so it finds the line end
        // before the last line. Everything from there to the end is erased, removing the time,
        // which differs from run to run.
        if (arguments.front() == "--guarantee")
            result.out.erase(result.out.rfind('\n', result.out.size() - 2));
        return result;
    };
    // The expected results come from runs made with whatever GameRules holds when the test starts.
    std::vector<RunResult> expected;
    for (const auto &arguments : commands)
        expected.push_back(run(arguments));
    // Two starting values: a value-initialized TGameRules and one built from other values. Each
    // command must give the same bytes after either of them.
    for (const SoftwareUtils::TGameRules &held :
         {SoftwareUtils::TGameRules{},
          SoftwareUtils::TGameRules{1, 5, 6, 6, 2, 0, 1, 49, 1, 10, 6}})
        for (std::size_t i = 0; i < commands.size(); ++i) {
            // The global is overwritten before each run, so only a command that sets its own rules
            // can match the expected result.
            SoftwareUtils::GameRules = held;
            const RunResult got = run(commands[i]);
            EXPECT_EQ(got.exitCode, expected[i].exitCode) << commands[i].back();
            EXPECT_EQ(got.out, expected[i].out) << commands[i].back();
            EXPECT_EQ(got.err, expected[i].err) << commands[i].back();
        }
    // Puts back a value-initialized TGameRules, so the tests that run after this one do not start
    // from the last value set here.
    SoftwareUtils::GameRules = {};
}

TEST(Commands, UnlistedPrizesAreMarkedInText)
{
    // Grid 11 shares only 13 and both stars, ¤02 ¤03. That makes 1 + 2, rank 11, and since the
    // window lists no grid with fewer than 2 numbers, its row says non and a note follows.
    const RunResult run = RunWith({"02 04 06 08 13 02 03"});
    EXPECT_EQ(run.exitCode, ExitChecked);
    EXPECT_EQ(run.out, "N°  Comb                    Trouvé  Vérification  Rang  Listée\n"
                       "6   04-08-18-27-41 ¤01 ¤07  2       04-08         13    oui\n"
                       "23  02-09-13-14-28 ¤03 ¤07  2 + 1   02-13 ¤03     12    oui\n"
                       "11  13-15-19-28-44 ¤02 ¤03  1 + 2   13 ¤02 ¤03    11    non\n"
                       "\n"
                       "non : grille gagnante que la fenêtre ne liste pas (moins de 2 numéros)\n");
}

TEST(Commands, FailuresGiveTheirExitCodeAndOneMessage)
{
    // Each case holds the arguments, standard input, exit code and message. Bad input is
    // ExitRefused, while an unknown option or an unreadable history is ExitFailure and its message
    // carries the program's prefix.
    const std::vector<std::tuple<std::vector<std::string_view>, std::string, int, std::string>>
        cases = {
            {{}, "", ExitRefused, "Entrez d'abord une combinaison gagnante.\n"},
            {{"1", "2", "3", "4", "5", "1", "13"},
             "",
             ExitRefused,
             "Les étoiles ou N°Chance doivent être compris entre 1 et 12.\n"},
            {{},
             "01 03 25 38 99999999999 01 02",
             ExitRefused,
             "'99999999999' n'est pas une valeur entière correcte.\n"},
            // Standard input keeps 40 digits of a number, and shows it cut past them.
            {{},
             std::string(40, '9') + " 2",
             ExitRefused,
             "'" + std::string(40, '9') + "' n'est pas une valeur entière correcte.\n"},
            {{},
             "1 " + std::string(41, '9') + " 2",
             ExitRefused,
             "'" + std::string(40, '9') + "…' n'est pas une valeur entière correcte.\n"},
            // Bytes that are no digits separate numbers, however many and whatever they are.
            {{},
             "1\xFF\xFE 2\x01\t\t3;;4--5 \x1B[2J6\r\n7 \xC3\xA9 8",
             ExitRefused,
             "Il y a un numéro en trop.\n"},
            {{"--bogus"},
             "",
             ExitFailure,
             "carlune-check: option inconnue : --bogus\n"
             "Essayez « carlune-check --aide » pour plus d'informations.\n"},
            {{"--history", CARLUNE_TEST_DATA "/no-such-file.csv"},
             "",
             ExitFailure,
             "carlune-check: impossible de lire " CARLUNE_TEST_DATA
             "/no-such-file.csv : fichier introuvable\n"},
            {{"--history", CARLUNE_TEST_DATA},
             "",
             ExitFailure,
             "carlune-check: impossible de lire " CARLUNE_TEST_DATA
             " : c'est un dossier, pas un fichier\n"},
        };
    for (const auto &[arguments, input, exitCode, err] : cases) {
        const RunResult run = RunWith(arguments, input);
        EXPECT_EQ(run.exitCode, exitCode) << err;
        EXPECT_EQ(run.err, err);
        // Whatever the failure, nothing reaches standard output.
        EXPECT_EQ(run.out, "");
    }
}

// Standard input that repeats `text` without end, as `yes` writes it, and
// counts what was taken from it.
class EndlessInput final : public std::streambuf {
  public:
    // Any text given here is handed out again every time the reader runs out. "1\n" gives 1, 1, 1
    // and so on, without end.
    explicit EndlessInput(std::string text) : FText(std::move(text)) {}
    // Grows by the text's whole size at each refill, so it counts bytes handed out rather than
    // bytes actually consumed.
    std::size_t Taken = 0;

  protected:
    // Points the get area at the stored text and returns its first byte.
    int_type underflow() override
    {
        // A bound, so that a reading that never stops fails instead of hanging.
        if (Taken > (std::size_t{64} << 20))
            return traits_type::eof();
        Taken += FText.size();
        setg(FText.data(), FText.data(), FText.data() + FText.size());
        return traits_type::to_int_type(FText[0]);
    }

  private:
    std::string FText;
};

// One draw on standard input stops at the first number too many, or at a
// number too large, whatever follows; a number that goes on past 40 digits
// (`yes 1 | tr -d '\n'`) stops the reading there, shown cut.
TEST(Commands, ADrawOnEndlessInputStopsWhereItIsRefused)
{
    // Repeating "1" makes one number that never ends. The refusal shows its first 40 digits
    // followed by an ellipsis.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1\n", "Il y a un numéro en trop.\n"},
        {"01 03 25 38 47 01 02 ", "Il y a un numéro en trop.\n"},
        {"99999999999 ", "'99999999999' n'est pas une valeur entière correcte.\n"},
        {"1", "'" + std::string(40, '1') + "…' n'est pas une valeur entière correcte.\n"},
        {"0", "'" + std::string(40, '0') + "…' n'est pas une valeur entière correcte.\n"},
    };
    for (const auto &[repeated, err] : cases) {
        EndlessInput endless(repeated);
        std::istream in(&endless);
        std::ostringstream out, errors;
        // A default TCommand reads one draw from the given input stream.
        EXPECT_EQ(RunCommand(TCommand{}, {in, out, errors}), ExitRefused) << repeated;
        EXPECT_EQ(errors.str(), err);
        EXPECT_EQ(out.str(), "");
        // Fewer than 1000 bytes taken proves the reading stopped where the draw was refused. With
        // "1\n", a refill happens every 2 bytes.
        EXPECT_LT(endless.Taken, 1000u) << repeated;
    }
}

TEST(Commands, HistoryReportsEachDrawAndTheSummary)
{
    // A plain-text history: its winning draws carry no payouts.
    const RunResult run = RunWith({"--csv", "--history", CARLUNE_TEST_DATA "/history-example.txt"});
    EXPECT_EQ(run.exitCode, ExitChecked);
    // A plain text gives no payouts: what its winning draws won is unknown,
    // said once.
    EXPECT_EQ(run.err, "carlune-check: aucun rapport des gains dans l'historique : gains "
                       "inconnus, seule la mise est comptée\n");
    EXPECT_TRUE(
        run.out.starts_with("Ligne;Date;Tirage;Meilleur rang;Grilles gagnantes;Gains;Étoile 12\n"
                            "2;;01-03-25-38-47 ¤01 ¤02;1;5;inconnu;non\n"
                            "3;27/09/2016;49-48-46-45-44 ¤10 ¤12;12;1;inconnu;oui\n"
                            "5;;02-04-06-08-13 ¤02 ¤03;11;3;inconnu;non\n"))
        << run.out;
    // The summary by rank follows after a blank line. Rank 1 has one draw and one grid, and its
    // gains are inconnu.
    EXPECT_NE(run.out.find("\n\nRang;Trouvé;Tirages;Grilles gagnantes;Tirages étoile 12;"
                           "Grilles gagnantes étoile 12;Gains\n"
                           "1;5 + 2;1;1;0;0;inconnu\n"
                           "2;5 + 1;0;0;0;0;0,00\n"),
              std::string::npos)
        << run.out;
}

TEST(Commands, GuaranteeWritesItsTableAndItsTime)
{
    // The CSV has a header, a row for each best from 0 to 5, a Total row, a blank line, a header
    // for the time, and the time row.
    const RunResult run = RunWith({"--guarantee", "--csv"});
    EXPECT_EQ(run.exitCode, ExitChecked);
    std::istringstream out(run.out);
    std::string line;
    std::getline(out, line);
    EXPECT_EQ(line, "Meilleur;Ensembles");
    std::uint64_t total = 0;
    // substr(2) skips a one-digit best and its semicolon, leaving the count.
    for (int best = 0; best <= 5 && std::getline(out, line); ++best) {
        ASSERT_TRUE(line.starts_with(std::to_string(best) + ";")) << line;
        total += std::stoull(line.substr(2));
    }
    std::getline(out, line);
    EXPECT_EQ(line, "Total;" + std::to_string(total));
    // 2118760 is C(50,5).
    EXPECT_EQ(total, 2118760u);
    // The first getline skips the blank line and the second reads the time's header.
    std::getline(out, line);
    std::getline(out, line);
    EXPECT_EQ(line, "plus_petit_meilleur;duree_ms");
    std::getline(out, line);
    // The duration with a decimal comma, as every figure.
    EXPECT_NE(line.find_first_of("0123456789", 2), std::string::npos) << line;
    EXPECT_EQ(line.find('.'), std::string::npos) << line;
    EXPECT_TRUE(line.starts_with("2;")) << line;
    EXPECT_EQ(line.find(',', 2), line.size() - 2) << line;
}

TEST(Commands, CsvFieldsAreQuotedWhereNeeded)
{
    // RFC 4180 with ";" for the comma: a field holding ";", a quote or a line
    // end goes between quotes, its quotes doubled.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"a", "b"}, "a;b\n"},
        {{"a;b", "c"}, "\"a;b\";c\n"},
        {{"dit \"oui\"", ""}, "\"dit \"\"oui\"\"\";\n"},
        {{"deux\nlignes", "x\r"}, "\"deux\nlignes\";\"x\r\"\n"},
        {{"9 680,10", "-7,5"}, "9 680,10;-7,5\n"},
    };
    for (const auto &[cells, line] : cases) {
        // Each case is one row under the header h1;h2, written as CSV.
        TTable table({"h1", "h2"});
        table.AddRow(cells);
        std::ostringstream out;
        table.Write(out, TFormat::Csv);
        EXPECT_EQ(out.str(), "h1;h2\n" + line);
    }
}

TEST(Commands, WritesOneTableOrTheSpreadsheetForm)
{
    const char *const history = CARLUNE_TEST_DATA "/archives/euromillions_2020.csv";
    // Three draws at a stake of 90,00 each make 270,00. Winnings of 62,80 leave 62,80 - 270,00 =
    // -207,20.
    const std::string years = "Année;Tirages;Mise;Gains;Résultat net\n"
                              "2026;3;270,00;62,80;-207,20\nTotal;3;270,00;62,80;-207,20\n";
    // --csv writes one table with LF line ends. --tableur writes a UTF-8 byte order mark and CR LF
    // line ends. With neither, the table is aligned text and amounts carry €.
    const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
        {{"--csv", "--tableau", "annees", "--historique", history}, years},
        {{"--csv", "--tableau", "comptes", "--historique", history},
         "Lignes sautées;Tirages lus deux fois;Tirages gagnants sans rapport\n0;0;0\n"},
        {{"--csv", "--tableau", "tirages", "--historique", history},
         "Ligne;Date;Tirage;Meilleur rang;Grilles gagnantes;Gains;Étoile 12\n"
         "2;19/05/2026;12-20-45-38-02 ¤05 ¤02;13;1;4,30;non\n"
         "3;15/05/2026;10-38-43-41-03 ¤02 ¤09;10;5;32,20;non\n"
         "4;12/05/2026;26-35-32-36-04 ¤07 ¤05;10;4;26,30;non\n"},
        {{"--tableur", "--tableau", "annees", "--historique", history},
         "\xEF\xBB\xBF"
         "Année;Tirages;Mise;Gains;Résultat net\r\n"
         "2026;3;270,00;62,80;-207,20\r\nTotal;3;270,00;62,80;-207,20\r\n"},
        {{"--tableau", "annees", "--historique", history},
         "Année  Tirages  Mise      Gains    Résultat net\n"
         "2026   3        270,00 €  62,80 €  -207,20 €\n"
         "Total  3        270,00 €  62,80 €  -207,20 €\n"},
    };
    for (const auto &[arguments, out] : cases) {
        const RunResult run = RunWith(arguments);
        EXPECT_EQ(run.exitCode, ExitChecked) << run.err;
        EXPECT_EQ(run.out, out);
        EXPECT_EQ(run.err, "");
    }
    // The whole report in the spreadsheet form: every line end is CR LF.
    const RunResult whole = RunWith({"--tableur", "--historique", history});
    EXPECT_TRUE(whole.out.starts_with("\xEF\xBB\xBFLigne;Date;")) << whole.out;
    std::size_t lineEnds = 0;
    // Each LF must follow a CR. The count after the loop then shows there is no other CR anywhere.
    for (std::size_t at = whole.out.find('\n'); at != std::string::npos;
         at = whole.out.find('\n', at + 1), ++lineEnds)
        EXPECT_TRUE(at > 0 && whole.out[at - 1] == '\r') << at;
    EXPECT_EQ(std::count(whole.out.begin(), whole.out.end(), '\r'), lineEnds);
    // 4 lines of draws, 16 of ranks, 38 of grids, 3 of years, 2 of counts
    // and 4 between.
    EXPECT_EQ(lineEnds, 67u);
}

TEST(Commands, AFileNameWithASemicolonStaysInItsField)
{
    // The semicolon in the folder's name puts one in every path. The clock count keeps each run's
    // folder distinct.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("carlune-check;test-" +
         std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(folder);
    const std::string first = (folder / "a;b.csv").string(), second = (folder / "c.txt").string();
    std::filesystem::copy_file(CARLUNE_TEST_DATA "/archives/euromillions_2020.csv", first,
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream(second, std::ios::binary) << "15/05/2026 10 38 43 41 03 02 09\n";
    // Two histories in turn. c.txt holds one line repeating the archive's 15/05/2026 draw.
    const RunResult run = RunWith({"--csv", "--tableau", "tirages", "--historique", first, second});
    // Removed before the checks, so a failed check still leaves no folder behind.
    std::filesystem::remove_all(folder);
    EXPECT_EQ(run.exitCode, ExitChecked) << run.err;
    // The field naming a line is path:line. Because the path holds a semicolon, that field goes
    // between quotes.
    EXPECT_NE(run.out.find("\n\"" + first + ":2\";19/05/2026;"), std::string::npos) << run.out;
    // Four line ends are the header and the archive's three draws, so the repeated draw in c.txt
    // adds no row.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 4) << run.out;
}

} // namespace

namespace {

// The archives kept, as a program built with the update hands them over:
// here a file of the tests' data for the store, and an update that says it ran.
TEST(Commands, TheKeptArchivesCommandsAreThoseTheProgramGives)
{
    using namespace CarluneCheck;
    const std::string example = CARLUNE_TEST_DATA "/euromillions_202002.csv";
    // std::get throws unless ParseArguments gives back a TCommand. The kept commands are passed
    // through to RunCommand.
    auto run = [](const std::vector<std::string_view> &arguments,
                  const TKeptArchiveCommands &kept) {
        std::istringstream in;
        std::ostringstream out, err;
        const int code =
            RunCommand(std::get<TCommand>(ParseArguments(arguments)), {in, out, err}, kept);
        return RunResult{code, out.str(), err.str()};
    };
    // Built without the update: both say so.
    for (const auto &arguments : {std::vector<std::string_view>{"--mettre-a-jour"},
                                  std::vector<std::string_view>{"--historique-garde"}}) {
        // An empty TKeptArchiveCommands stands for a build without the update. Both commands then
        // fail with the same message.
        const RunResult none = run(arguments, {});
        EXPECT_EQ(none.exitCode, ExitFailure);
        EXPECT_EQ(none.out, "");
        EXPECT_EQ(none.err, "carlune-check: ce carlune-check a été construit sans la mise à jour "
                            "des archives (le module Network de Qt manquait)\n");
    }
    TKeptArchiveCommands kept;
    // An update that only writes a line and reports success.
    kept.Update = [](TStreams streams) {
        streams.Out << "mise à jour\n";
        return ExitChecked;
    };
    // The paths are either the list of kept archives or, as a string, the reason there is none.
    kept.Paths = [&](std::ostream &) {
        return std::variant<std::vector<std::string>, std::string>(
            std::vector<std::string>{example});
    };
    EXPECT_EQ(run({"--mettre-a-jour"}, kept).out, "mise à jour\n");
    // The kept archives first, then the files given: the report of both given.
    const std::string plain = CARLUNE_TEST_DATA "/history-example.txt";
    // The kept archives come first, then the files given. The report must match giving the same
    // files in that order.
    const RunResult both = run({"--csv", "--historique-garde", plain}, kept);
    const RunResult given = RunWith({"--csv", "--historique", example, plain});
    EXPECT_EQ(both.exitCode, given.exitCode);
    EXPECT_EQ(both.out, given.out);
    EXPECT_EQ(both.err, given.err);
    // Reversing the order changes the report, so the order the kept archives take is actually
    // tested.
    EXPECT_NE(both.out, RunWith({"--csv", "--historique", plain, example}).out);
    // No archive kept: the reason, and nothing read.
    kept.Paths = [](std::ostream &) {
        return std::variant<std::vector<std::string>, std::string>(std::string("aucune archive"));
    };
    const RunResult missing = run({"--historique-garde"}, kept);
    EXPECT_EQ(missing.exitCode, ExitFailure);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "carlune-check: aucune archive\n");
}

} // namespace
