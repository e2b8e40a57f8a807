// The history window's views without the engine: the period, the report
// tables' model and its sort, the chart.
#include "history-window/MoneyChart.h"
#include "history-window/Period.h"
#include "history-window/ReportTableModel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QImage>
#include <QTest>

Q_DECLARE_METATYPE(HistoryWindow::TPeriod)

using namespace HistoryWindow;

namespace {

QString Cents(std::int64_t cents)
{
    return QString::number(static_cast<double>(cents) / 100, 'f', 2) + QStringLiteral(" €");
}

TReportTable YearsTable()
{
    TReportTable table;
    table.Header = {"Année", "Tirages", "Gains"};
    table.Rows = {{"2020", "95", "1 426,70 €"},
                  {"2021", "105", "10 417,70 €"},
                  {"2022", "104", "-7 675,10 €"},
                  {"Total", "304", "4 169,30 €"}};
    table.SummaryRows = 1;
    return table;
}

// The ranks' table as the window shows it, with a date column beside.
TReportTable RanksTable()
{
    TReportTable table;
    table.Header = {"Rang", "Trouvé", "Tirages", "Gains", "Dernier", "Note"};
    table.Rows = {{"1", "5 + 2", "0", "0,00 €", "-", ""},
                  {"3", "5", "0", "0,00 €", "-", ""},
                  {"13", "2", "465", "4 476,20 €", "19/05/2026", "oui"},
                  {"Sans gain", "", "113", "", "", ""},
                  {"Total", "", "544", "9 680,10 €", "", ""}};
    table.HeaderNotes = {"", "", "", "", "", "Le dernier tirage gagnant"};
    table.SummaryRows = 2;
    return table;
}

} // namespace

class HistoryViewsTest : public QObject {
    Q_OBJECT
  private slots:
    void periodKeepsItsDays_data()
    {
        QTest::addColumn<TPeriod>("period");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("kept");
        const QDate today(2026, 12, 17);
        QTest::newRow("this year, its first day") << ThisYear(today) << QDate(2026, 1, 1) << true;
        QTest::newRow("this year, today") << ThisYear(today) << today << true;
        QTest::newRow("this year, the eve of its first day")
            << ThisYear(today) << QDate(2025, 12, 31) << false;
        QTest::newRow("12 months, the day after a year before")
            << LastTwelveMonths(today) << QDate(2025, 12, 18) << true;
        QTest::newRow("12 months, a year before to the day")
            << LastTwelveMonths(today) << QDate(2025, 12, 17) << false;
        QTest::newRow("12 months, tomorrow")
            << LastTwelveMonths(today) << today.addDays(1) << false;
        QTest::newRow("everything, a dated draw") << WholeHistory() << QDate(2004, 2, 13) << true;
        QTest::newRow("everything, an undated draw") << WholeHistory() << QDate() << true;
        QTest::newRow("a year, an undated draw") << ThisYear(today) << QDate() << false;
        QTest::newRow("from a day on")
            << TPeriod{QDate(2021, 1, 1), {}} << QDate(2026, 5, 19) << true;
        QTest::newRow("up to a day")
            << TPeriod{{}, QDate(2021, 12, 31)} << QDate(2022, 1, 4) << false;
    }
    void periodKeepsItsDays()
    {
        QFETCH(TPeriod, period);
        QFETCH(QDate, date);
        QFETCH(bool, kept);
        QCOMPARE(period.Contains(date), kept);
    }

    void leapDayHasItsTwelveMonths()
    {
        const TPeriod period = LastTwelveMonths(QDate(2024, 2, 29));
        QCOMPARE(period.From, QDate(2023, 3, 1));
        QCOMPARE(period.To, QDate(2024, 2, 29));
    }

