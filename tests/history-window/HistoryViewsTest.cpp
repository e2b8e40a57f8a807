// The history window's views without the engine's reading: the period, the
// report tables' model (its sort, alignment and spoken texts, from the
// engine's cells), the chart.
#include "history-window/HistoryDocument.h"
#include "history-window/MoneyChart.h"
#include "history-window/Period.h"
#include "history-window/ReportTableModel.h"
#include "history-window/SpokenCells.h"
#include "history/ReportTables.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QImage>
#include <QTest>

// Registered as metatypes so that the `_data` slots can hold periods, cells and lists of cells in
// their columns and read them back with QFETCH.
Q_DECLARE_METATYPE(HistoryWindow::TPeriod)
Q_DECLARE_METATYPE(CarluneHistory::TCell)
Q_DECLARE_METATYPE(std::vector<CarluneHistory::TCell>)

using namespace HistoryWindow;
using CarluneHistory::TCell;
using CarluneHistory::TFormat;

namespace {

using TCells = std::vector<TCell>;

// Short builders of the engine's cells: a count, an amount in cents where nullopt is an unknown
// amount, and a plain text.
TCell Count(std::uint64_t count) { return TCell::Number(count); }
TCell Money(std::optional<std::int64_t> cents) { return TCell::Amount(cents, TFormat::Text); }
TCell Label(const char *text) { return TCell::Of(text); }
// A date cell carries two things: its text as the window writes it, dd/MM/yyyy, and its day as a
// value. Day(2026, 5, 19) shows "19/05/2026", and the sort tests check that the value, not that
// text, orders the column.
TCell Day(int year, unsigned month, unsigned day)
{
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                           std::chrono::day(day)};
    return CarluneHistory::DateCellOf(QDate(year, static_cast<int>(month), static_cast<int>(day))
                                          .toString(QStringLiteral("dd/MM/yyyy"))
                                          .toStdString(),
                                      std::chrono::sys_days(date));
}

// Rows are added in the order given. `summaryRows` counts the summary rows; YearsTable's one makes
// its last row, Total, the one the sort keeps at the bottom.
TReportTable TableOf(QStringList header, const std::vector<TCells> &rows, int summaryRows = 0)
{
    TReportTable table;
    table.Header = std::move(header);
    for (const TCells &row : rows)
        table.AddRow(row);
    table.SummaryRows = summaryRows;
    return table;
}

QString Cents(std::int64_t cents)
{
    return QString::number(static_cast<double>(cents) / 100, 'f', 2) + QStringLiteral(" €");
}

TReportTable YearsTable()
{
    // Three years and their total, which is the one summary row. Draws: 95 + 105 + 104 = 304.
    // Gains: 142670 + 1041770 - 767510 = 416930, a total that would sort between 2020 and 2021 if
    // it were not held last.
    return TableOf({"Année", "Tirages", "Gains"},
                   {{TCell::Number(2020, "2020"), Count(95), Money(142670)},
                    {TCell::Number(2021, "2021"), Count(105), Money(1041770)},
                    {TCell::Number(2022, "2022"), Count(104), Money(-767510)},
                    {Label("Total"), Count(304), Money(416930)}},
                   1);
}

// The ranks' table as the window shows it, with a date column beside.
TReportTable RanksTable()
{
    using namespace CarluneHistory;
    // One column of each kind for the alignment test. Ranks sit beside the "Sans gain" and "Total"
    // labels, and a date sits beside a "-". The last two rows are summaries.
    TReportTable table =
        TableOf({"Rang", "Trouvé", "Tirages", "Gains", "Dernier", "Note"},
                {{RankCellOf(1), FoundCellOf(1), Count(0), Money(0), Label("-"), Label("")},
                 {RankCellOf(3), FoundCellOf(3), Count(0), Money(0), Label("-"), Label("")},
                 {RankCellOf(13), FoundCellOf(13), Count(465), Money(447620), Day(2026, 5, 19),
                  Label("oui")},
                 {Label("Sans gain"), Label(""), Count(113), Label(""), Label(""), Label("")},
                 {Label("Total"), Label(""), Count(544), Money(968010), Label(""), Label("")}},
                2);
    // Only the last column has a note. The empty notes of the others are what their tooltips and
    // accessible descriptions must then give.
    table.HeaderNotes = {"", "", "", "", "", "Le dernier tirage gagnant"};
    return table;
}

