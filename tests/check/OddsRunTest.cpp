#include "RunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

using CheckTest::RunResult;
using CheckTest::RunWith;

namespace {

// Four draws, worked by hand (tests/data/odds-payouts.csv): today's rules
// pay rank 1 once, 1 000 000 € (the other draw had no winner, 0), ranks 2
// to 12 at 10 € and 20 €, rank 13 at 10 € once (the other cell is empty);
// the 2011 to 2016 rules pay 8 € at each rank, the first rules 7 €.
const char *const Payouts = CARLUNE_TEST_DATA "/odds-payouts.csv";

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> Fields(const std::string &line)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ';');)
        fields.push_back(field);
    return fields;
}

} // namespace

TEST(OddsRun, WritesEachPeriodTodaysFirstAndNoMoneyWithoutHistory)
{
    const RunResult run = RunWith({"--chances"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    const std::size_t today = run.out.find("Règles du 27/09/2016 à aujourd'hui : 5 numéros de 1 à "
                                           "50, 2 étoiles de 1 à 12, 13 rangs\n");
    const std::size_t before = run.out.find("Règles du 10/05/2011 au 26/09/2016");
    const std::size_t first = run.out.find("Règles du 13/02/2004 au 09/05/2011 : 5 numéros de 1 "
                                           "à 50, 2 étoiles de 1 à 9, 12 rangs\n");
    ASSERT_NE(today, std::string::npos) << run.out;
    ASSERT_NE(before, std::string::npos) << run.out;
    ASSERT_NE(first, std::string::npos) << run.out;
    EXPECT_LT(today, before);
    EXPECT_LT(before, first);
    for (const char *part :
         {"Tirages possibles : 139 838 160 (2 118 760 ensembles de cinq numéros × 66 paires "
          "d'étoiles), tous comptés\n",
          // What the guarantee promises today: every draw wins rank 13 or better.
          "Rien gagné : 0 tirage sur 139 838 160 (0 %) ; 36 grilles différentes au hasard : ",
          "Mise des 36 grilles : 90,00 € par tirage\n",
          "Gain moyen : donnez un historique (--historique)",
          // The first rules could not draw stars 10 and 11 of eight grids.
          "Tirages possibles : 76 275 360", "Mise des 36 grilles : 72,00 € par tirage\n"})
        EXPECT_NE(run.out.find(part), std::string::npos) << part;
    EXPECT_EQ(run.out.find("Gain moyen par tirage"), std::string::npos);
}

TEST(OddsRun, TheHistorysAveragePayoutsGiveTheExpectedWinnings)
{
    const RunResult run = RunWith({"--chances", "--historique", Payouts});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    for (const char *part : {
             "Rapports moyens de 2 tirages lus de ces règles\n",
             "Gain moyen par tirage : 33,66 €, 37,40 % de la mise\n",
             "Gain moyen par tirage : 22,51 €, 25,01 % de la mise\n",
             "Rapports moyens de 1 tirage lu de ces règles\n",
             "Gain moyen par tirage : 9,42 €, 13,09 % de la mise\n",
             // Random grids hold only stars the first rules draw.
             "36 grilles différentes au hasard : 10,70 €, 14,86 % de la mise\n",
             "Le gain moyen est le même pour toutes grilles différentes",
         })
        EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
}

// The CSV's tables: every draw has one best rank or none, the draws by
// winners add up to every draw, and the rank's own figures are those worked
// by hand.
TEST(OddsRun, CsvTablesAddUpToEveryDraw)
{
    const RunResult run = RunWith({"--csv", "--chances", "--historique", Payouts});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_GE(lines.size(), 20u);
    EXPECT_EQ(lines[0], "debut;fin;etoiles;rangs;tirages_possibles");
    EXPECT_EQ(lines[1], "27/09/2016;;12;13;139838160");
    EXPECT_EQ(lines[3], "rang;numeros;etoiles;tirages_une_grille;chance_une_grille;"
                        "tirages_meilleur_rang;chance_meilleur_rang;hasard_une_grille;"
                        "hasard_meilleur_rang;rapport_moyen;tirages_payes;gain_moyen");
    std::uint64_t best = 0;
    std::size_t at = 4;
    for (; at < lines.size() && !lines[at].empty(); ++at) {
        const std::vector<std::string> fields = Fields(lines[at]);
        ASSERT_EQ(fields.size(), 12u) << lines[at];
        best += std::stoull(fields[5]);
    }
    EXPECT_EQ(at, 4u + 13u);
    // What rank 1 asks for, a cell each under "numeros" and "etoiles".
    EXPECT_EQ(Fields(lines[4])[1], "5");
    EXPECT_EQ(Fields(lines[4])[2], "2");
    EXPECT_EQ(Fields(lines[4])[3], "36");
    EXPECT_EQ(Fields(lines[4])[9], "1000000,00");
    EXPECT_EQ(Fields(lines[4])[10], "1");
    EXPECT_EQ(Fields(lines[16])[9], "10,00");
    EXPECT_EQ(Fields(lines[16])[11], "16,44");
    ++at;
    EXPECT_EQ(lines[at], "grilles_gagnantes;tirages;chance;hasard");
    std::uint64_t draws = 0, nothing = 0;
    for (++at; at < lines.size() && !lines[at].empty(); ++at) {
        const std::vector<std::string> fields = Fields(lines[at]);
        if (fields[0] == "0")
            nothing = std::stoull(fields[1]);
        draws += std::stoull(fields[1]);
    }
    EXPECT_EQ(draws, 139838160u);
    EXPECT_EQ(best + nothing, 139838160u);
    ++at;
    ASSERT_LT(at + 1, lines.size());
    EXPECT_EQ(lines[at], "rien_gagne;chance_rien;hasard_rien;mise;gain_moyen;retour;"
                         "hasard_gain_moyen;hasard_retour;tirages_lus");
    const std::vector<std::string> summary = Fields(lines[at + 1]);
    ASSERT_EQ(summary.size(), 9u);
    EXPECT_EQ(summary[0], "0");
    EXPECT_EQ(summary[3], "90,00");
    EXPECT_EQ(summary[4], "33,66");
    EXPECT_EQ(summary[8], "2");
}

TEST(OddsRun, SpreadsheetFormAndRefusedHistory)
{
    const RunResult sheet = RunWith({"--tableur", "--chances"});
    EXPECT_EQ(sheet.exitCode, 0);
    EXPECT_TRUE(sheet.out.starts_with("\xEF\xBB\xBF"
                                      "debut;fin;etoiles;rangs;tirages_possibles\r\n"));
    const RunResult refused =
        RunWith({"--chances", "--historique", CARLUNE_TEST_DATA "/no-such-file.csv"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_TRUE(refused.err.starts_with("carlune-check: impossible de lire ")) << refused.err;
}

// With a history, what happened against what was expected, after every
// period: the wins and winnings counted equal those of the history mode's
// table of ranks over the same file, every row as many fields as its
// header, and the text form says the same.
TEST(OddsRun, WhatHappenedAgainstWhatWasExpected)
{
    const char *const archive = CARLUNE_TEST_DATA "/euromillions_202002.csv";
    const RunResult ranks = RunWith({"--csv", "--historique", archive, "--tableau", "rangs"});
    ASSERT_EQ(ranks.exitCode, 0) << ranks.err;
    std::vector<std::string> rankWins; // per rank: the grids that won it, star 12 or not
    std::string total;
    for (const std::string &line : Lines(ranks.out)) {
        const std::vector<std::string> fields = Fields(line);
        if (fields.size() == 7 && fields[0] == "Total")
            total = fields[6];
        if (fields.size() == 7 && std::isdigit(static_cast<unsigned char>(fields[0][0])))
            rankWins.push_back(std::to_string(std::stoull(fields[3]) + std::stoull(fields[5])));
    }
    ASSERT_EQ(rankWins.size(), 13u);

    const RunResult run = RunWith({"--csv", "--chances", "--historique", archive});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    const auto header = std::find(lines.begin(), lines.end(),
                                  "regles;rang;numeros;etoiles;gagnants_attendus;ecart_type;"
                                  "fourchette_basse;fourchette_haute;gagnants_comptes;ecart");
    ASSERT_NE(header, lines.end()) << run.out;
    auto at = header + 1;
    for (std::size_t r = 0; r < 13; ++r, ++at) {
        ASSERT_NE(at, lines.end());
        const std::vector<std::string> fields = Fields(*at);
        ASSERT_EQ(fields.size(), 10u) << *at;
        EXPECT_EQ(fields[0], "27/09/2016");
        EXPECT_EQ(fields[1], std::to_string(r + 1));
        EXPECT_EQ(fields[8], rankWins[r]) << *at;
    }
    ASSERT_LT(at + 2, lines.end());
    EXPECT_EQ(*at, "");
    EXPECT_EQ(at[1], "regles;tirages_comptes;mise;gain_attendu;ecart_type;fourchette_basse;"
                     "fourchette_haute;gains_advenus;ecart");
    const std::vector<std::string> money = Fields(at[2]);
    ASSERT_EQ(money.size(), 9u) << at[2];
    EXPECT_EQ(money[1], "657");
    EXPECT_EQ(money[2], "59130,00"); // 657 draws at 90 €
    EXPECT_EQ(money[7], total);
    EXPECT_EQ(at + 3, lines.end()); // one period: no total row

    const RunResult text = RunWith({"--chances", "--historique", archive});
    for (const char *part : {"\nAttendu et advenu : 657 tirages comptés de l'historique\n\n",
                             "Règles du   Rang  Trouvés  Gagnants attendus  Fourchette",
                             "Fourchette : l'attendu à deux écarts types près"})
        EXPECT_NE(text.out.find(part), std::string::npos) << part;
}
