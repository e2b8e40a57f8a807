// When the archives are asked again: Paris time across both changes of the
// clocks, the draws' evenings, and the delays after failures.
#include "update/Schedule.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

#include <chrono>

using namespace std::chrono;
using namespace CarluneUpdate;

// Table-driven Qt tests of the schedule functions, judged only by their results. ParisOffset must
// give the Paris offset on either side of both clock changes. NextResults must give the next
// Tuesday or Friday at 21:30 Paris time strictly after an instant. NextCheck must say when a check
// is due from a record of the last success and failures, and RetryDelay must grow and stop at six
// hours. Each _data slot builds rows of UTC instants with At, and its paired slot fetches them and
// compares; the two metatype declarations let TInstant and TCheckRecord be QTest columns.
Q_DECLARE_METATYPE(CarluneUpdate::TInstant)
Q_DECLARE_METATYPE(CarluneUpdate::TCheckRecord)

namespace {

// An instant written "yyyy-mm-dd hh:mm" in UTC.
TInstant At(const char *utc)
{
    // The text is parsed as local time, then setTimeZone keeps the same date and clock fields but
    // reads them as UTC, so "2026-03-29 01:00" gives that UTC instant on any machine.
    const QDateTime time = QDateTime::fromString(QString::fromLatin1(utc), "yyyy-MM-dd HH:mm");
    Q_ASSERT(time.isValid());
    QDateTime inUtc = time;
    inUtc.setTimeZone(QTimeZone::utc());
    // Whole seconds since the epoch, so every row is exact to the minute.
    return TInstant{seconds{inUtc.toSecsSinceEpoch()}};
}

QString Shown(TInstant instant)
{
    // UTC text with the weekday, so a failed QCOMPARE shows both dates and their days rather than
    // two raw counts.
    return QDateTime::fromSecsSinceEpoch(instant.time_since_epoch().count(), QTimeZone::utc())
        .toString("yyyy-MM-dd HH:mm ddd");
}

} // namespace

class ScheduleTest : public QObject {
    Q_OBJECT
  private slots:
    // The European changes fall at 01:00 UTC, so each change day has a row a minute before it and
    // a row at that minute. The 2027 rows check that the dates move with the last Sunday: 26
    // October 2027 is after the 2026 change date yet still summer.
    void parisOffset_data()
    {
        QTest::addColumn<TInstant>("instant");
        QTest::addColumn<int>("hours");
        // 2026: last Sunday of March the 29th, of October the 25th.
        QTest::newRow("winter") << At("2026-01-15 12:00") << 1;
        QTest::newRow("a minute before spring's change") << At("2026-03-29 00:59") << 1;
        QTest::newRow("spring's change") << At("2026-03-29 01:00") << 2;
        QTest::newRow("summer") << At("2026-07-14 20:00") << 2;
        QTest::newRow("a minute before autumn's change") << At("2026-10-25 00:59") << 2;
        QTest::newRow("autumn's change") << At("2026-10-25 01:00") << 1;
        // 2027: March the 28th, October the 31st.
        QTest::newRow("2027, after October the 25th") << At("2027-10-26 12:00") << 2;
        QTest::newRow("2027, autumn's change") << At("2027-10-31 01:00") << 1;
    }
    void parisOffset()
    {
        QFETCH(TInstant, instant);
        QFETCH(int, hours);
        // Winter expects 3600 s and summer 7200 s.
        QCOMPARE(ParisOffset(instant), seconds(hours * 3600));
    }

