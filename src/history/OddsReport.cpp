/*
 * Counts, for every period of game rules, how often the built-in grids and the same number of
 * random grids win each rank, and writes the results as French text or as CSV tables.
 * CountEveryPeriodOdds counts the periods in parallel, newest first. WriteOddsReport then gives
 * each period a heading, a rank table, a table of draws by winning grids and a summary. Given a
 * history, it ends with a luck section comparing what was expected with what happened. Each table
 * cell keeps a value to sort by next to its text, and OddsRankTable builds the rank table alone.
 */
#include "history/OddsReport.h"

#include "core/BuiltInCombinations.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <sstream>

namespace CarluneHistory {

using namespace SoftwareUtils;

namespace {

// The built-in grids are read under the current star range, whatever period they are counted in.
TGameRules GridRules()
{
    TGameRules rules = EuroMillionsRules;
    rules.HighestStar = CurrentGamePeriod().HighestStar;
    return rules;
}

std::string WithComma(std::string text)
{
    // Replaces every point, such as the decimal point in snprintf's output, with a comma.
    for (char &c : text)
        if (c == '.')
            c = ',';
    return text;
}

// Text: a percentage with four significant digits, "0,002574 %". Csv: the
// chance itself, "0,0000257439", fifteen decimals.
std::string ChanceText(long double chance, TFormat format)
{
    char text[64];
    if (format == TFormat::Csv) {
        // Fixed fifteen decimals: a chance of 2.5e-5 gives 0.000025000000000, then its comma.
        std::snprintf(text, sizeof text, "%.15Lf", chance);
        return WithComma(text);
    }
    const long double percent = chance * 100;
    // log10 of zero has no finite value, so zero is written apart.
    if (percent == 0)
        return "0 %";
    // Decimals keep four significant digits, clamped to 0..14. 0.002574 % has magnitude -3, so 3 -
    // (-3) = 6 decimals; 25 % has magnitude 1, so 2 decimals and 25,00 %.
    const int magnitude = static_cast<int>(std::floor(std::log10(percent)));
    const int decimals = std::clamp(3 - magnitude, 0, 14);
    std::snprintf(text, sizeof text, "%.*Lf %%", decimals, percent);
    return WithComma(text);
}

// "1 sur 3 884", what people say of a lottery's odds; "-" for no chance.
std::string OneInText(long double chance)
{
    if (chance <= 0)
        return "-";
    const long double draws = 1 / chance;
    // Below ten the odds keep one decimal, a chance of 0.25 giving 1 sur 4,0; above, they are
    // rounded to a whole grouped count such as 1 sur 3 884.
    if (draws < 10) {
        char text[32];
        std::snprintf(text, sizeof text, "1 sur %.1Lf", draws);
        return WithComma(text);
    }
    return "1 sur " + CountText(static_cast<std::uint64_t>(std::llround(draws)));
}

// "5 + 2"; the CSV gives the numbers and the stars a cell each.
std::string FoundText(const TFound &found)
{
    return std::to_string(found.NumbersFound) + " + " + std::to_string(found.StarsFound);
}

std::string Figure(std::uint64_t count, TFormat format)
{
    // CSV figures stay ungrouped so scripts read them as plain integers.
    return format == TFormat::Csv ? std::to_string(count) : CountText(count);
}

std::string Cents(long double cents, TFormat format)
{
    // Rounded to the nearest cent, then written as any amount is.
    return AmountText(static_cast<std::int64_t>(std::llround(cents)), format);
}

// "12,34", two decimals, or three digits that count below one, "0,000169";
// Text groups the units as counts are: "35 120,50".
std::string DecimalText(long double value, TFormat format)
{
    const long double size = std::fabs(value);
    // Below one, three significant digits. 0.000169 has floor(log10) = -4, so 2 + 4 = 6 decimals;
    // 0.5 gets 3, and 2 is the least.
    if (size > 0 && size < 1) {
        const int decimals = std::clamp(2 - static_cast<int>(std::floor(std::log10(size))), 2, 12);
        char text[32];
        std::snprintf(text, sizeof text, "%.*Lf", decimals, value);
        return WithComma(text);
    }
    // Otherwise the value goes through rounded hundredths so the units can be grouped. 35120.5
    // gives 3512050, then 35 120 and ,50, so 35 120,50; -2.1 gives -210 and -2,10.
    const auto hundredths = static_cast<std::int64_t>(std::llround(value * 100));
    const auto whole = static_cast<std::uint64_t>(hundredths < 0 ? -hundredths : hundredths);
    char decimals[8];
    std::snprintf(decimals, sizeof decimals, ",%02u", static_cast<unsigned>(whole % 100));
    return (hundredths < 0 ? "-" : "") + Figure(whole / 100, format) + decimals;
}

// How many spreads from the expectation: "+0,53", "-2,10"; "-" when chance
// moves nothing.
std::string DeviationText(std::optional<long double> deviation, TFormat format)
{
    if (!deviation)
        return format == TFormat::Csv ? "" : "-";
    const std::string text = DecimalText(*deviation, format);
    // Zero and above get an explicit plus sign; DecimalText already writes the minus.
    return *deviation >= 0 ? "+" + text : text;
}

// The cells of the luck tables, each with the fact it writes.
TCell RulesCell(std::size_t place)
{
    const std::chrono::sys_days from = GamePeriods()[place].From;
    // Sorts by the day number of the period's start and shows it as a date.
    return {TCellKind::Date, from.time_since_epoch().count(), true, false, 0, {}, {},
            DateText(from)};
}

TCell CountCell(std::uint64_t count, TFormat format)
{
    return TCell::Number(static_cast<std::int64_t>(count), Figure(count, format));
}

TCell CentsCell(long double cents, TFormat format)
{
    return TCell::Amount(static_cast<std::int64_t>(std::llround(cents)), format);
}

TCell RankCell(std::size_t rank)
{
    return {TCellKind::Rank,     static_cast<std::int64_t>(rank), true, false, 0, {}, {},
            std::to_string(rank)};
}

TCell DeviationCell(std::optional<long double> deviation, TFormat format)
{
    return TCell::Decimal(deviation, DeviationText(deviation, format));
}

// Text: "3,20 à 21,40", sorted by its low end. Csv: the spread and the two
// ends, three cells.
void AddBand(std::vector<TCell> &row, const TExpected &expected, TFormat format, bool cents)
{
    // Amounts are rounded to cents; other figures are written as DecimalText writes them.
    const auto cell = [&](long double value) {
        return TCell::Decimal(value, cents ? Cents(value, format) : DecimalText(value, format));
    };
    if (format == TFormat::Csv) {
        row.insert(row.end(), {cell(expected.Spread), cell(expected.Low()), cell(expected.High())});
        return;
    }
    const std::string low =
        cents ? Cents(expected.Low(), format) : DecimalText(expected.Low(), format);
    const std::string high =
        cents ? Cents(expected.High(), format) : DecimalText(expected.High(), format);
    row.push_back(TCell::Decimal(expected.Low(), low + " à " + high));
}

// A chance: its text, and the chance to sort by.
TCell ChanceCell(long double chance, TFormat format)
{
    return TCell::Decimal(chance, ChanceText(chance, format));
}

// Csv: what a rank asks for as the numbers and the stars, a cell each under
// their two headers.
void AddFound(std::vector<TCell> &row, const TFound &found, TFormat format)
{
    if (format == TFormat::Csv) {
        row.push_back(
            TCell::Number(std::int64_t{found.NumbersFound}, std::to_string(found.NumbersFound)));
        row.push_back(
            TCell::Number(std::int64_t{found.StarsFound}, std::to_string(found.StarsFound)));
        return;
    }
    row.push_back({TCellKind::Found, 0, true, false, 0, found, {}, FoundText(found)});
}

// "-": no amount to give, sorted after the others.
TCell NoAmount() { return {TCellKind::Amount, 0, false, false, 0, {}, {}, "-"}; }

// Writes one period at a time to FOut. FPicked, the number of grids, is also the number of random
// grids compared, and FHistory may be null.
class TOddsReport {
  public:
    TOddsReport(std::ostream &out, TFormat format, std::size_t gridCount,
                const TOddsHistory *history)
        : FOut(out), FFormat(format), FPicked(gridCount), FHistory(history)
    {
    }