// The first column's labels, row by row, once sorted by `column`.
QStringList SortedLabels(const TReportTable &table, int column, Qt::SortOrder order)
{
    // The same chain the window uses: the table model, with the sort proxy over it. The labels are
    // read through the proxy, so they come out in sorted order.
    ReportTableModel model;
    model.SetTable(table);
    ReportSortModel sorted;
    sorted.setSourceModel(&model);
    sorted.sort(column, order);
    QStringList labels;
    for (int row = 0; row < sorted.rowCount(); ++row)
        labels.push_back(sorted.index(row, 0).data().toString());
    return labels;
}

} // namespace

// Each private slot is one test. A slot ending in `_data` fills the rows that its namesake runs
// once each.
class HistoryViewsTest : public QObject {
    Q_OBJECT
  private slots:
    // Runs once, before every other slot. The draw cells spoken below depend on this global.
    void initTestCase()
    {
        // The rules the window's reading sets, whose positions a draw's
        // cells are read by.
        SoftwareUtils::GameRules = SoftwareUtils::EuroMillionsRules;
    }

    void periodKeepsItsDays_data()
    {
        QTest::addColumn<TPeriod>("period");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("kept");
        // A fixed "today" keeps the periods, and so each row's answer, independent of the clock.
        const QDate today(2026, 12, 17);
        QTest::newRow("this year, its first day") << ThisYear(today) << QDate(2026, 1, 1) << true;
        QTest::newRow("this year, today") << ThisYear(today) << today << true;
        QTest::newRow("this year, the eve of its first day")
            << ThisYear(today) << QDate(2025, 12, 31) << false;
        // The twelve months of 17/12/2026 begin on 18/12/2025. The same day a year before is left
        // out, and so is tomorrow.
        QTest::newRow("12 months, the day after a year before")
            << LastTwelveMonths(today) << QDate(2025, 12, 18) << true;
        QTest::newRow("12 months, a year before to the day")
            << LastTwelveMonths(today) << QDate(2025, 12, 17) << false;
        QTest::newRow("12 months, tomorrow")
            << LastTwelveMonths(today) << today.addDays(1) << false;
        QTest::newRow("everything, a dated draw") << WholeHistory() << QDate(2004, 2, 13) << true;
        // A null QDate stands for an undated draw. Whole history keeps it; a bounded period such
        // as this year does not.
        QTest::newRow("everything, an undated draw") << WholeHistory() << QDate() << true;
        QTest::newRow("a year, an undated draw") << ThisYear(today) << QDate() << false;
        // A period with one bound left null is open on that side: from 2021 on keeps 2026, while
        // up to the end of 2021 refuses 2022.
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
        // 2023 has no 29 February. The period starts on 1 March 2023, the day after 28 February,
        // just as 17/12/2026 gives 18/12/2025.
        const TPeriod period = LastTwelveMonths(QDate(2024, 2, 29));
        QCOMPARE(period.From, QDate(2023, 3, 1));
        QCOMPARE(period.To, QDate(2024, 2, 29));
    }

    // Each column sorts by its cells' values, never by their texts; equal
    // values keep their order, unknown amounts and "-" come after the figures.
    void cellsSortByTheirValue_data()
    {
        using namespace CarluneHistory;
        QTest::addColumn<std::vector<TCell>>("cells");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("labels");
        const int up = Qt::AscendingOrder, down = Qt::DescendingOrder;
        // The rows are named a to f by position. Ascending gives b (-767510), f (-5), a and e
        // (both 142670, a first as given), c (1041770), then d, the unknown one. Descending puts d
        // first but still keeps a before e.
        const std::vector<TCell> money = {Money(142670),       Money(-767510), Money(1041770),
                                          Money(std::nullopt), Money(142670),  Money(-5)};
        QTest::newRow("money, up: losses first, thousands by value, equal ones kept in order")
            << money << up << QStringList{"b", "f", "a", "e", "c", "d"};
        QTest::newRow("money, down") << money << down << QStringList{"d", "c", "a", "e", "f", "b"};
        // The order by day is b (2020-02-04), e (2020-10-27), c (2025-12-31), a (2026-05-19), and
        // then d, the empty label. Sorting the dd/MM/yyyy texts would instead mix the years.
        QTest::newRow("dates, across years and months")
            << std::vector<TCell>{Day(2026, 5, 19), Day(2020, 2, 4), Day(2025, 12, 31), Label(""),
                                  Day(2020, 10, 27)}
            << up << QStringList{"b", "e", "c", "a", "d"};
        // The ranks are a=13, b=0, c=2, d=10, e=1, f=2. The ascending order is e, c, f, d, a: 10
        // comes after 2 rather than before it as in a text sort, the two 2s keep their order, and
        // rank 0 comes last.
        QTest::newRow("ranks: 10 after 2, no prize last")
            << std::vector<TCell>{RankCellOf(13), RankCellOf(0), RankCellOf(2),
                                  RankCellOf(10), RankCellOf(1), RankCellOf(2)}
            << up << QStringList{"e", "c", "f", "d", "a", "b"};
        const std::vector<std::string> names = {"b.csv", "a.csv"};
        QTest::newRow("lines, by file read then by line")
            << std::vector<TCell>{LineCellOf(names, 1, 10), LineCellOf(names, 0, 2),
                                  LineCellOf(names, 1, 9)}
            << up << QStringList{"b", "c", "a"};
        // Sorted as text, "1583" would come before "95"; by value the order is 95, 105, 1583.
        QTest::newRow("counts") << std::vector<TCell>{Count(1583), Count(95), Count(105)} << up
                                << QStringList{"b", "c", "a"};
    }
    void cellsSortByTheirValue()
    {
        QFETCH(std::vector<TCell>, cells);
        QFETCH(int, order);
        QFETCH(QStringList, labels);
        std::vector<TCells> rows;
        for (std::size_t i = 0; i < cells.size(); ++i)
            rows.push_back({TCell::Of(std::string(1, static_cast<char>('a' + i))), cells[i]});
        QCOMPARE(SortedLabels(TableOf({"Nom", "Valeur"}, rows), 1, Qt::SortOrder(order)), labels);
    }

