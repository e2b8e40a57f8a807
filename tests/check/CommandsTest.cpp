#include "check/Commands.h"
#include "RunSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace CarluneCheck;

namespace {

using CheckTest::RunResult;
using CheckTest::RunWith;

TEST(Commands, CheckedDrawsWriteTheirRows)
{
    const std::string csv = "N°;Comb;Trouvé;Vérification;Rang;Listée\n"
                            "1;01-03-25-38-47 ¤01 ¤02;5 + 2;01-03-25-38-47 ¤01 ¤02;1;oui\n"
                            "2;01-21-32-38-50 ¤01 ¤03;2 + 1;01-38 ¤01;12;oui\n"
                            "3;01-10-38-43-45 ¤01 ¤04;2 + 1;01-38 ¤01;12;oui\n"
                            "18;21-25-43-45-47 ¤02 ¤10;2 + 1;25-47 ¤02;12;oui\n"
                            "34;10-25-32-47-50 ¤04 ¤11;2;25-47;13;oui\n";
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
    const RunResult run = RunWith({"01 03 25 38 47 01 12"});
    EXPECT_EQ(run.exitCode, ExitChecked);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.out.find("\n1   01-03-25-38-47 ¤01 ¤02  5 + 1   01-03-25-38-47 ¤01  2 ") !=
                std::string::npos)
        << run.out;
    EXPECT_TRUE(run.out.ends_with("\nAucune grille ne porte l'étoile 12 : les grilles ont été "
                                  "faites pour les étoiles 1 à 11.\n"))
        << run.out;
    EXPECT_EQ(RunWith({"01 03 25 38 47 01 11"}).out.find("étoile 12"), std::string::npos);
}

TEST(Commands, UnlistedPrizesAreMarkedInText)
{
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
        EXPECT_EQ(run.out, "");
    }
}

TEST(Commands, HistoryReportsEachDrawAndTheSummary)
{
    const RunResult run = RunWith({"--csv", "--history", CARLUNE_TEST_DATA "/history-example.txt"});
    EXPECT_EQ(run.exitCode, ExitChecked);
    EXPECT_EQ(run.err, "");
    // A plain text gives no payouts: what its winning draws won is unknown.
    EXPECT_TRUE(
        run.out.starts_with("Ligne;Date;Tirage;Meilleur rang;Grilles gagnantes;Gains;Étoile 12\n"
                            "2;;01-03-25-38-47 ¤01 ¤02;1;5;inconnu;non\n"
                            "3;27/09/2016;49-48-46-45-44 ¤10 ¤12;12;1;inconnu;oui\n"
                            "5;;02-04-06-08-13 ¤02 ¤03;11;3;inconnu;non\n"))
        << run.out;
    EXPECT_NE(run.out.find("\n\nRang;Trouvé;Tirages;Grilles gagnantes;Tirages étoile 12;"
                           "Grilles gagnantes étoile 12;Gains\n"
                           "1;5 + 2;1;1;0;0;0,00\n"),
              std::string::npos)
        << run.out;
}

TEST(Commands, GuaranteeWritesItsTableAndItsTime)
{
    const RunResult run = RunWith({"--guarantee", "--csv"});
    EXPECT_EQ(run.exitCode, ExitChecked);
    std::istringstream out(run.out);
    std::string line;
    std::getline(out, line);
    EXPECT_EQ(line, "Meilleur;Ensembles");
    std::uint64_t total = 0;
    for (int best = 0; best <= 5 && std::getline(out, line); ++best) {
        ASSERT_TRUE(line.starts_with(std::to_string(best) + ";")) << line;
        total += std::stoull(line.substr(2));
    }
    std::getline(out, line);
    EXPECT_EQ(line, "Total;" + std::to_string(total));
    EXPECT_EQ(total, 2118760u);
    std::getline(out, line);
    std::getline(out, line);
    EXPECT_EQ(line, "plus_petit_meilleur;duree_ms");
    std::getline(out, line);
    EXPECT_TRUE(line.starts_with("2;")) << line;
}

} // namespace
