// Which draws the player played: every draw, or the Tuesdays or the Fridays
// only, from a first date, less the pauses. The stake and the winnings
// count the draws played only; the others stay shown, marked as not played.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace CarluneHistory {

enum class TPlayedDays { Every, Tuesdays, Fridays };

// From First to Last, both included.
struct TPause {
    std::chrono::sys_days First, Last;
    friend bool operator==(const TPause &, const TPause &) = default;
};

class TPlayedDraws {
  public:
    // Every draw: what the figures counted before the player said otherwise.
    TPlayedDraws() = default;

    void SetDays(TPlayedDays days) { FDays = days; }
    void SetFrom(std::optional<std::chrono::sys_days> from) { FFrom = from; }
    // Pauses that meet or touch are joined; the list stays in date order.
    void AddPause(const TPause &pause);

    TPlayedDays Days() const { return FDays; }
    std::optional<std::chrono::sys_days> From() const { return FFrom; }
    const std::vector<TPause> &Pauses() const { return FPauses; }

    // Whether the draw of `day` was played (the day is a draw day: the
    // readers keep no other).
    bool Played(std::chrono::sys_days day) const;
    bool EveryDraw() const { return FDays == TPlayedDays::Every && !FFrom && FPauses.empty(); }

    friend bool operator==(const TPlayedDraws &, const TPlayedDraws &) = default;

  private:
    TPlayedDays FDays = TPlayedDays::Every;
    std::optional<std::chrono::sys_days> FFrom;
    std::vector<TPause> FPauses;
};

// The choice in French, as both programs say it: "tous les tirages",
// "les vendredis depuis le 07/01/2011, sauf du 01/07/2021 au 31/08/2021".
std::string PlayedText(const TPlayedDraws &played);

// The words the player types, and that the settings keep:
// "tous", "mardis" or "vendredis" (the singular too)...
std::optional<TPlayedDays> PlayedDaysOfText(std::string_view text);
std::string_view PlayedDaysWord(TPlayedDays days);
// ...and a pause "jj/mm/aaaa-jj/mm/aaaa", its first day not after its last.
// Either the pause, or the French reason it is refused.
std::variant<TPause, std::string> PauseOfText(std::string_view text);
std::string PauseText(const TPause &pause);

} // namespace CarluneHistory