    // What a screen reader hears of a cell comes from what it holds, not
    // from its text: a cell's text set apart from its data shows it.
    void cellsAreSpokenFromTheirData_data()
    {
        using namespace CarluneHistory;
        QTest::addColumn<TCell>("cell");
        QTest::addColumn<QString>("spoken");
        // The text is replaced and the data kept. A spoken text that still matches the expected
        // one can then only have come from the data.
        const auto shownAs = [](TCell cell) {
            cell.Text = "texte montré";
            return cell;
        };
        // The first value is not spoken. The next five are said in the order given (45 before 38),
        // with two digits each, and the last two are the stars, also in the order given.
        QTest::newRow("a draw") << shownAs(DrawCellOf({0, 12, 20, 45, 38, 2, 5, 2}))
                                << "12-20-45-38-02, étoiles 05 et 02";
        QTest::newRow("a grid, as the report writes it")
            << DrawCellOf({0, 1, 10, 38, 43, 45, 1, 4}) << "01-10-38-43-45, étoiles 01 et 04";
        // What a rank asks for is spoken in words: rank 1 as five numbers and two stars, rank 13
        // as two numbers with no stars.
        QTest::newRow("what rank 1 asks for")
            << shownAs(FoundCellOf(1)) << "5 numéros et 2 étoiles";
        QTest::newRow("what rank 13 asks for") << FoundCellOf(13) << "2 numéros";
        // Amounts, losses included, are spoken with the document's own AmountText of the cents,
        // not with the text shown.
        QTest::newRow("an amount") << shownAs(Money(968010)) << HistoryDocument::AmountText(968010);
        QTest::newRow("a loss") << shownAs(Money(-4944990))
                                << HistoryDocument::AmountText(-4944990);
        // The others as shown.
        QTest::newRow("an unknown amount") << Money(std::nullopt) << "inconnu";
        QTest::newRow("a count") << Count(1583) << "1583";
        QTest::newRow("a text") << Label("Total") << "Total";
    }
    void cellsAreSpokenFromTheirData()
    {
        QFETCH(TCell, cell);
        QFETCH(QString, spoken);
        ReportTableModel model;
        model.SetTable(TableOf({"Nom", "Valeur"}, {{Label("a"), cell}}));
        ReportSortModel sorted;
        sorted.setSourceModel(&model);
        SpokenCells cells;
        cells.setSourceModel(&sorted);
        // The tester checks SpokenCells, at the end of the model → sort → spoken chain, against
        // the item model rules while the test runs.
        QAbstractItemModelTester tester(&cells,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QModelIndex index = cells.index(0, 1);
        // The display role still gives the cell's text. For the shownAs rows that is "texte
        // montré", not the spoken text.
        QCOMPARE(index.data().toString(), QString::fromStdString(cell.Text));
        const QVariant said = index.data(Qt::AccessibleTextRole);
        // None: the accessible table cell says the text shown.
        QCOMPARE(said.isValid() ? said.toString() : index.data().toString(), spoken);
    }

    void modelHoldsItsTableUnderTheTester()
    {
        ReportTableModel model;
        // The testers are attached before SetTable, so they also check the signals of each table
        // change and of the empty table.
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
        // The model writes 1041770 cents with a space between thousands and a comma before the
        // cents.
        QCOMPARE(model.index(1, 2).data().toString(), QString("10 417,70 €"));
        // Only the Total row, counted by SummaryRows = 1 from the end, answers SummaryRole.
        QVERIFY(model.index(3, 0).data(ReportTableModel::SummaryRole).toBool());
        QVERIFY(!model.index(2, 0).data(ReportTableModel::SummaryRole).toBool());
        // Sorting first means the proxy must drop rows it has already sorted when the table is
        // emptied.
        sorted.sort(2, Qt::AscendingOrder);
        model.SetTable({}); // emptied, as before a first opening
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(sorted.rowCount(), 0);
    }

    // A column has one alignment, by its cells' kinds: figures to the
    // right, the texts among them ("Total", "-") with them; what a rank asks
    // for ("5 + 2" beside "5"), and dates, to the left.
    void eachColumnHasOneAlignment_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("alignment");
        // Alignments are compared as ints: the horizontal flag combined with AlignVCenter.
        const int right = Qt::AlignRight | Qt::AlignVCenter;
        const int left = Qt::AlignLeft | Qt::AlignVCenter;
        // Column 0 holds ranks and the two labels; the labels take the figures' right alignment.
        QTest::newRow("ranks, and their totals' labels") << 0 << right;
        QTest::newRow("found, with and without stars") << 1 << left;
        QTest::newRow("counts") << 2 << right;
        QTest::newRow("amounts, and empty cells") << 3 << right;
        // Column 4 holds one date, a "-" and empty cells; because of the date, the whole column is
        // aligned left.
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
        // Every row, the summary rows included, must give the column's single alignment.
        for (int row = 0; row < model.rowCount(); ++row)
            QCOMPARE(model.index(row, column).data(Qt::TextAlignmentRole).toInt(), alignment);
        // What a header stands for, as its tooltip and to screen readers.
        const QString note = RanksTable().HeaderNotes[column];
        // The tooltip and the accessible description both give the header's note, which is empty
        // for the first five columns.
        for (int role : {int(Qt::ToolTipRole), int(Qt::AccessibleDescriptionRole)})
            QCOMPARE(model.headerData(column, Qt::Horizontal, role).toString(), note);
        QCOMPARE(model.headerData(column, Qt::Horizontal).toString(), RanksTable().Header[column]);
    }

