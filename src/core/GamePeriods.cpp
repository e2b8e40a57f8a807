#include "core/GamePeriods.h"

#include <algorithm>
#include <array>

namespace SoftwareUtils {

namespace {

using namespace std::chrono;

constexpr sys_days Day(int y, unsigned m, unsigned d) { return year(y) / month(m) / day(d); }

// 13 February 2004 to 9 May 2011: stars 1 to 9, 12 ranks, none for 2 + 0.
// Nine stars until May 2011: cbanque.com, 9 May 2011, "Euromillions : désormais
// deux tirages" ("11 étoiles au lieu de 9", new formula from Tuesday 10 May),
// and tirage-euromillions.net/euromillions/probabilites ("De sa création en
// 2004 jusqu'en mai 2011, il y avait 9 étoiles"). The same cbanque article
// gives rank 8 as 3 + 1 and rank 9 as 2 + 2 in the old formula. The whole
// order is that of the odds with 9 stars (1 in: 5+2 76,275,360; 5+1
// 5,448,240; 5+0 3,632,160; 4+2 339,002; 4+1 24,214; 4+0 16,143; 3+2 7,705;
// 3+1 550; 2+2 538; 3+0 367; 1+2 102; 2+1 38). 2 + 0 became a rank on 10 May
// 2011 (caploto.free.fr, "Nouvelle formule EuroMillions à 11 étoiles (2011)").
constexpr std::array<TFound, 12> RanksUntil2011 = {{
    {5, 2},
    {5, 1},
    {5, 0},
    {4, 2},
    {4, 1},
    {4, 0},
    {3, 2},
    {3, 1},
    {2, 2},
    {3, 0},
    {1, 2},
    {2, 1},
}};

// From 10 May 2011: 13 ranks (same sources). The order is unchanged by the
// 27 September 2016 change to 12 stars: tirage-euromillions.net/euromillions/
// probabilites lists these 13 ranks with 12 stars.
constexpr std::array<TFound, 13> RanksFrom2011 = {{
    {5, 2},
    {5, 1},
    {5, 0},
    {4, 2},
    {4, 1},
    {3, 2},
    {4, 0},
    {2, 2},
    {3, 1},
    {3, 0},
    {1, 2},
    {2, 1},
    {2, 0},
}};

constexpr std::uint8_t Bit(weekday day)
{
    return static_cast<std::uint8_t>(1u << day.c_encoding());
}

// One draw a week, on Friday, until 9 May 2011; Tuesday and Friday from 10 May
// 2011: 20min.ch, 23 March 2011, "Un deuxième tirage de l'Euro Millions le
// mardi" ("proposé chaque vendredi depuis 2004", "à partir du 10 mai 2011
// [...] un deuxième tirage hebdomadaire, le mardi"), and 20minutes.fr, 24
// March 2011 ("au tirage hebdomadaire du vendredi soir, s'ajoutera un tirage
// le mardi soir"). Checked on the operator's 2020 archive: its 657 draws, 4
// February 2020 to 19 May 2026, all fall on a Tuesday or a Friday.
constexpr std::uint8_t FridayOnly = Bit(Friday);
constexpr std::uint8_t TuesdayAndFriday = Bit(Tuesday) | Bit(Friday);

// Stars 1 to 12 from the draw of 27 September 2016: linternaute.com and
// cnews.fr, 27 September and 18 October 2016 ("choisir une étoile entre 1
// et 12").
constexpr std::array<TGamePeriod, 3> Periods = {{
    {Day(2004, 2, 13), 9, RanksUntil2011, FridayOnly},
    {Day(2011, 5, 10), 11, RanksFrom2011, TuesdayAndFriday},
    {Day(2016, 9, 27), 12, RanksFrom2011, TuesdayAndFriday},
}};

struct TPrice {
    sys_days From;
    std::int64_t Cents;
};

// 2,00 € from the first draw (lefigaro.fr, 4 February 2014: "2,50 €, au lieu
// de 2 € jusqu'à présent"); 2,50 € from 4 February 2014 with My Million
// (same article; tirage-euromillions.net/euromillions/mymillion: "introduit le
// mardi 4 février 2014", "une hausse de 50 centimes"); unchanged in September
// 2016 (europe1.fr, cnews.fr: "toujours pour 2,50 euros") and in February
// 2020 (20minutes.fr, 28 January 2020: "Le prix de la grille reste
// identique, à 2,50 euros").
constexpr std::array<TPrice, 2> Prices = {{
    {Day(2004, 2, 13), 200},
    {Day(2014, 2, 4), 250},
}};

template <typename T, std::size_t N>
const T &InForceOn(const std::array<T, N> &table, sys_days date)
{
    const auto after = std::find_if(table.begin(), table.end(),
                                    [date](const T &entry) { return entry.From > date; });
    return after == table.begin() ? table.back() : *(after - 1);
}

} // namespace

std::span<const TGamePeriod> GamePeriods() { return Periods; }

sys_days FirstDrawDate() { return Periods.front().From; }

const TGamePeriod &GamePeriodOn(sys_days date) { return InForceOn(Periods, date); }

const TGamePeriod &CurrentGamePeriod() { return Periods.back(); }

TGameRules GameRulesIn(const TGamePeriod &period)
{
    TGameRules rules = EuroMillionsRules;
    rules.HighestStar = period.HighestStar;
    return rules;
}

bool IsDrawDay(sys_days date) { return (GamePeriodOn(date).DrawDays & Bit(weekday(date))) != 0; }

std::string DateText(sys_days date)
{
    const year_month_day ymd(date);
    // Four digits at least, as DateOfText reads them: a player's "01/01/0001"
    // is written back as typed, not "01/01/1".
    std::string yearText = std::to_string(static_cast<int>(ymd.year()));
    if (yearText.size() < 4 && yearText.front() != '-')
        yearText.insert(0, 4 - yearText.size(), '0');
    return TwoDigitText(static_cast<std::uint8_t>(static_cast<unsigned>(ymd.day()))) + "/" +
           TwoDigitText(static_cast<std::uint8_t>(static_cast<unsigned>(ymd.month()))) + "/" +
           yearText;
}

std::optional<sys_days> DateOfText(std::string_view text)
{
    if (text.size() != 10 || text[2] != '/' || text[5] != '/')
        return std::nullopt;
    unsigned fields[3] = {};
    const std::size_t starts[3] = {0, 3, 6}, lengths[3] = {2, 2, 4};
    for (std::size_t f = 0; f < 3; ++f)
        for (std::size_t i = starts[f]; i < starts[f] + lengths[f]; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return std::nullopt;
            fields[f] = fields[f] * 10 + static_cast<unsigned>(text[i] - '0');
        }
    const year_month_day date{year(static_cast<int>(fields[2])), month(fields[1]), day(fields[0])};
    if (!date.ok())
        return std::nullopt;
    return sys_days(date);
}

const char *WeekdayName(weekday day)
{
    static constexpr std::array<const char *, 7> Names = {
        "dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"};
    return Names[day.c_encoding() % 7];
}

std::string DrawDaysText(const TGamePeriod &period)
{
    std::string text;
    // Monday first, as a French week.
    for (unsigned d = 1; d <= 7; ++d)
        if (period.DrawDays & Bit(weekday(d))) {
            text += text.empty() ? "le " : " et le ";
            text += WeekdayName(weekday(d));
        }
    return text;
}

std::uint8_t PrizeRankIn(const TGamePeriod &period, const TFound &shared)
{
    const auto found = std::find(period.Ranks.begin(), period.Ranks.end(), shared);
    return found == period.Ranks.end()
               ? 0
               : static_cast<std::uint8_t>(found - period.Ranks.begin() + 1);
}

std::int64_t GridPriceCents(sys_days date) { return InForceOn(Prices, date).Cents; }

} // namespace SoftwareUtils