    void cellsSortByTheirValue_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QVariant>("key");
        QTest::newRow("amount") << "9 680,10 €" << QVariant(9680.10);
        QTest::newRow("loss, hyphen") << "-49 449,90 €" << QVariant(-49449.90);
        QTest::newRow("loss, minus sign") << "\u221249 449,90 €" << QVariant(-49449.90);
        QTest::newRow("no-break spaces") << "1\u202f234,50\u00a0€" << QVariant(1234.50);
        QTest::newRow("csv amount") << "9680,10" << QVariant(9680.10);
        QTest::newRow("count") << "1583" << QVariant(1583.0);
        QTest::newRow("date") << "19/05/2026" << QVariant(QDate(2026, 5, 19));
        QTest::newRow("not a day") << "31/02/2026" << QVariant(QString("31/02/2026"));
        QTest::newRow("unknown") << "inconnu" << QVariant(QString("inconnu"));
        QTest::newRow("a draw") << "12-20-45-38-02 ¤05 ¤02"
                                << QVariant(QString("12-20-45-38-02 ¤05 ¤02"));
        QTest::newRow("file and line") << "a.csv:12" << QVariant(QString("a.csv:12"));
    }
    void cellsSortByTheirValue()
    {
        QFETCH(QString, cell);
        QFETCH(QVariant, key);
        const QVariant got = SortKey(cell);
        QCOMPARE(got.typeId(), key.typeId());
        if (key.typeId() == QMetaType::Double)
            QVERIFY(qAbs(got.toDouble() - key.toDouble()) < 1e-6);
        else
            QCOMPARE(got, key);
    }

    void modelHoldsItsTableUnderTheTester()
    {
        ReportTableModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        ReportSortModel sorted;
        sorted.setSourceModel(&model);
        QAbstractItemModelTester sortedTester(
            &sorted, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.SetTable(YearsTable());
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QString("Gains"));
        QCOMPARE(model.index(1, 2).data().toString(), QString("10 417,70 €"));
        QVERIFY(model.index(3, 0).data(ReportTableModel::SummaryRole).toBool());
        QVERIFY(!model.index(2, 0).data(ReportTableModel::SummaryRole).toBool());
        sorted.sort(2, Qt::AscendingOrder);
        model.SetTable({}); // emptied, as before a first opening
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(sorted.rowCount(), 0);
    }

    // A column has one alignment: figures to the right, the texts without a
    // digit among them ("Total", "-") with them; a column where a text holds
    // digits ("5 + 2" beside "5"), and dates, to the left.
    void eachColumnHasOneAlignment_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("alignment");
        const int right = Qt::AlignRight | Qt::AlignVCenter;
        const int left = Qt::AlignLeft | Qt::AlignVCenter;
        QTest::newRow("ranks, and their totals' labels") << 0 << right;
        QTest::newRow("found, with and without stars") << 1 << left;
        QTest::newRow("counts") << 2 << right;
        QTest::newRow("amounts, and empty cells") << 3 << right;
        QTest::newRow("dates, and dashes") << 4 << left;
        QTest::newRow("texts") << 5 << left;
    }
    void eachColumnHasOneAlignment()
    {
        QFETCH(int, column);
        QFETCH(int, alignment);
        ReportTableModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.SetTable(RanksTable());
        for (int row = 0; row < model.rowCount(); ++row)
            QCOMPARE(model.index(row, column).data(Qt::TextAlignmentRole).toInt(), alignment);
        // What a header stands for, as its tooltip and to screen readers.
        const QString note = RanksTable().HeaderNotes[column];
        for (int role : {int(Qt::ToolTipRole), int(Qt::AccessibleDescriptionRole)})
            QCOMPARE(model.headerData(column, Qt::Horizontal, role).toString(), note);
        QCOMPARE(model.headerData(column, Qt::Horizontal).toString(), RanksTable().Header[column]);
    }

    void sortKeepsTheTotalLast_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("years");
        QTest::newRow("gains, up")
            << 2 << int(Qt::AscendingOrder) << QStringList{"2022", "2020", "2021", "Total"};
        // By text, 10 417,70 € would come before 1 426,70 €.
        QTest::newRow("gains, down")
            << 2 << int(Qt::DescendingOrder) << QStringList{"2021", "2020", "2022", "Total"};
        QTest::newRow("draws, down")
            << 1 << int(Qt::DescendingOrder) << QStringList{"2021", "2022", "2020", "Total"};
    }
    void sortKeepsTheTotalLast()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QStringList, years);
        ReportTableModel model;
        model.SetTable(YearsTable());
        ReportSortModel sorted;
        sorted.setSourceModel(&model);
        sorted.sort(column, Qt::SortOrder(order));
        QStringList got;
        for (int row = 0; row < sorted.rowCount(); ++row)
            got.push_back(sorted.index(row, 0).data().toString());
        QCOMPARE(got, years);
    }

    void chartFindsTheMonthUnderThePointer()
    {
        MoneyChart chart(Cents);
        chart.resize(600, 300);
        TChartSeries series;
        series.Months = {{"février 2020", 2020, 2, 7200, 430},
                         {"mars 2020", 2020, 3, 16200, 9000},
                         {"avril 2020", 2020, 4, 25200, 9100}};
        chart.SetSeries(series);
        QCOMPARE(chart.MonthAt(0), -1); // over the amounts' labels
        QCOMPARE(chart.MonthAt(chart.width() - 1), 2);
        QCOMPARE(chart.MonthAt(chart.width() / 2 + 40), 1);
        QCOMPARE(chart.MonthText(1),
                 QString("mars 2020\nMise cumulée : 162.00 €\nGains cumulés : 90.00 €"));
        QCOMPARE(chart.MonthText(3), QString());
    }

    void chartPaintsBothCurves()
    {
        MoneyChart chart(Cents);
        chart.resize(600, 300);
        TChartSeries series;
        for (int month = 1; month <= 12; ++month)
            series.Months.push_back(
                {QString::number(month), 2021, month, month * 90000, month * 15000});
        chart.SetSeries(series);
        const QImage picture = chart.grab().toImage();
        int stake = 0, winnings = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                stake += c.red() > 150 && c.green() < 90 && c.blue() < 90;
                winnings += c.blue() > 150 && c.red() < 60;
            }
        // Each curve, and its swatch in the legend, at least a chart's width long.
        QVERIFY2(stake > 400, qPrintable(QString::number(stake)));
        QVERIFY2(winnings > 400, qPrintable(QString::number(winnings)));
    }

    void chartTellsUnknownWinningsInTheTooltip_data()
    {
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("text");
        QTest::newRow("known") << true
                               << "mars 2020\nMise cumulée : 162.00 €\nGains cumulés : 90.00 €";
        QTest::newRow("unknown") << false
                                 << "mars 2020\nMise cumulée : 162.00 €\nGains cumulés : inconnus";
    }
    void chartTellsUnknownWinningsInTheTooltip()
    {
        QFETCH(bool, known);
        QFETCH(QString, text);
        MoneyChart chart(Cents);
        TChartSeries series;
        series.Months = {{"mars 2020", 2020, 3, 16200, 9000, known}};
        chart.SetSeries(series);
        QCOMPARE(chart.MonthText(0), text);
    }

    // Twelve months, the winnings unknown from `firstUnknown` on (12: all
    // known): none of their line is painted right of that month.
    void chartStopsTheWinningsWhereTheyAreUnknown_data()
    {
        QTest::addColumn<int>("firstUnknown");
        QTest::newRow("all known") << 12;
        QTest::newRow("unknown from July") << 6;
        QTest::newRow("unknown from the first month") << 0;
    }
    void chartStopsTheWinningsWhereTheyAreUnknown()
    {
        QFETCH(int, firstUnknown);
        MoneyChart chart(Cents);
        chart.resize(600, 300);
        TChartSeries series;
        for (int month = 1; month <= 12; ++month)
            series.Months.push_back({QString::number(month), 2021, month, month * 90000,
                                     month * 15000, month <= firstUnknown});
        chart.SetSeries(series);
        QCOMPARE(series.KnownMonths(), firstUnknown);
        // Right of the month after the last known one (of July when all
        // are), under the legend and the mark's name: where the line would be.
        const int checkedMonth = std::min(firstUnknown, 6) + 1;
        int from = 0;
        while (from < chart.width() && chart.MonthAt(from) < checkedMonth)
            ++from;
        const QImage picture = chart.grab().toImage();
        int left = 0, right = 0;
        for (int y = picture.height() / 3; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                if (c.blue() > 150 && c.red() < 60)
                    ++(x >= from ? right : left);
            }
        if (firstUnknown == 12)
            QVERIFY2(right > 100, qPrintable(QString::number(right)));
        else
            QCOMPARE(right, 0);
        // The known months' line, or the mark of the first unknown one.
        QVERIFY2(left > 50, qPrintable(QString::number(left)));
    }

    void emptyChartSaysSo()
    {
        MoneyChart chart(Cents);
        chart.resize(400, 200);
        chart.SetSeries({});
        QCOMPARE(chart.MonthAt(200), -1);
        const QImage picture = chart.grab().toImage();
        const QColor base = chart.palette().base().color();
        int written = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                written += picture.pixelColor(x, y) != base;
        QVERIFY(written > 50); // "Aucun tirage daté dans la période"
    }
};

QTEST_MAIN(HistoryViewsTest)
#include "HistoryViewsTest.moc"
