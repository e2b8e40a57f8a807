#include "update/Schedule.h"

#include <algorithm>

namespace CarluneUpdate {

namespace {

using namespace std::chrono;

constexpr minutes ResultsTime = 21h + 30min; // Paris time
constexpr seconds FirstRetry = 5min;
constexpr seconds LongestRetry = 6h;

// The last Sunday of `month` of `year`, at 01:00 UTC.
TInstant ChangeAt(year y, month m)
{
    const sys_days sunday{y / m / Sunday[std::chrono::last]};
    return time_point_cast<seconds>(sunday + 1h);
}

} // namespace

seconds ParisOffset(TInstant instant)
{
    const year y = year_month_day{floor<days>(instant)}.year();
    const bool summer = instant >= ChangeAt(y, March) && instant < ChangeAt(y, October);
    return summer ? 2h : 1h;
}

TInstant NextResults(TInstant after)
{
    // Walk the Paris days from the one `after` falls in; the offset of each
    // candidate is that of its own instant, since a change never falls on
    // a draw's evening (changes are on Sundays at 01:00 UTC).
    const sys_days parisToday = floor<days>(after + ParisOffset(after));
    for (int ahead = 0; ahead < 8; ++ahead) {
        const sys_days day = parisToday + days(ahead);
        const weekday w{day};
        if (w != Tuesday && w != Friday)
            continue;
        const TInstant local = time_point_cast<seconds>(day + ResultsTime);
        // Paris local time minus the offset in force then: the offset at
        // the local instant read as UTC is the same, hours from any change.
        const TInstant utc = local - ParisOffset(local);
        if (utc > after)
            return utc;
    }
    return after; // not reached: a Tuesday or a Friday comes in every week
}

seconds RetryDelay(unsigned failures)
{
    seconds delay = FirstRetry;
    for (unsigned i = 1; i < failures && delay < LongestRetry; ++i)
        delay *= 2;
    return std::min(delay, LongestRetry);
}

TInstant NextCheck(const TCheckRecord &record, TInstant now)
{
    if (record.Failures > 0 && record.LastFailure)
        return *record.LastFailure + RetryDelay(record.Failures);
    if (record.LastSuccess)
        return NextResults(*record.LastSuccess);
    return now;
}

} // namespace CarluneUpdate
