#include "check/OddsRun.h"

#include "check/Log.h"
#include "core/BuiltInCombinations.h"
#include "core/Odds.h"
#include "history/HistoryEngine.h"
#include "history/RankPayouts.h"
#include "history/Table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace CarluneCheck {

using namespace CarluneHistory;

using namespace SoftwareUtils;

namespace {

// The grids' rules: the window's, with the stars of today's game, so that
// every star of a grid is read.
TGameRules GridRules()
{
    TGameRules rules = EuroMillionsRules;
    rules.HighestStar = CurrentGamePeriod().HighestStar;
    return rules;
}

std::string WithComma(std::string text)
{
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
        std::snprintf(text, sizeof text, "%.15Lf", chance);
        return WithComma(text);
    }
    const long double percent = chance * 100;
    if (percent == 0)
        return "0 %";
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
    if (draws < 10) {
        char text[32];
        std::snprintf(text, sizeof text, "1 sur %.1Lf", draws);
        return WithComma(text);
    }
    return "1 sur " + CountText(static_cast<std::uint64_t>(std::llround(draws)));
}

std::string FoundText(const TFound &found, TFormat format)
{
    const std::string numbers = std::to_string(found.NumbersFound);
    const std::string stars = std::to_string(found.StarsFound);
    return format == TFormat::Csv ? numbers + ";" + stars : numbers + " + " + stars;
}

std::string Figure(std::uint64_t count, TFormat format)
{
    return format == TFormat::Csv ? std::to_string(count) : CountText(count);
}

std::string Cents(long double cents, TFormat format)
{
    return AmountText(static_cast<std::int64_t>(std::llround(cents)), format);
}

// One period: its rules, counted for the grids and for grids at random.
struct TPeriodOdds {
    const TGamePeriod &Period;
    std::chrono::sys_days Last; // its last day: today for today's period
    bool Today = false;
    TOddsTable Grids;
    TRandomOdds Random;
    std::int64_t StakeCents = 0; // the 36 grids at one draw
    const TRankPayouts *Payouts = nullptr;
};

class TOddsReport {
  public:
    TOddsReport(std::ostream &out, TFormat format, std::size_t gridCount)
        : FOut(out), FFormat(format), FPicked(gridCount)
    {
    }

    void Write(const TPeriodOdds &odds)
    {
        WriteHeading(odds);
        WriteRanks(odds);
        FOut << '\n';
        WriteWinners(odds);
        FOut << '\n';
        WriteSummary(odds);
    }

  private:
    bool Csv() const { return FFormat == TFormat::Csv; }

    long double OfDraws(std::uint64_t draws, const TPeriodOdds &odds) const
    {
        return static_cast<long double>(draws) / static_cast<long double>(odds.Grids.Draws);
    }

    // The chance that none of the random grids is among `marked`.
    long double RandomNone(const TPeriodOdds &odds, std::uint64_t marked) const
    {
        return ChanceOfMarked(odds.Random.Grids, marked, FPicked, 0);
    }

    void WriteHeading(const TPeriodOdds &odds)
    {
        const std::string from = DateText(odds.Period.From);
        const std::string to = odds.Today ? "aujourd'hui" : DateText(odds.Last);
        const std::uint64_t numberSets = Binomial(EuroMillionsRules.HighestNumber, 5);
        const std::uint64_t starSets = Binomial(odds.Period.HighestStar, 2);
        if (Csv()) {
            TTable heading({"debut", "fin", "etoiles", "rangs", "tirages_possibles"});
            heading.AddRow({from, odds.Today ? "" : to, std::to_string(odds.Period.HighestStar),
                            std::to_string(odds.Period.Ranks.size()),
                            std::to_string(odds.Grids.Draws)});
            heading.Write(FOut, FFormat);
            FOut << '\n';
            return;
        }
        FOut << "Règles du " << from << (odds.Today ? " à " : " au ") << to
             << " : 5 numéros de 1 à 50, 2 étoiles de 1 à " << int(odds.Period.HighestStar) << ", "
             << odds.Period.Ranks.size() << " rangs\n"
             << "Tirages possibles : " << CountText(odds.Grids.Draws) << " ("
             << CountText(numberSets) << " ensembles de cinq numéros × " << starSets
             << " paires d'étoiles), tous comptés\n\n";
    }