    // Payouts are looked up only with a history; without one, the money columns and average gains
    // are left out.
    void Write(const TPeriodOdds &odds)
    {
        const TRankPayouts *payouts =
            FHistory ? &FHistory->Payouts.ByPeriod()[odds.Place] : nullptr;
        WriteHeading(odds);
        WriteRanks(odds, payouts);
        FOut << '\n';
        WriteWinners(odds);
        FOut << '\n';
        WriteSummary(odds, payouts);
    }

    // The draws counted against what was to be expected of them.
    void WriteLuck(std::span<const TPeriodOdds> periods);

  private:
    bool Csv() const { return FFormat == TFormat::Csv; }

    // The share of all possible draws, since Grids.Draws counts each of them.
    long double OfDraws(std::uint64_t draws, const TPeriodOdds &odds) const
    {
        return static_cast<long double>(draws) / static_cast<long double>(odds.Grids.Draws);
    }

    // The chance that none of the random grids is among `marked`.
    long double RandomNone(const TPeriodOdds &odds, std::uint64_t marked) const
    {
        return ChanceOfMarked(odds.Random.Grids, marked, FPicked, 0);
    }

    // Text writes two lines of prose; CSV writes a one-row table with its own header.
    void WriteHeading(const TPeriodOdds &odds)
    {
        const std::string from = DateText(odds.Period().From);
        const std::string to = odds.Today ? "aujourd'hui" : DateText(odds.Last);
        // Shown only in text: sets of five numbers times pairs of stars, so with 12 stars
        // Binomial(12, 2) = 66 pairs.
        const std::uint64_t numberSets = Binomial(EuroMillionsRules.HighestNumber, 5);
        const std::uint64_t starSets = Binomial(odds.Period().HighestStar, 2);
        if (Csv()) {
            TTable heading({"debut", "fin", "etoiles", "rangs", "tirages_possibles"});
            // The end date stays empty for the current period, whose end is today.
            heading.AddRow({from, odds.Today ? "" : to, std::to_string(odds.Period().HighestStar),
                            std::to_string(odds.Period().Ranks.size()),
                            std::to_string(odds.Grids.Draws)});
            heading.Write(FOut, FFormat);
            FOut << '\n';
            return;
        }
        FOut << "Règles du " << from << (odds.Today ? " à " : " au ") << to
             << " : 5 numéros de 1 à 50, 2 étoiles de 1 à " << int(odds.Period().HighestStar)
             << ", " << odds.Period().Ranks.size() << " rangs\n"
             << "Tirages possibles : " << CountText(odds.Grids.Draws) << " ("
             << CountText(numberSets) << " ensembles de cinq numéros × " << starSets
             << " paires d'étoiles), tous comptés\n\n";
    }

