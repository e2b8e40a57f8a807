// Money of histories of every span, from one month to thirty-five years, and
// of extreme amounts, for the chart's tests.
#pragma once

#include "history/ChartSeries.h"
#include "history/HistorySummary.h"

#include <cstdint>
#include <string>
#include <vector>

namespace HistoryTest {

struct ChartMonth {
    int Year, Month; // Month: 1 to 12
    unsigned Draws;
    std::int64_t Stake, Winnings; // cents: the payouts known
    unsigned UnknownWinnings = 0; // of the draws, those won without a payout
};

// `count` months in a row from `year`/`month`, each with the same figures.
inline std::vector<ChartMonth> MonthsInARow(int year, int month, int count, unsigned draws,
                                            std::int64_t stake, std::int64_t winnings)
{
    std::vector<ChartMonth> months;
    for (int i = 0; i < count; ++i) {
        const int index = year * 12 + month - 1 + i;
        months.push_back({index / 12, index % 12 + 1, draws, stake, winnings});
    }
    return months;
}

struct ChartCase {
    std::string Name;
    std::vector<ChartMonth> Months;
    unsigned UndatedDraws = 0;
    // What the picture must say: under the title, in <title> and <desc>.
    std::string Period, Title, Description;
    // The texts along the time axis, in order: month or year names, each
    // January's year under month names.
    std::vector<std::string> TimeLabels;
    std::vector<std::string> AmountLabels; // empty: not checked
    std::vector<std::string> Legend;
    bool WinningsLine = true; // the winnings drawn beside the stake
    bool UnknownMark = false; // the month the winnings become unknown marked
};

inline void FillMoney(const ChartCase &c, CarluneHistory::THistoryMoney &money)
{
    for (const ChartMonth &m : c.Months) {
        CarluneHistory::TMoney &figures = money.ByMonth[m.Year * 12 + m.Month - 1];
        figures.Draws += m.Draws;
        figures.Stake += m.Stake;
        figures.Winnings += m.Winnings;
        figures.UnknownWinnings += m.UnknownWinnings;
        money.Total.Draws += m.Draws;
        money.Total.Stake += m.Stake;
        money.Total.Winnings += m.Winnings;
        money.Total.UnknownWinnings += m.UnknownWinnings;
    }
    money.Total.Draws += c.UndatedDraws;
}

// The chart's series of the money of `months` alone.
inline CarluneHistory::TChartSeries SeriesOf(const std::vector<ChartMonth> &months)
{
    ChartCase chart;
    chart.Months = months;
    CarluneHistory::THistoryMoney money;
    FillMoney(chart, money);
    return CarluneHistory::MonthlySeries(money);
}

inline const std::string ChartTitle = "Les 36 grilles : mise et gains cumulés par mois";

inline std::vector<std::string> YearsFrom(int first, int last, int step)
{
    std::vector<std::string> years;
    for (int year = first; year <= last; year += step)
        years.push_back(std::to_string(year));
    return years;
}

inline std::vector<ChartCase> ChartCases()
{
    std::vector<ChartCase> cases;
    // A single draw: its month and the next are named, and its year.
    cases.push_back(
        {"one-month",
         {{2026, 5, 1, 9000, 430}},
         0,
         "En mai 2026 : 1 tirage",
         ChartTitle + ", en mai 2026",
         "En mai 2026, sur 1 tirage, les 36 grilles ont coûté 90,00 € et gagné "
         "4,30 € : une perte nette de 85,70 €.",
         {"mai", "2026", "juin"},
         {"0 €", "20 €", "40 €", "60 €", "80 €", "100 €"},
         {"Mise cumulée : 90,00 €", "Gains cumulés : 4,30 €", "Résultat net : -85,70 €"}});
    // Fourteen months: every other month, on odd months of the calendar.
    cases.push_back({"fourteen-months",
                     MonthsInARow(2024, 11, 14, 9, 81000, 12000),
                     0,
                     "De novembre 2024 à décembre 2025 : 126 tirages",
                     ChartTitle + ", de novembre 2024 à décembre 2025",
                     "De novembre 2024 à décembre 2025, sur 126 tirages, les 36 grilles ont "
                     "coûté 11 340,00 € et gagné 1 680,00 € : une perte nette de 9 660,00 €.",
                     {"nov.", "2024", "janv.", "2025", "mars", "mai", "juil.", "sept.", "nov.",
                      "janv.", "2026"},
                     {},
                     {"Mise cumulée : 11 340,00 €", "Gains cumulés : 1 680,00 €",
                      "Résultat net : -9 660,00 €"}});
    // Six years begun in February: each January, and the first year at its
    // start; winnings above the stake.
    {
        ChartCase c{"six-years",
                    MonthsInARow(2020, 2, 76, 8, 72000, 90000),
                    0,
                    "De février 2020 à mai 2026 : 608 tirages",
                    ChartTitle + ", de février 2020 à mai 2026",
                    "De février 2020 à mai 2026, sur 608 tirages, les 36 grilles ont coûté "
                    "54 720,00 € et gagné 68 400,00 € : un gain net de 13 680,00 €.",
                    YearsFrom(2021, 2026, 1),
                    {"0 €", "20 000 €", "40 000 €", "60 000 €", "80 000 €"},
                    {"Mise cumulée : 54 720,00 €", "Gains cumulés : 68 400,00 €",
                     "Résultat net : 13 680,00 €"}};
        c.TimeLabels.push_back("2020");
        cases.push_back(c);
    }
    // Twenty years: every other year, the even ones.
    cases.push_back(
        {"twenty-years",
         MonthsInARow(2006, 1, 240, 9, 81000, 81000),
         0,
         "De janvier 2006 à décembre 2025 : 2160 tirages",
         ChartTitle + ", de janvier 2006 à décembre 2025",
         "De janvier 2006 à décembre 2025, sur 2160 tirages, les 36 grilles ont "
         "coûté 194 400,00 € et gagné 194 400,00 € : un résultat net nul.",
         YearsFrom(2006, 2026, 2),
         {},
         {"Mise cumulée : 194 400,00 €", "Gains cumulés : 194 400,00 €", "Résultat net : 0,00 €"}});
    // Thirty-five years: round years, every five.
    cases.push_back({"thirty-five-years",
                     MonthsInARow(1991, 3, 420, 9, 81000, 10000),
                     0,
                     "De mars 1991 à février 2026 : 3780 tirages",
                     ChartTitle + ", de mars 1991 à février 2026",
                     "De mars 1991 à février 2026, sur 3780 tirages, les 36 grilles ont coûté "
                     "340 200,00 € et gagné 42 000,00 € : une perte nette de 298 200,00 €.",
                     YearsFrom(1995, 2025, 5),
                     {},
                     {"Mise cumulée : 340 200,00 €", "Gains cumulés : 42 000,00 €",
                      "Résultat net : -298 200,00 €"}});
    // Stakes near the largest amount held: the axis is not rounded past it,
    // and the long labels widen the margin and wrap the legend.
    cases.push_back({"huge-stakes",
                     MonthsInARow(2026, 1, 3, 1, 3'000'000'000'000'000'000, 0),
                     0,
                     "De janvier 2026 à mars 2026 : 3 tirages",
                     ChartTitle + ", de janvier 2026 à mars 2026",
                     "De janvier 2026 à mars 2026, sur 3 tirages, les 36 grilles ont coûté "
                     "90 000 000 000 000 000,00 € et gagné 0,00 € : une perte nette de "
                     "90 000 000 000 000 000,00 €.",
                     {"janv.", "2026", "févr.", "mars", "avr."},
                     {"0 €", "20 000 000 000 000 000 €", "40 000 000 000 000 000 €",
                      "60 000 000 000 000 000 €", "80 000 000 000 000 000 €"},
                     {"Mise cumulée : 90 000 000 000 000 000,00 €", "Gains cumulés : 0,00 €",
                      "Résultat net : -90 000 000 000 000 000,00 €"}});
    // Undated draws are named apart, since the chart cannot place them.
    cases.push_back(
        {"some-undated",
         {{2026, 5, 2, 18000, 0}},
         3,
         "En mai 2026 : 2 tirages (3 tirages sans date hors du graphique)",
         ChartTitle + ", en mai 2026",
         "En mai 2026, sur 2 tirages, les 36 grilles ont coûté 180,00 € et gagné "
         "0,00 € : une perte nette de 180,00 €. Les 3 tirages sans date ne sont "
         "pas sur le graphique.",
         {"mai", "2026", "juin"},
         {},
         {"Mise cumulée : 180,00 €", "Gains cumulés : 0,00 €", "Résultat net : -180,00 €"}});
    // A rank won in March without its payout: no sum of the winnings is
    // told, though those of February and April are known; their line stops
    // where March begins, marked there.
    {
        ChartCase c{
            "one-unknown",
            {{2020, 2, 8, 72000, 5000}, {2020, 3, 9, 81000, 3000, 1}, {2020, 4, 8, 72000, 900}},
            0,
            "De février 2020 à avril 2020 : 25 tirages",
            ChartTitle + ", de février 2020 à avril 2020",
            "De février 2020 à avril 2020, sur 25 tirages, les 36 grilles ont coûté "
            "2 250,00 € ; gains inconnus : 1 tirage gagnant sans rapport des gains.",
            {"févr.", "2020", "mars", "avr.", "mai"},
            {"0 €", "500 €", "1 000 €", "1 500 €", "2 000 €", "2 500 €"},
            {"Mise cumulée : 2 250,00 €", "Gains cumulés : inconnus", "Résultat net : inconnu"}};
        c.UnknownMark = true;
        cases.push_back(c);
    }
    cases.push_back({"undated",
                     {},
                     1,
                     "Aucun tirage daté (1 tirage sans date hors du graphique)",
                     ChartTitle,
                     "Aucun tirage daté : le graphique est vide. Le tirage sans date n'est pas "
                     "sur le graphique.",
                     {},
                     {},
                     {"Mise cumulée : 0,00 €", "Gains cumulés : 0,00 €", "Résultat net : 0,00 €"}});
    return cases;
}

} // namespace HistoryTest