    void WriteRanks(const TPeriodOdds &odds)
    {
        const bool money = odds.Payouts != nullptr;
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
        for (std::size_t r = 0; r < odds.Period.Ranks.size(); ++r) {
            const std::uint64_t withRank = odds.Grids.DrawsWithRank[r];
            const std::uint64_t withBest = odds.Grids.DrawsWithBest[r];
            const std::uint64_t marked = odds.Random.GridsWithRank[r];
            const long double randomOne = 1 - RandomNone(odds, marked);
            const long double randomBest =
                RandomNone(odds, better) - RandomNone(odds, better + marked);
            better += marked;
            std::vector<std::string> row = {
                std::to_string(r + 1), FoundText(odds.Period.Ranks[r], FFormat),
                Figure(withRank, FFormat), ChanceText(OfDraws(withRank, odds), FFormat)};
            if (!Csv())
                row.push_back(OneInText(OfDraws(withRank, odds)));
            row.insert(row.end(),
                       {Figure(withBest, FFormat), ChanceText(OfDraws(withBest, odds), FFormat),
                        ChanceText(randomOne, FFormat), ChanceText(randomBest, FFormat)});
            if (money) {
                const std::optional<long double> average = odds.Payouts->AverageCents(r + 1);
                row.push_back(average ? Cents(*average, FFormat) : "-");
                row.push_back(Figure(odds.Payouts->Paid[r], FFormat));
                row.push_back(
                    average ? Cents(*average * OfDraws(odds.Grids.WinsByRank[r], odds), FFormat)
                            : "-");
            }
            table.AddRow(std::move(row));
        }
        table.Write(FOut, FFormat);
    }

    void WriteWinners(const TPeriodOdds &odds)
    {
        const std::uint64_t marked = odds.Random.GridsWinning();
        TTable table(
            Csv() ? std::vector<std::string>{"grilles_gagnantes", "tirages", "chance", "hasard"}
                  : std::vector<std::string>{"Grilles gagnantes", "Tirages", "Chance", "Hasard"});
        const std::vector<std::uint64_t> &byWinners = odds.Grids.DrawsByWinners;
        for (std::size_t w = 0; w < byWinners.size(); ++w) {
            const long double random = ChanceOfMarked(odds.Random.Grids, marked, FPicked, w);
            // Past the most grids that ever win together, only the rows that
            // random grids may still reach.
            if (byWinners[w] == 0 && random < 1e-10L)
                continue;
            table.AddRow({std::to_string(w), Figure(byWinners[w], FFormat),
                          ChanceText(OfDraws(byWinners[w], odds), FFormat),
                          ChanceText(random, FFormat)});
        }
        table.Write(FOut, FFormat);
    }

    // What the grids win on average at a draw, from the payouts; nothing
    // when a rank they can win was never paid.
    std::optional<long double> Expected(const TPeriodOdds &odds, bool random) const
    {
        long double cents = 0;
        for (std::size_t r = 0; r < odds.Period.Ranks.size(); ++r) {
            const long double wins = random ? static_cast<long double>(FPicked) *
                                                  odds.Random.GridsWithRank[r] /
                                                  static_cast<long double>(odds.Random.Grids)
                                            : OfDraws(odds.Grids.WinsByRank[r], odds);
            if (wins == 0)
                continue;
            const std::optional<long double> average = odds.Payouts->AverageCents(r + 1);
            if (!average)
                return std::nullopt;
            cents += wins * *average;
        }
        return cents;
    }