    void sortKeepsTheTotalLast_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("years");
        // Ascending gains: 2022 (-767510), 2020 (142670), 2021 (1041770). Total, at 416930, stays
        // last instead of sorting between 2020 and 2021.
        QTest::newRow("gains, up")
            << 2 << int(Qt::AscendingOrder) << QStringList{"2022", "2020", "2021", "Total"};
        // By text, 10 417,70 € would come before 1 426,70 €.
        QTest::newRow("gains, down")
            << 2 << int(Qt::DescendingOrder) << QStringList{"2021", "2020", "2022", "Total"};
        // Descending draws: 105, 104, 95. Total, 304, would come first but stays last.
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
        // The chart formats every amount it writes through the function given, here Cents.
        MoneyChart chart(Cents);
        chart.resize(600, 300);
        TChartSeries series;
        // Each month carries a label, a year, a month, then the cumulated stake and winnings in
        // cents. For March, 16200 and 9000 become "162.00 €" and "90.00 €" in its text.
        series.Months = {{"février 2020", 2020, 2, 7200, 430},
                         {"mars 2020", 2020, 3, 16200, 9000},
                         {"avril 2020", 2020, 4, 25200, 9100}};
        chart.SetSeries(series);
        // MonthAt maps an x coordinate to a month index: -1 over the left labels, the last index
        // at the right edge. Here x = 340 falls in March, index 1.
        QCOMPARE(chart.MonthAt(0), -1); // over the amounts' labels
        QCOMPARE(chart.MonthAt(chart.width() - 1), 2);
        QCOMPARE(chart.MonthAt(chart.width() / 2 + 40), 1);
        QCOMPARE(chart.MonthText(1),
                 QString("mars 2020\nMise cumulée : 162.00 €\nGains cumulés : 90.00 €"));
        // An index past the three months gives an empty text.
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
                // Strongly red pixels are counted as the stake's curve, and strongly blue ones
                // with little red as the winnings' curve.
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
        // The sixth field says whether the winnings are known. When false, the text says
        // "inconnus" in place of an amount.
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
        // The top third is skipped, where the legend's blue swatch and the mark's name are
        // painted.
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
        // An empty series has no months, so any x gives -1.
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

// QTEST_MAIN, unlike the loader test's GUI-less main, provides the widget application that the
// chart needs in order to paint and be grabbed.
QTEST_MAIN(HistoryViewsTest)
#include "HistoryViewsTest.moc"
