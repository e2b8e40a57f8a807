// The engine's days as Qt's dates, and back.
#pragma once

#include <QDate>

#include <chrono>

namespace HistoryWindow {

// Splits the day count into the civil calendar's year, month and day, e.g. 19723 days since
// 1970-01-01 gives 2024-01-01.
inline QDate QDateOfDay(std::chrono::sys_days day)
{
    const std::chrono::year_month_day date(day);
    return QDate(static_cast<int>(date.year()), static_cast<int>(unsigned(date.month())),
                 static_cast<int>(unsigned(date.day())));
}

inline std::chrono::sys_days DayOfQDate(const QDate &date)
{
    using namespace std::chrono;
    // The year/month/day operator builds a year_month_day, which sys_days turns back into a day
    // count.
    return sys_days(year(date.year()) / month(static_cast<unsigned>(date.month())) /
                    day(static_cast<unsigned>(date.day())));
}

} // namespace HistoryWindow