    void WriteRanks(const TPeriodOdds &odds, const TRankPayouts *payouts)
    {
        RankTable(odds, payouts).Write(FOut, FFormat);
    }

  public:
    TTable RankTable(const TPeriodOdds &odds, const TRankPayouts *payouts) const
    {
        const bool money = payouts != nullptr;
        // Both headers have nine columns: CSV splits Trouvés into numbers and stars and drops the
        // Soit column. Three money columns follow only with payouts.
        std::vector<std::string> header =
            Csv() ? std::vector<std::string>{"rang",
                                             "numeros",
                                             "etoiles",
                                             "tirages_une_grille",
                                             "chance_une_grille",
                                             "tirages_meilleur_rang",
                                             "chance_meilleur_rang",
                                             "hasard_une_grille",
                                             "hasard_meilleur_rang"}
                  : std::vector<std::string>{"Rang",   "Trouvés",      "Une grille gagne",
                                             "Chance", "Soit",         "Meilleur rang",
                                             "Chance", "Hasard : une", "Hasard : meilleur"};
        if (money) {
            if (Csv())
                header.insert(header.end(), {"rapport_moyen", "tirages_payes", "gain_moyen"});
            else
                header.insert(header.end(), {"Rapport moyen", "Tirages payés", "Gain moyen"});
        }
        TTable table(std::move(header));
        std::uint64_t better = 0; // random grids winning a better rank
        // Ranks run from the best, so better holds the random grids of every rank above r when r
        // is reached.
        for (std::size_t r = 0; r < odds.Period().Ranks.size(); ++r) {
            const std::uint64_t withRank = odds.Grids.DrawsWithRank[r];
            const std::uint64_t withBest = odds.Grids.DrawsWithBest[r];
            const std::uint64_t marked = odds.Random.GridsWithRank[r];
            // The chance that at least one random grid wins rank r.
            const long double randomOne = 1 - RandomNone(odds, marked);
            // None among the better ranks, minus none among the better ranks and rank r: the
            // chance that rank r is the best the random grids reach.
            const long double randomBest =
                RandomNone(odds, better) - RandomNone(odds, better + marked);
            better += marked;
            std::vector<TCell> row = {RankCell(r + 1)};
            AddFound(row, odds.Period().Ranks[r], FFormat);
            const long double one = OfDraws(withRank, odds);
            row.insert(row.end(), {CountCell(withRank, FFormat), ChanceCell(one, FFormat)});
            // Text adds the Soit cell, 1 sur N, which sorts by N and has no value when the rank
            // never wins.
            if (!Csv())
                row.push_back(TCell::Decimal(one > 0 ? std::optional(1 / one) : std::nullopt,
                                             OneInText(one)));
            row.insert(row.end(),
                       {CountCell(withBest, FFormat), ChanceCell(OfDraws(withBest, odds), FFormat),
                        ChanceCell(randomOne, FFormat), ChanceCell(randomBest, FFormat)});
            if (money) {
                const std::optional<long double> average = payouts->AverageCents(r + 1);
                row.push_back(average ? CentsCell(*average, FFormat) : NoAmount());
                row.push_back(CountCell(payouts->Paid[r], FFormat));
                // The average payout times the grids' wins of this rank per draw, which is the
                // rank's part of the average gain.
                row.push_back(
                    average ? CentsCell(*average * OfDraws(odds.Grids.WinsByRank[r], odds), FFormat)
                            : NoAmount());
            }
            table.AddCells(std::move(row));
        }
        return table;
    }