    void WriteSummary(const TPeriodOdds &odds)
    {
        const long double nothing = OfDraws(odds.Grids.DrawsWithNothing(), odds);
        const long double randomNothing = RandomNone(odds, odds.Random.GridsWinning());
        std::optional<long double> expected, randomExpected;
        if (odds.Payouts) {
            expected = Expected(odds, false);
            randomExpected = Expected(odds, true);
        }
        const auto share = [&](long double cents) {
            return ChanceText(cents / static_cast<long double>(odds.StakeCents), FFormat);
        };
        if (Csv()) {
            std::vector<std::string> header = {"rien_gagne", "chance_rien", "hasard_rien", "mise"};
            std::vector<std::string> row = {
                std::to_string(odds.Grids.DrawsWithNothing()), ChanceText(nothing, FFormat),
                ChanceText(randomNothing, FFormat), AmountText(odds.StakeCents, FFormat)};
            if (odds.Payouts) {
                header.insert(header.end(), {"gain_moyen", "retour", "hasard_gain_moyen",
                                             "hasard_retour", "tirages_lus"});
                row.insert(row.end(), {expected ? Cents(*expected, FFormat) : "",
                                       expected ? share(*expected) : "",
                                       randomExpected ? Cents(*randomExpected, FFormat) : "",
                                       randomExpected ? share(*randomExpected) : "",
                                       std::to_string(odds.Payouts->Draws)});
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
        if (!odds.Payouts) {
            FOut << "Gain moyen : donnez un historique (--historique) pour les rapports moyens "
                    "des rangs\n";
            return;
        }
        if (odds.Payouts->Draws == 0) {
            FOut << "Gain moyen : aucun tirage de ces règles dans l'historique\n";
            return;
        }
        FOut << "Rapports moyens de " << Counted(odds.Payouts->Draws, "tirage lu", "tirages lus")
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
};

// The payouts of the history given, per period, read file after file by the
// engine as the history mode reads them; nothing when a file is refused,
// after the log says why.
std::optional<TRankPayoutTotals> ReadPayouts(const TCommand &command, TStreams streams,
                                             std::chrono::sys_days today)
{
    TLog log(streams.Err);
    std::optional<TRankPayoutTotals> payouts(std::in_place);
    THistoryEngine engine({today, false}, command.GridPriceCents, *payouts, log);
    for (const std::string &path : command.HistoryPaths)
        if (const std::optional<std::string> refusal = engine.Read(path, streams.In)) {
            log.Write(*refusal);
            return std::nullopt;
        }
    engine.Finish();
    return payouts;
}

} // namespace

int CheckOdds(const TCommand &command, TStreams streams, std::chrono::sys_days today)
{
    std::optional<TRankPayoutTotals> payouts;
    if (!command.HistoryPaths.empty()) {
        payouts = ReadPayouts(command, streams, today);
        if (!payouts)
            return ExitFailure;
    }
    const TGameRules rules = GridRules();
    std::vector<TOddsGrid> grids;
    for (const TCombination &grid : BuiltInGrids())
        grids.push_back(OddsGridOf(grid, rules));
    TOddsReport report(streams.Out, command.Format, grids.size());
    const std::span<const TGamePeriod> periods = GamePeriods();
    for (std::size_t place = periods.size(); place-- > 0;) {
        const TGamePeriod &period = periods[place];
        const bool isToday = place + 1 == periods.size();
        const std::chrono::sys_days last =
            isToday ? today : periods[place + 1].From - std::chrono::days(1);
        const TOddsGame game = OddsGameOf(period, rules);
        const TPeriodOdds odds{period,
                               last,
                               isToday,
                               CountOdds(game, grids),
                               CountRandomOdds(game),
                               static_cast<std::int64_t>(grids.size()) *
                                   command.GridPriceCents.value_or(GridPriceCents(last)),
                               payouts ? &payouts->ByPeriod()[place] : nullptr};
        if (place + 1 != periods.size())
            streams.Out << '\n';
        report.Write(odds);
    }
    return ExitChecked;
}

} // namespace CarluneCheck
