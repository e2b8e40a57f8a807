// When to ask the operator for its archives again: once a draw after a
// check that went well, from the hour its results are out; sooner again
// after a failure, with a delay that grows, bounded. Standard library only:
// Paris time by an explicit rule, since Debian 12's libstdc++ has no time
// zone database (std::chrono::zoned_time).
#pragma once

#include <chrono>
#include <optional>

namespace CarluneUpdate {

using TInstant = std::chrono::sys_seconds; // UTC

// Paris's offset from UTC at `instant`: +1 h, +2 h in summer time. Summer
// time runs from the last Sunday of March to the last Sunday of October,
// changing at 01:00 UTC both times (Directive 2000/84/EC of the European
// Parliament and of the Council, articles 2 and 3).
std::chrono::seconds ParisOffset(TInstant instant);

// The first instant after `after` (strictly) when a draw's results are out:
// a Tuesday or a Friday at 21:30, Paris time. EuroMillions is drawn on
// Tuesday and Friday evenings, its results given from about 21:30 (FDJ's
// draws filmed "chaque mardi et vendredi aux environs de 20h45", press
// release quoted by zonebourse.com, 10 Feb. 2021; "Les résultats
// Euromillions seront connus vers 21h30", linternaute.com, 1 Apr. 2025).
TInstant NextResults(TInstant after);

struct TCheckRecord {
    std::optional<TInstant> LastSuccess;
    std::optional<TInstant> LastFailure; // since the last success
    unsigned Failures = 0;               // in a row since the last success
};

// The delay before trying again after `failures` failures in a row:
// 5 min, doubled each time, 6 h at most.
std::chrono::seconds RetryDelay(unsigned failures);

// When the next check is due: after a failure, its retry delay after it;
// else the next draw's results after the last success; now when no check
// was ever made.
TInstant NextCheck(const TCheckRecord &record, TInstant now);

} // namespace CarluneUpdate