  private:
    // A row for each count of winning grids at a draw, from none up; a row is always kept when
    // some draw had that many winners.
    void WriteWinners(const TPeriodOdds &odds)
    {
        const std::uint64_t marked = odds.Random.GridsWinning();
        TTable table(
            Csv() ? std::vector<std::string>{"grilles_gagnantes", "tirages", "chance", "hasard"}
                  : std::vector<std::string>{"Grilles gagnantes", "Tirages", "Chance", "Hasard"});
        const std::vector<std::uint64_t> &byWinners = odds.Grids.DrawsByWinners;
        for (std::size_t w = 0; w < byWinners.size(); ++w) {
            // The chance that exactly w of the FPicked random grids are winners.
            const long double random = ChanceOfMarked(odds.Random.Grids, marked, FPicked, w);
            // Past the most grids that ever win together, only the rows that
            // random grids may still reach.
            if (byWinners[w] == 0 && random < 1e-10L)
                continue;
            // The share of all draws with exactly w winning grids, then the random chance of the
            // same.
            table.AddRow({std::to_string(w), Figure(byWinners[w], FFormat),
                          ChanceText(OfDraws(byWinners[w], odds), FFormat),
                          ChanceText(random, FFormat)});
        }
        table.Write(FOut, FFormat);
    }

    // What the grids win on average at a draw, from the payouts; nothing
    // when a rank they can win was never paid.
    std::optional<long double> Expected(const TPeriodOdds &odds, const TRankPayouts &payouts,
                                        bool random) const
    {
        long double cents = 0;
        for (std::size_t r = 0; r < odds.Period().Ranks.size(); ++r) {
            // Wins of rank r per draw. For random grids it is FPicked times the share of all grids
            // at that rank; for the built-in grids, their counted wins over all draws.
            const long double wins = random ? static_cast<long double>(FPicked) *
                                                  odds.Random.GridsWithRank[r] /
                                                  static_cast<long double>(odds.Random.Grids)
                                            : OfDraws(odds.Grids.WinsByRank[r], odds);
            // A rank never won adds nothing and needs no payout.
            if (wins == 0)
                continue;
            const std::optional<long double> average = payouts.AverageCents(r + 1);
            if (!average)
                return std::nullopt;
            cents += wins * *average;
        }
        return cents;
    }