    // The draw is at 21:30 Paris time, so its UTC time changes with the offset. Each row checks
    // that the result is strictly later than its input and falls on a Paris Tuesday or Friday.
    void nextResults_data()
    {
        QTest::addColumn<TInstant>("after");
        QTest::addColumn<TInstant>("expected");
        // Winter: 21:30 Paris is 20:30 UTC; summer: 19:30 UTC.
        QTest::newRow("Monday in winter") << At("2026-01-12 10:00") << At("2026-01-13 20:30");
        QTest::newRow("Tuesday before 21:30") << At("2026-01-13 20:29") << At("2026-01-13 20:30");
        // Exactly at the draw counts as past, so the next one is Friday's.
        QTest::newRow("Tuesday at 21:30") << At("2026-01-13 20:30") << At("2026-01-16 20:30");
        QTest::newRow("Tuesday after 21:30") << At("2026-01-13 22:00") << At("2026-01-16 20:30");
        // Friday 21:00 UTC is after that evening's 20:30 draw, so the weekend is skipped and the
        // next draw is Tuesday the 20th.
        QTest::newRow("Friday after 21:30") << At("2026-01-16 21:00") << At("2026-01-20 20:30");
        QTest::newRow("Saturday") << At("2026-01-17 09:00") << At("2026-01-20 20:30");
        QTest::newRow("Friday in summer") << At("2026-07-17 19:00") << At("2026-07-17 19:30");
        // Friday 27 March in winter, Tuesday 31 March in summer.
        QTest::newRow("across spring's change") << At("2026-03-27 21:00") << At("2026-03-31 19:30");
        // Friday 23 October in summer, Tuesday 27 October in winter.
        QTest::newRow("across autumn's change") << At("2026-10-23 20:00") << At("2026-10-27 20:30");
        // 22:30 UTC on Monday is already Tuesday 00:30 in Paris (summer).
        QTest::newRow("Paris's Tuesday, UTC's Monday")
            << At("2026-06-01 22:30") << At("2026-06-02 19:30");
        // 23:30 UTC on Tuesday is Wednesday in Paris: Friday next.
        QTest::newRow("Paris's Wednesday, UTC's Tuesday")
            << At("2026-01-13 23:30") << At("2026-01-16 20:30");
    }
    void nextResults()
    {
        QFETCH(TInstant, after);
        QFETCH(TInstant, expected);
        // Compared as text so a mismatch prints readable dates rather than raw counts.
        QCOMPARE(Shown(NextResults(after)), Shown(expected));
    }

    // Expected rules, from the rows: an empty record is due now. After a success, the draw evening
    // that follows it is due, even when that time is earlier than now. After failures, the last
    // failure plus RetryDelay is due. For 21:00 that gives 21:05, 21:10 and 21:40 for one, two and
    // four failures. Forty failures give the 6 h cap, 03:00 the next day.
    void nextCheck_data()
    {
        QTest::addColumn<TCheckRecord>("record");
        QTest::addColumn<TInstant>("now");
        QTest::addColumn<TInstant>("expected");
        // A fixed now, so no row depends on the machine's clock.
        const TInstant now = At("2026-01-14 09:00");
        QTest::newRow("never checked") << TCheckRecord{} << now << now;
        QTest::newRow("after a success")
            << TCheckRecord{At("2026-01-13 20:45"), {}, 0} << now << At("2026-01-16 20:30");
        QTest::newRow("a success long ago: due")
            << TCheckRecord{At("2026-01-01 12:00"), {}, 0} << now << At("2026-01-02 20:30");
        const TInstant failed = At("2026-01-13 21:00");
        QTest::newRow("one failure")
            << TCheckRecord{{}, failed, 1} << now << At("2026-01-13 21:05");
        QTest::newRow("two failures")
            << TCheckRecord{{}, failed, 2} << now << At("2026-01-13 21:10");
        QTest::newRow("four failures")
            << TCheckRecord{At("2026-01-09 21:00"), failed, 4} << now << At("2026-01-13 21:40");
        QTest::newRow("many failures: 6 h at most")
            << TCheckRecord{{}, failed, 40} << now << At("2026-01-14 03:00");
    }
    void nextCheck()
    {
        QFETCH(TCheckRecord, record);
        QFETCH(TInstant, now);
        QFETCH(TInstant, expected);
        QCOMPARE(Shown(NextCheck(record, now)), Shown(expected));
    }

    // Counts 1 to 63 must each give a delay no shorter than the one before and never above six
    // hours. The ends are also pinned: 5 minutes for one failure, the cap for 63.
    void retryDelayGrowsBounded()
    {
        seconds before{0};
        for (unsigned failures = 1; failures < 64; ++failures) {
            const seconds delay = RetryDelay(failures);
            QVERIFY(delay >= before);
            QVERIFY(delay <= hours(6));
            before = delay;
        }
        QCOMPARE(RetryDelay(1), minutes(5));
        QCOMPARE(RetryDelay(63), hours(6));
    }
};

// Runs under a QCoreApplication, with an event loop but no GUI.
QTEST_GUILESS_MAIN(ScheduleTest)
#include "ScheduleTest.moc"
