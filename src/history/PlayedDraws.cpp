/*
 * Keeps which draws the player played: a weekday rule, an optional first date and a list of
 * pauses, and turns that choice to and from the French words the settings keep. AddPause merges
 * each new pause with those it overlaps or touches and keeps the list sorted, so Played only tests
 * whether the day falls inside a pause. One table of words serves parsing, the short word and the
 * full phrase, so the three stay in step.
 */
#include "history/PlayedDraws.h"

#include "core/GamePeriods.h"

#include <algorithm>
#include <array>

namespace CarluneHistory {

using namespace std::chrono;
using SoftwareUtils::DateOfText;
using SoftwareUtils::DateText;

void TPlayedDraws::AddPause(const TPause &pause)
{
    TPause joined = pause;
    std::vector<TPause> kept;
    for (const TPause &other : FPauses) {
        // Pauses that overlap or follow each other day after day make one.
        if (other.Last + days(1) < joined.First || joined.Last + days(1) < other.First) {
            kept.push_back(other);
            continue;
        }
        joined.First = std::min(joined.First, other.First);
        joined.Last = std::max(joined.Last, other.Last);
    }
    kept.push_back(joined);
    // Sorted by first day, so PlayedText names the pauses in date order.
    std::sort(kept.begin(), kept.end(),
              [](const TPause &a, const TPause &b) { return a.First < b.First; });
    FPauses = std::move(kept);
}

bool TPlayedDraws::Played(sys_days day) const
{
    // Three tests in turn: before the first date, the wrong weekday, then inside a pause.
    if (FFrom && day < *FFrom)
        return false;
    const weekday wd(day);
    if ((FDays == TPlayedDays::Tuesdays && wd != Tuesday) ||
        (FDays == TPlayedDays::Fridays && wd != Friday))
        return false;
    return std::none_of(FPauses.begin(), FPauses.end(), [day](const TPause &pause) {
        return pause.First <= day && day <= pause.Last;
    });
}

namespace {

struct TDaysWord {
    TPlayedDays Days;
    std::string_view Word, Singular, Phrase;
};
constexpr std::array<TDaysWord, 3> DaysWords = {{
    {TPlayedDays::Every, "tous", "tout", "tous les tirages"},
    {TPlayedDays::Tuesdays, "mardis", "mardi", "les mardis"},
    {TPlayedDays::Fridays, "vendredis", "vendredi", "les vendredis"},
}};

// Dereferences without checking for the end: each of the three enum values has its entry in
// DaysWords.
const TDaysWord &WordOf(TPlayedDays days)
{
    return *std::find_if(DaysWords.begin(), DaysWords.end(),
                         [days](const TDaysWord &word) { return word.Days == days; });
}

} // namespace

std::string PlayedText(const TPlayedDraws &played)
{
    std::string text(WordOf(played.Days()).Phrase);
    if (played.From())
        text += " depuis le " + DateText(*played.From());
    for (std::size_t i = 0; i < played.Pauses().size(); ++i) {
        const TPause &pause = played.Pauses()[i];
        // The first pause opens with ", sauf ", the last joins with " et ", any between with ", ":
        // three pauses read "sauf du …, du … et du …".
        text += i == 0 ? ", sauf " : (i + 1 == played.Pauses().size() ? " et " : ", ");
        text += "du " + DateText(pause.First) + " au " + DateText(pause.Last);
    }
    return text;
}

std::optional<TPlayedDays> PlayedDaysOfText(std::string_view text)
{
    // Either the plural or the singular is accepted; PlayedDaysWord always gives back the plural.
    for (const TDaysWord &word : DaysWords)
        if (text == word.Word || text == word.Singular)
            return word.Days;
    return std::nullopt;
}

std::string_view PlayedDaysWord(TPlayedDays days) { return WordOf(days).Word; }

std::variant<TPause, std::string> PauseOfText(std::string_view text)
{
    // The text splits at its first dash; no dash, or a side that is not a date, gets the format
    // message.
    const std::size_t dash = text.find('-');
    const std::optional<sys_days> first =
        dash == std::string_view::npos ? std::nullopt : DateOfText(text.substr(0, dash));
    const std::optional<sys_days> last =
        dash == std::string_view::npos ? std::nullopt : DateOfText(text.substr(dash + 1));
    if (!first || !last)
        return std::string("une pause s'écrit jj/mm/aaaa-jj/mm/aaaa, du premier jour au dernier");
    if (*last < *first)
        return "une pause finit avant de commencer : du " + DateText(*first) + " au " +
               DateText(*last);
    return TPause{*first, *last};
}

std::string PauseText(const TPause &pause)
{
    return DateText(pause.First) + "-" + DateText(pause.Last);
}

} // namespace CarluneHistory