    // The chance of winning nothing, for the grids and for as many random ones, and the stake.
    // With payouts it adds the average gain per draw and its share of the stake.
    void WriteSummary(const TPeriodOdds &odds, const TRankPayouts *payouts)
    {
        const long double nothing = OfDraws(odds.Grids.DrawsWithNothing(), odds);
        const long double randomNothing = RandomNone(odds, odds.Random.GridsWinning());
        std::optional<long double> expected, randomExpected;
        if (payouts) {
            expected = Expected(odds, *payouts, false);
            randomExpected = Expected(odds, *payouts, true);
        }
        const auto share = [&](long double cents) {
            // The gain as a share of the stake: 125 cents of 500 gives 0.25, written 25,00 %.
            return ChanceText(cents / static_cast<long double>(odds.StakeCents), FFormat);
        };
        if (Csv()) {
            std::vector<std::string> header = {"rien_gagne", "chance_rien", "hasard_rien", "mise"};
            std::vector<std::string> row = {
                std::to_string(odds.Grids.DrawsWithNothing()), ChanceText(nothing, FFormat),
                ChanceText(randomNothing, FFormat), AmountText(odds.StakeCents, FFormat)};
            if (payouts) {
                header.insert(header.end(), {"gain_moyen", "retour", "hasard_gain_moyen",
                                             "hasard_retour", "tirages_lus"});
                // Unknown expected gains leave empty cells so the columns keep their places.
                row.insert(row.end(), {expected ? Cents(*expected, FFormat) : "",
                                       expected ? share(*expected) : "",
                                       randomExpected ? Cents(*randomExpected, FFormat) : "",
                                       randomExpected ? share(*randomExpected) : "",
                                       std::to_string(payouts->Draws)});
            }
            TTable summary(std::move(header));
            summary.AddRow(std::move(row));
            summary.Write(FOut, FFormat);
            return;
        }
        FOut << "Rien gagné : " << Counted(odds.Grids.DrawsWithNothing(), "tirage", "tirages")
             << " sur " << CountText(odds.Grids.Draws) << " (" << ChanceText(nothing, FFormat)
             << ") ; " << FPicked
             << " grilles différentes au hasard : " << ChanceText(randomNothing, FFormat) << '\n'
             << "Mise des " << FPicked << " grilles : " << AmountText(odds.StakeCents, FFormat)
             << " par tirage\n";
        // Without a history only a hint is written; a history with no draw of these rules gives
        // nothing to average.
        if (!payouts) {
            FOut << "Gain moyen : donnez un historique (--historique) pour les rapports moyens "
                    "des rangs\n";
            return;
        }
        if (payouts->Draws == 0) {
            FOut << "Gain moyen : aucun tirage de ces règles dans l'historique\n";
            return;
        }
        FOut << "Rapports moyens de " << Counted(payouts->Draws, "tirage lu", "tirages lus")
             << " de ces règles\n";
        if (expected)
            FOut << "Gain moyen par tirage : " << Cents(*expected, FFormat) << ", "
                 << share(*expected) << " de la mise\n";
        else
            FOut << "Gain moyen par tirage : inconnu, un rang que les grilles gagnent n'a "
                    "aucun rapport lu\n";
        if (randomExpected)
            FOut << FPicked
                 << " grilles différentes au hasard : " << Cents(*randomExpected, FFormat) << ", "
                 << share(*randomExpected) << " de la mise\n";
        FOut << "Le gain moyen est le même pour toutes grilles différentes qui jouent des "
                "numéros et étoiles du jeu : ce que le système change, c'est la dispersion des "
                "gains, la garantie et la chance de ne rien gagner.\n";
    }

