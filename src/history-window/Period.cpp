/*
 * Tests whether a date falls within a period that may be open at either end, and builds the quick
 * periods from a given day.
 */
#include "history-window/Period.h"

namespace HistoryWindow {

bool TPeriod::Contains(const QDate &date) const
{
    if (!date.isValid())
        return IsAll();
    return (!From.isValid() || date >= From) && (!To.isValid() || date <= To);
}

TPeriod ThisYear(const QDate &today) { return {QDate(today.year(), 1, 1), today}; }

TPeriod LastTwelveMonths(const QDate &today) { return {today.addYears(-1).addDays(1), today}; }

} // namespace HistoryWindow
