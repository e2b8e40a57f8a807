// The period the window shows: every table, total and the chart keep the
// draws dated from its first day to its last, both included.
#pragma once

#include <QDate>

namespace HistoryWindow {

struct TPeriod {
    QDate From; // invalid: no bound
    QDate To;   // invalid: no bound

    // The whole history: undated draws are kept only then.
    bool IsAll() const { return !From.isValid() && !To.isValid(); }
    // `date` invalid: an undated draw.
    bool Contains(const QDate &date) const;

    friend bool operator==(const TPeriod &, const TPeriod &) = default;
};

// The quick choices, as of `today`.
TPeriod ThisYear(const QDate &today);
// The twelve months that end on `today`: from the day after the same date a
// year before.
TPeriod LastTwelveMonths(const QDate &today);
inline TPeriod WholeHistory() { return {}; }

} // namespace HistoryWindow