    std::ostream &FOut;
    TFormat FFormat;
    std::uint64_t FPicked;
    const TOddsHistory *FHistory;
};

} // namespace

// The rules the odds were counted under, found by their place in GamePeriods().
const TGamePeriod &TPeriodOdds::Period() const { return GamePeriods()[Place]; }

std::vector<TOddsGrid> OddsGrids()
{
    const TGameRules rules = GridRules();
    std::vector<TOddsGrid> grids;
    for (const TCombination &grid : BuiltInGrids())
        grids.push_back(OddsGridOf(grid, rules));
    return grids;
}

TPeriodOdds CountPeriodOdds(std::size_t place, std::span<const TOddsGrid> grids,
                            std::chrono::sys_days today, std::optional<std::int64_t> gridPriceCents)
{
    const std::span<const TGamePeriod> periods = GamePeriods();
    // The last period is the current one and ends today; each other period ends the day before the
    // next one begins.
    const bool isToday = place + 1 == periods.size();
    const std::chrono::sys_days last =
        isToday ? today : periods[place + 1].From - std::chrono::days(1);
    const TOddsGame game = OddsGameOf(periods[place], GridRules());
    // The stake is the price of one grid, given or taken as the price on the period's last day,
    // times the grid count: 2 grids at 250 cents stake 500.
    return {place,
            last,
            isToday,
            CountOdds(game, grids),
            CountRandomOdds(game),
            static_cast<std::int64_t>(grids.size()) *
                gridPriceCents.value_or(GridPriceCents(last))};
}

// today and the price reach every thread by value; only the grids are shared, as a const span.
std::vector<TPeriodOdds> CountEveryPeriodOdds(std::chrono::sys_days today,
                                              std::optional<std::int64_t> gridPriceCents)
{
    const std::vector<TOddsGrid> grids = OddsGrids();
    // A period a thread: together they take as long as today's alone.
    std::vector<std::future<TPeriodOdds>> counts;
    // Counts backwards so the current period comes first. Each period runs in its own thread, and
    // grids outlives them because every future is waited on before returning.
    for (std::size_t place = GamePeriods().size(); place-- > 0;)
        counts.push_back(std::async(std::launch::async, [&grids, place, today, gridPriceCents] {
            return CountPeriodOdds(place, grids, today, gridPriceCents);
        }));
    std::vector<TPeriodOdds> odds;
    // get waits for each count in launch order and passes on any exception it threw.
    for (std::future<TPeriodOdds> &count : counts)
        odds.push_back(count.get());
    return odds;
}

// Pairs each period's odds with the draws and payouts the history counted for it.
std::vector<TPeriodLuck> LuckOf(std::span<const TPeriodOdds> periods, const TOddsHistory &history)
{
    std::vector<TPeriodLuck> luck;
    for (const TPeriodOdds &odds : periods) {
        const TCountedPeriod &counted = history.Counted.ByPeriod()[odds.Place];
        // Periods with no counted draw are left out, so the result may be shorter than periods, or
        // empty.
        if (counted.Draws != 0)
            luck.push_back(PeriodLuck(odds.Place, odds.Grids,
                                      history.Payouts.ByPeriod()[odds.Place], counted));
    }
    return luck;
}

TTable LuckRankTable(const std::vector<TPeriodLuck> &luck, TFormat format)
{
    const bool csv = format == TFormat::Csv;
    TTable table(csv ? std::vector<std::string>{"regles", "rang", "numeros", "etoiles",
                                                "gagnants_attendus", "ecart_type",
                                                "fourchette_basse", "fourchette_haute",
                                                "gagnants_comptes", "ecart"}
                     : std::vector<std::string>{"Règles du", "Rang", "Trouvés", "Gagnants attendus",
                                                "Fourchette", "Gagnants comptés", "Écart"});
    for (const TPeriodLuck &period : luck) {
        const TGamePeriod &rules = GamePeriods()[period.Place];
        // One row per period and rank; the deviation compares the counted winners with their
        // expected mean.
        for (std::size_t r = 0; r < period.Ranks.size(); ++r) {
            const TRankLuck &rank = period.Ranks[r];
            std::vector<TCell> row = {RulesCell(period.Place), RankCell(r + 1)};
            AddFound(row, rules.Ranks[r], format);
            row.push_back(TCell::Decimal(rank.Wins.Mean, DecimalText(rank.Wins.Mean, format)));
            AddBand(row, rank.Wins, format, false);
            row.push_back(CountCell(rank.Happened, format));
            row.push_back(DeviationCell(
                rank.Wins.Deviation(static_cast<long double>(rank.Happened)), format));
            table.AddCells(std::move(row));
        }
    }
    return table;
}

// One row per period with the stake, the expected and actual winnings and the deviation, then a
// total row.
TTable LuckMoneyTable(const std::vector<TPeriodLuck> &luck, TFormat format)
{
    const bool csv = format == TFormat::Csv;
    TTable table(csv ? std::vector<std::string>{"regles", "tirages_comptes", "mise", "gain_attendu",
                                                "ecart_type", "fourchette_basse",
                                                "fourchette_haute", "gains_advenus", "ecart"}
                     : std::vector<std::string>{"Règles du", "Tirages comptés", "Mise",
                                                "Gain attendu", "Fourchette", "Gains advenus",
                                                "Écart"});
    // Builds one money row for a period or the total. Without an expected gain, the mean and band
    // cells stay blank, three band cells in CSV and one in text, so the columns keep their places.
    const auto add = [&](TCell name, unsigned draws, std::int64_t stake,
                         const std::optional<TExpected> &expected,
                         const std::optional<std::int64_t> &happened) {
        std::vector<TCell> row = {std::move(name), CountCell(draws, format),
                                  TCell::Amount(stake, format)};
        if (expected) {
            row.push_back(CentsCell(expected->Mean, format));
            AddBand(row, *expected, format, true);
        } else {
            row.push_back(TCell::Amount(std::nullopt, format));
            row.insert(row.end(), csv ? 3 : 1, TCell::Decimal(std::nullopt, csv ? "" : "-"));
        }
        row.push_back(TCell::Amount(happened, format));
        row.push_back(DeviationCell(expected && happened
                                        ? expected->Deviation(static_cast<long double>(*happened))
                                        : std::nullopt,
                                    format));
        table.AddCells(std::move(row));
    };
    for (const TPeriodLuck &period : luck)
        add(RulesCell(period.Place), period.Draws, period.Stake, period.Winnings, period.Happened);
    if (luck.size() > 1) {
        const TLuckTotal total = TotalLuck(luck);
        add(TCell::Of(csv ? "total" : "Total"), total.Draws, total.Stake, total.Winnings,
            total.Happened);
    }
    return table;
}

TTable OddsRankTable(const TPeriodOdds &odds, std::size_t gridCount, const TRankPayouts *payouts,
                     TFormat format)
{
    // RankTable writes nothing to the stream, so a throwaway one serves; no history is needed
    // because the payouts are passed in.
    std::ostringstream unused;
    return TOddsReport(unused, format, gridCount, nullptr).RankTable(odds, payouts);
}

std::string_view LuckNote()
{
    return "Fourchette : l'attendu à deux écarts types près, où le hasard garde le plus souvent "
           "ce qui advient ; l'écart dit à combien d'écarts types de l'attendu est ce qui est "
           "advenu. Les gros rapports des premiers rangs rendent les gains très dissymétriques : "
           "leur fourchette n'est qu'un repère.";
}

// Called only when the report has a history, since FHistory is dereferenced without a check.
void TOddsReport::WriteLuck(std::span<const TPeriodOdds> periods)
{
    const std::vector<TPeriodLuck> luck = LuckOf(periods, *FHistory);
    unsigned draws = 0;
    for (const TPeriodLuck &period : luck)
        draws += period.Draws;
    if (!Csv())
        FOut << "Attendu et advenu : " << Counted(draws, "tirage compté", "tirages comptés")
             << " de l'historique\n\n";
    // In CSV an empty luck section writes nothing at all.
    if (luck.empty()) {
        if (!Csv())
            FOut << "Aucun tirage compté : rien à comparer\n";
        return;
    }
    LuckRankTable(luck, FFormat).Write(FOut, FFormat);
    FOut << '\n';
    LuckMoneyTable(luck, FFormat).Write(FOut, FFormat);
    // The note on bands and deviations is prose, so CSV leaves it out.
    if (Csv())
        return;
    FOut << LuckNote() << '\n';
}

void WriteOddsReport(std::ostream &out, TFormat format, std::span<const TPeriodOdds> periods,
                     std::size_t gridCount, const TOddsHistory *history)
{
    // One report serves all periods, each after a blank line; the luck section follows only with a
    // history.
    TOddsReport report(out, format, gridCount, history);
    for (std::size_t i = 0; i < periods.size(); ++i) {
        if (i != 0)
            out << '\n';
        report.Write(periods[i]);
    }
    if (history) {
        out << '\n';
        report.WriteLuck(periods);
    }
}

} // namespace CarluneHistory
