/*
 * Holds the history the engine reads from the chosen files and turns it into what the window
 * shows: the tables, the summary, the chart's months and its description, and the CSV, SVG and
 * chances exports. Load reads the files, reporting progress and stopping when asked to, and wraps
 * the book in a private TData that also keeps each record's QDate and what every draw read paid
 * each rank. The views that sum draws go through TData::Figures, which picks the records of a
 * period, scores them with the draws played and keeps the last result under a mutex, so that the
 * views of one change share one pass. The draws' table, its CSV and the skipped lines walk the
 * book directly instead. The CSV bytes pass through the engine's spreadsheet buffer.
 */
#include "history-window/HistoryDocument.h"

#include "core/GamePeriods.h"
#include "history-window/DayDates.h"
#include "history/Chart.h"
#include "history/ChartSeries.h"
#include "history/HistoryBook.h"
#include "history/Money.h"
#include "history/OddsReport.h"
#include "history/ReportTables.h"
#include "history/SpreadsheetOutput.h"

#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <new>
#include <sstream>

namespace HistoryWindow {

using namespace CarluneHistory;
using namespace std::chrono;

namespace {

// The length is passed explicitly, so a string_view without a terminating null is read only up to
// its size.
QString Text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// An undated day gives an invalid QDate, which FirstDate, LastDate and IsNew skip.
QDate DateOf(const std::optional<sys_days> &day) { return day ? QDateOfDay(*day) : QDate(); }

// The engine table's first row becomes the header and every later row a data row, so the table is
// expected to hold its header row.
TReportTable ReportOf(const TTable &table, int summaryRows)
{
    TReportTable report;
    const auto &rows = table.Rows();
    for (const TCell &cell : rows.front())
        report.Header.push_back(Text(cell.Text));
    for (std::size_t i = 1; i < rows.size(); ++i)
        report.AddRow(rows[i]);
    // The callers pass 2 for the ranks, 1 for the years and grids, and 0 for the skipped lines,
    // the chart's months and the chances' ranks.
    report.SummaryRows = summaryRows;
    return report;
}

// What carlune-check --tableur writes: a byte order mark, CR LF line ends.
template <typename TWrite> QByteArray Spreadsheet(TWrite write)
{
    std::stringbuf bytes;
    // Start is called before anything is written, so what it puts at the head of the file comes
    // first.
    TSpreadsheetBuffer buffer(bytes);
    buffer.Start();
    std::ostream out(&buffer);
    write(out);
    // Flushing hands what the stream still holds to the buffer before `bytes` is read; without it
    // the file's tail could be missing.
    out.flush();
    return QByteArray::fromStdString(bytes.str());
}

// The lines the engine skipped, with their text.
TTable SkippedTable(const THistoryBook &book)
{
    // One row per problem, in the engine's order; the file is named through the problem's text
    // index.
    TTable table({"Fichier", "Ligne", "Raison"});
    for (const TBookProblem &problem : book.Problems)
        table.AddCells({TCell::Of(book.TextNames[problem.Text]),
                        TCell::Number(std::uint64_t{problem.Problem.Line}),
                        TCell::Of(problem.Problem.Message)});
    return table;
}

// Thrown from the progress callback to unwind out of ReadHistoryBook when the load is cancelled;
// only Load catches it.
struct TCancel {};

QString Counted(unsigned count, const QString &one, const QString &many)
{
    // Only exactly 1 takes the singular: 1 gives "1 tirage", 0 and 2 give "0 tirages" and "2
    // tirages".
    return QString::number(count) + u' ' + (count == 1 ? one : many);
}

QString MonthName(const TMonthTotals &month) { return Text(MonthText(month.Month)); }

// The chart's months, a row each: the winnings "inconnu" from the first
// month with a winning draw without a payout, as the report's tables write
// a sum of them.
TTable MonthsTable(const TChartSeries &series, TFormat format)
{
    TTable table({"Mois", "Mise cumulée", "Gains cumulés"});
    for (const TChartMonth &month : series.Months)
        table.AddCells(
            {TCell::Of(month.Name.toStdString()), TCell::Amount(month.Stake, format),
             TCell::Amount(month.WinningsKnown ? std::optional(month.Winnings) : std::nullopt,
                           format)});
    return table;
}

} // namespace

// Owns the book read and what is derived from it once, at load; Figures adds a one-entry cache of
// the last period summed.
class HistoryDocument::TData {
  public:
    explicit TData(THistoryBook book) : Book(std::move(book))
    {
        // Dates is indexed as Book.Records is: Dates[i] is record i's date, which every loop below
        // relies on.
        Dates.reserve(Book.Records.size());
        for (const TBookRecord &record : Book.Records) {
            Dates.push_back(DateOf(record.Draw.Day));
            // Scored here with no draws played given, unlike the period's figures, which pass
            // them.
            Payouts.Record(record.Scored());
        }
    }

    // The records of `period`, in the order read, and what the engine's
    // sinks make of them.
    struct TFigures {
        std::vector<std::size_t> Records;
        THistoryTotals Totals;
        // The draws counted against what was expected of them.
        TCountedDraws Counted;
    };

    // The figures of `period` with the draws `played`, summed once for all
    // that a change shows (the tables, the summary, the chart and its
    // description): those of the last asked are kept.
    std::shared_ptr<const TFigures> Figures(const TPeriod &period, const TPlayedDraws &played) const
    {
        // The lock covers the whole sum, so two threads asking at once never both sum: the second
        // waits, then finds the cache filled if it asked the same.
        const std::lock_guard lock(FLastMutex);
        // A hit needs both the same period and the same draws played; any other request is summed
        // again and replaces the kept figures, so switching back and forth between two periods
        // sums each time.
        if (FLast && FLastPeriod == period && FLastPlayed == played)
            return FLast;
        // A new object rather than the kept one changed: a caller still holding the last
        // shared_ptr reads figures that never move under it.
        auto figures = std::make_shared<TFigures>();
        for (std::size_t i = 0; i < Book.Records.size(); ++i) {
            if (!period.Contains(Dates[i]))
                continue;
            // Records keeps the indices of the period's records in the order read.
            figures->Records.push_back(i);
            const TScoredDraw scored = Book.Records[i].Scored(played);
            figures->Totals.Record(scored);
            figures->Counted.Record(scored);
        }
        FLast = std::move(figures);
        FLastPeriod = period;
        FLastPlayed = played;
        // A cache hit returns above without counting, so FiguresMade tells how many sums were
        // actually made.
        ++FFiguresMade;
        return FLast;
    }

    std::size_t FiguresMade() const
    {
        const std::lock_guard lock(FLastMutex);
        return FFiguresMade;
    }

    // The chart's months, summed by the engine as for carlune-check's chart.
    static TChartSeries Series(const TFigures &figures)
    {
        TChartSeries series;
        // The engine sums the months from the money totals; each month index splits as Month / 12
        // for the year and Month % 12 + 1 for the month, e.g. 24289 gives February 2024.
        const CarluneHistory::TChartSeries engine = MonthlySeries(figures.Totals.Money);
        for (const TMonthTotals &month : engine.Months)
            series.Months.push_back({MonthName(month), month.Month / 12, month.Month % 12 + 1,
                                     month.Stake, month.Winnings, month.WinningsKnown});
        series.DatedDraws = engine.Dated.Draws;
        // Undated draws fall in no month: they are the total's draws less the dated ones, e.g. 120
        // in the total and 118 dated give 2.
        series.UndatedDraws = figures.Totals.Money.Total.Draws - engine.Dated.Draws;
        return series;
    }

    THistoryReport Report(const TFigures &figures) const
    {
        // The period's totals joined with the book's counts and file names, which no period
        // changes.
        return {figures.Totals, Book.Counts, Book.TextNames};
    }

    bool IsNew(std::size_t record, const TNewDraws &newDraws) const
    {
        // A record is new when its valid date is among `newDraws`; an undated record never is.
        return Dates[record].isValid() && newDraws.contains(Dates[record]);
    }

    std::size_t FileOf(std::size_t record) const
    {
        // TextFiles maps the record's text to its file's index in FileNames, the order Paths()
        // keeps.
        return Book.TextFiles[Book.Records[record].Draw.File];
    }

    THistoryBook Book;
    std::vector<QDate> Dates; // of each record; invalid when undated
    // What every draw read paid each rank, whatever the period shown: the
    // averages the expectation takes, as carlune-check's.
    TRankPayoutTotals Payouts;

  private:
    mutable std::mutex FLastMutex; // the loader's thread and the UI's
    // Mutable so that the const views can fill the cache; every read and write of these is under
    // FLastMutex.
    mutable std::shared_ptr<const TFigures> FLast;
    mutable TPeriod FLastPeriod;
    mutable TPlayedDraws FLastPlayed;
    mutable std::size_t FFiguresMade = 0;
};

HistoryDocument::TLoadResult HistoryDocument::Load(const QStringList &paths, const QDate &today,
                                                   const TProgress &progress,
                                                   const std::function<bool()> &cancelled)
{
    // toStdString gives the paths' UTF-8 bytes.
    std::vector<std::string> names;
    for (const QString &path : paths)
        names.push_back(path.toStdString());
    // Today comes from the caller and is converted to the engine's day before the checks.
    const THistoryChecks checks{DayOfQDate(today), false};
    try {
        // The reader reports bytes read against the total; cancellation is checked at each report
        // and thrown as TCancel, the callback having no other way to stop the read.
        auto read = ReadHistoryBook(names, checks, [&](const TReadProgress &bytes) {
            if (cancelled())
                throw TCancel{};
            if (progress)
                progress(static_cast<std::int64_t>(bytes.Read),
                         static_cast<std::int64_t>(bytes.Total));
        });
        // Checked once more after the read: a cancel asked after the last report still wins over a
        // finished book.
        if (cancelled())
            return TCancelled{};
        if (auto *refusal = std::get_if<TFileRefusal>(&read)) {
            QStringList reasons;
            for (const std::string &reason : refusal->Reasons)
                reasons.push_back(Text(reason));
            // The refused file's index is the same in `names` and `paths`, so the refusal names
            // the path as given.
            return TRefusal{paths[static_cast<qsizetype>(refusal->File)], reasons};
        }
        // The book moves into TData; the document is handed out shared and const.
        return std::make_shared<const HistoryDocument>(
            std::make_unique<TData>(std::get<THistoryBook>(std::move(read))));
    } catch (const TCancel &) {
        return TCancelled{};
    } catch (const std::bad_alloc &) {
        return TRefusal{paths.join(QStringLiteral(", ")),
                        {QObject::tr("mémoire insuffisante pour tout lire")}};
    }
}

HistoryDocument::HistoryDocument(std::unique_ptr<TData> data) : FData(std::move(data)) {}
HistoryDocument::~HistoryDocument() = default;

QStringList HistoryDocument::Paths() const
{
    QStringList paths;
    // The book's names, decoded as UTF-8.
    for (const std::string &name : FData->Book.FileNames)
        paths.push_back(Text(name));
    return paths;
}

QVector<TFileDates> HistoryDocument::FileDates() const
{
    const THistoryBook &book = FData->Book;
    QVector<TFileDates> files;
    // One entry per file, in Paths' order, so the file indices from FileOf and TextFiles index
    // straight into it.
    for (const QString &path : Paths())
        files.push_back({path, {}});
    for (std::size_t i = 0; i < book.Records.size(); ++i)
        if (FData->Dates[i].isValid())
            files[static_cast<qsizetype>(FData->FileOf(i))].Dates.push_back(FData->Dates[i]);
    // Each of the book's copies adds its day to the file of its text.
    for (const TBookCopy &copy : book.Copies)
        files[static_cast<qsizetype>(book.TextFiles[copy.Text])].Dates.push_back(DateOf(copy.Day));
    // Sorted, then made unique: a date held twice by one file is listed once.
    for (TFileDates &file : files) {
        std::sort(file.Dates.begin(), file.Dates.end());
        file.Dates.erase(std::unique(file.Dates.begin(), file.Dates.end()), file.Dates.end());
    }
    return files;
}

QDate HistoryDocument::FirstDate() const
{
    QDate first;
    // Undated records are skipped; with no dated record the result stays an invalid QDate.
    for (const QDate &date : FData->Dates)
        if (date.isValid() && (!first.isValid() || date < first))
            first = date;
    return first;
}

QDate HistoryDocument::LastDate() const
{
    QDate last;
    // Same walk as FirstDate, keeping the latest date.
    for (const QDate &date : FData->Dates)
        if (date.isValid() && (!last.isValid() || date > last))
            last = date;
    return last;
}

TReportTable HistoryDocument::Table(TTableKind kind, const TPeriod &period,
                                    const TNewDraws &newDraws, const TPlayedDraws &played) const
{
    const TData &data = *FData;
    switch (kind) {
    case TTableKind::Draws: {
        // Text cells, with the draws played deciding each row's stake and winnings.
        TDrawRowWriter rows(TFormat::Text, data.Book.TextNames, played);
        TReportTable table;
        for (const std::string_view cell : rows.HeaderCells())
            table.Header.push_back(Text(cell));
        // The day beside the date, and whether the draw is new.
        table.Header.insert(2, QObject::tr("Jour"));
        table.Header.push_back(QObject::tr("Nouveau"));
        for (std::size_t i = 0; i < data.Book.Records.size(); ++i) {
            if (!period.Contains(data.Dates[i]))
                continue;
            const TBookRecord &record = data.Book.Records[i];
            table.AddRow(rows.TypedCells(record.Scored(played)));
            // Each row takes the day at index 2 and the new flag last, as the header does; the
            // facts are inserted at the same places, so Facts[r][c] still goes with Rows[r][c].
            QStringList &cells = table.Rows.back();
            QVector<TCellFact> &facts = table.Facts.back();
            cells.insert(2, record.Draw.Day
                                ? Text(SoftwareUtils::WeekdayName(weekday(*record.Draw.Day)))
                                : QString());
            facts.insert(2, TCellFact{});
            const bool fresh = data.IsNew(i, newDraws);
            cells.push_back(fresh ? QObject::tr("oui") : QString());
            facts.push_back(TCellFact{});
            // Marked holds one flag per row shown, pushed in step with Rows, only for records of
            // the period.
            table.Marked.push_back(fresh);
        }
        return table;
    }
    case TTableKind::Ranks:
    case TTableKind::Years:
    case TTableKind::Grids: {
        // One call to Figures serves whichever of the three tables is asked.
        const THistoryReport report = data.Report(*data.Figures(period, played));
        if (kind == TTableKind::Ranks)
            return ReportOf(RankTable(report, TFormat::Text), 2);
        if (kind == TTableKind::Years)
            return ReportOf(YearTable(report, TFormat::Text), 1);
        // The window has room for the grid column's whole name, which the
        // command line shortens; the exports keep the command line's.
        TReportTable grids = ReportOf(GridTable(report, TFormat::Text), 1);
        // Static: compiled at first use and kept across calls.
        static const QRegularExpression rank(QStringLiteral("^R(\\d+)$"));
        for (QString &name : grids.Header) {
            // Renamed on screen only; SpreadsheetCsv writes the engine's header as it comes.
            if (name == QLatin1String("Comb"))
                name = QObject::tr("Combinaison");
            // "R1" to "R13", told as carlune-check's report tells them.
            const QRegularExpressionMatch match = rank.match(name);
            // HeaderNotes gets one entry per header cell, empty unless the name is "R" and digits:
            // "R7" gets the note for rank 7, "Combinaison" an empty one.
            grids.HeaderNotes.push_back(
                match.hasMatch()
                    ? QObject::tr("Rang %1 : tirages où la grille a gagné ce rang, aux rangs "
                                  "d'aujourd'hui")
                          .arg(match.captured(1))
                    : QString());
        }
        return grids;
    }
    case TTableKind::Skipped: {
        return ReportOf(SkippedTable(data.Book), 0);
    }
    case TTableKind::Chances: // from the odds counted: ChancesTable
        break;
    }
    // Reached only for the chances: an empty table.
    return {};
}

TChartSeries HistoryDocument::Chart(const TPeriod &period, const TPlayedDraws &played) const
{
    // Goes through the cache, so a chart asked with the same period as the tables costs no new
    // sum.
    return TData::Series(*FData->Figures(period, played));
}

QString HistoryDocument::Summary(const TPeriod &period, const TNewDraws &newDraws,
                                 const TPlayedDraws &played) const
{
    const TData &data = *FData;
    // `kept` keeps the shared figures alive while `figures` refers into them, even if another call
    // replaces the cache meanwhile.
    const auto kept = data.Figures(period, played);
    const TData::TFigures &figures = *kept;
    const THistoryMoney &money = figures.Totals.Money;
    const TMoney &total = money.Total;
    QStringList lines;
    QDate first, last;
    std::optional<std::size_t> latest;
    // First and last are the dates of the period's draws, not the period's ends; `latest` is the
    // record of the last date, the first read of those sharing it, since only a strictly later
    // date replaces it.
    for (const std::size_t i : figures.Records) {
        const QDate date = data.Dates[i];
        if (!date.isValid())
            continue;
        if (!first.isValid() || date < first)
            first = date;
        if (!last.isValid() || date > last)
            last = date, latest = i;
    }
    // The draws of the period, played or not.
    const auto read = static_cast<unsigned>(figures.Records.size());
    const QString draws = Counted(read, QObject::tr("tirage"), QObject::tr("tirages"));
    if (read == 0) {
        // No day lies between them: the dates typed are to be set right,
        // not the history.
        if (period.From.isValid() && period.To.isValid() && period.From > period.To)
            return QObject::tr("La période choisie finit avant de commencer : du %1 au %2.")
                .arg(period.From.toString(QStringLiteral("dd/MM/yyyy")),
                     period.To.toString(QStringLiteral("dd/MM/yyyy")));
        return QObject::tr("Aucun tirage dans la période choisie.");
    }
    // With no dated draw, `first` stays invalid and the line counts the undated draws instead.
    lines.push_back(first.isValid() ? QObject::tr("Période : du %1 au %2, %3.")
                                          .arg(first.toString(QStringLiteral("dd/MM/yyyy")),
                                               last.toString(QStringLiteral("dd/MM/yyyy")), draws)
                                    : QObject::tr("Tirages sans date : %1.").arg(draws));
    // Winnings some of which had no payout are unknown, as in the tables.
    const bool unknown = total.UnknownWinnings != 0;
    // When any winning draw had no payout, both the winnings and the net are told unknown, not
    // only the winnings.
    lines.push_back(QObject::tr("Mise : %1. Gains : %2. Résultat net : %3.")
                        .arg(AmountText(total.Stake),
                             unknown ? QObject::tr("inconnus") : AmountText(total.Winnings),
                             unknown ? QObject::tr("inconnu") : AmountText(total.Net())));
    // Told only when some draws are not played, e.g. 40 played of 52 read gives "40 sur 52".
    if (!played.EveryDraw())
        lines.push_back(QObject::tr("Tirages joués : %1, %2 sur %3 ; les autres ne comptent ni "
                                    "mise ni gains.")
                            .arg(Text(PlayedText(played)))
                            .arg(total.Draws)
                            .arg(read));
    // No payouts at all takes precedence over the count of winning draws without one.
    if (money.NoPayouts())
        lines.push_back(QObject::tr("Gains inconnus : %1.").arg(Text(NoPayoutsMessage())));
    else if (unknown)
        lines.push_back(QObject::tr("Tirages gagnants sans rapport des gains (gains inconnus) : "
                                    "%1 ; gains connus : %2.")
                            .arg(total.UnknownWinnings)
                            .arg(AmountText(total.Winnings)));
    if (latest) {
        const TScoredDraw scored = data.Book.Records[*latest].Scored(played);
        const std::vector<TGridWin> wins = GridWins(scored);
        // `latest` is set only from a valid date, which only a record with a day gives, so
        // Draw.Day holds a day here.
        QString text = QObject::tr("Dernier tirage : %1 %2, %3")
                           .arg(Text(SoftwareUtils::WeekdayName(weekday(*scored.Draw.Day))),
                                Text(scored.Draw.Date), Text(DrawText(scored.Draw.Draw)));
        // Not played, it counts for nothing: what it would have won is told
        // as such.
        if (!scored.Played)
            text += QObject::tr(", non joué, il aurait donné");
        if (wins.empty()) {
            text += QObject::tr(" : aucune grille gagnante.");
        } else {
            QStringList grids;
            for (const TGridWin &win : wins)
                grids.push_back(
                    QObject::tr("grille %1, rang %2, %3")
                        .arg(win.Grid + 1)
                        .arg(win.Rank)
                        .arg(win.Payout ? AmountText(*win.Payout) : QObject::tr("gain inconnu")));
            text +=
                QStringLiteral(" : ") +
                Counted(static_cast<unsigned>(wins.size()), QObject::tr("grille gagnante"),
                        QObject::tr("grilles gagnantes")) +
                QStringLiteral(", ") +
                (scored.Winnings ? AmountText(*scored.Winnings) : QObject::tr("gains inconnus")) +
                QStringLiteral(" (") + grids.join(QStringLiteral(" ; ")) + QStringLiteral(").");
        }
        lines.push_back(text);
    }
    if (!newDraws.isEmpty()) {
        TMoney fresh;
        unsigned freshNotPlayed = 0;
        for (const std::size_t i : figures.Records)
            if (data.IsNew(i, newDraws)) {
                const TScoredDraw scored = data.Book.Records[i].Scored(played);
                if (scored.Played)
                    fresh.Add(scored.Stake, scored.Winnings);
                else
                    ++freshNotPlayed;
            }
        // The count then covers the new draws not played too, whose stake and winnings were left
        // out, e.g. 3 played and 1 not give "4 tirages".
        fresh.Draws += freshNotPlayed;
        lines.push_back(
            QObject::tr("Nouveaux depuis la dernière ouverture : %1, %2 de gains.")
                .arg(Counted(fresh.Draws, QObject::tr("tirage"), QObject::tr("tirages")),
                     fresh.UnknownWinnings != 0 ? QObject::tr("inconnus")
                                                : AmountText(fresh.Winnings)));
    }
    return lines.join(u'\n');
}

QString HistoryDocument::ChartDescription(const TPeriod &period, const TPlayedDraws &played) const
{
    // The engine's series from the cached figures, the same months the chart draws.
    const CarluneHistory::TChartSeries series =
        MonthlySeries(FData->Figures(period, played)->Totals.Money);
    const std::vector<TMonthTotals> &months = series.Months;
    if (months.empty())
        return QObject::tr("Aucun tirage daté dans la période.");
    const TMonthTotals &first = months.front(), &last = months.back();
    // The last month's cumulative sums give the period's stake, winnings and net, and its flag is
    // taken as the whole series'.
    const bool known = last.WinningsKnown;
    QString text =
        QObject::tr("Mise et gains cumulés, mois par mois, de %1 à %2 : mise %3, gains %4, "
                    "résultat net %5.")
            .arg(MonthName(first), MonthName(last), AmountText(last.Stake),
                 known ? AmountText(last.Winnings) : QObject::tr("inconnus"),
                 known ? AmountText(last.Winnings - last.Stake) : QObject::tr("inconnu"));
    if (known)
        return text;
    // Where the winnings' line stops, as the chart draws it.
    const auto unknown = std::find_if(months.begin(), months.end(), [](const TMonthTotals &month) {
        return !month.WinningsKnown;
    });
    return text + u' ' +
           QObject::tr("Gains cumulés inconnus dès %1 (%2 sans rapport des gains) : %3.")
               .arg(MonthName(*unknown),
                    Counted(series.Dated.UnknownWinnings, QObject::tr("tirage gagnant"),
                            QObject::tr("tirages gagnants")),
                    unknown == months.begin()
                        ? QObject::tr("pas de courbe des gains")
                        : QObject::tr("leur courbe s'arrête en %1").arg(MonthName(*(unknown - 1))));
}

QByteArray HistoryDocument::SpreadsheetCsv(TTableKind kind, const TPeriod &period,
                                           const TPlayedDraws &played) const
{
    const TData &data = *FData;
    return Spreadsheet([&](std::ostream &out) {
        switch (kind) {
        case TTableKind::Draws: {
            // Every record of the period in read order, with the engine's own header and columns:
            // no day or new column, unlike Table.
            TDrawRowWriter rows(TFormat::Csv, data.Book.TextNames, played);
            std::string text;
            rows.AppendHeader(text);
            for (std::size_t i = 0; i < data.Book.Records.size(); ++i)
                if (period.Contains(data.Dates[i]))
                    rows.Append(text, data.Book.Records[i].Scored(played));
            out << text;
            return;
        }
        case TTableKind::Ranks:
        case TTableKind::Years:
        case TTableKind::Grids: {
            const auto figures = data.Figures(period, played);
            // The engine's report block for the kind asked, from the same cached figures as the
            // screen's tables.
            WriteReportBlock(out,
                             kind == TTableKind::Ranks   ? TReportBlock::Ranks
                             : kind == TTableKind::Years ? TReportBlock::Years
                                                         : TReportBlock::Grids,
                             data.Report(*figures), TFormat::Csv, std::nullopt, played);
            return;
        }
        case TTableKind::Skipped:
            SkippedTable(data.Book).Write(out, TFormat::Csv);
            return;
        case TTableKind::Chances: // from the odds counted: ChancesCsv
            return;
        }
    });
}

TReportTable HistoryDocument::ChancesTable(TChancesTable table, const TPeriod &period,
                                           const TOdds &odds, const TPlayedDraws &played) const
{
    const TData &data = *FData;
    // `odds` must hold the counted odds: it is dereferenced without a check.
    const auto figures = data.Figures(period, played);
    const TOddsHistory history{data.Payouts, figures->Counted};
    switch (table) {
    case TChancesTable::Wins:
        return ReportOf(LuckRankTable(LuckOf(*odds, history), TFormat::Text), 0);
    case TChancesTable::Winnings: {
        const std::vector<TPeriodLuck> luck = LuckOf(*odds, history);
        // The last row is a summary only when there is more than one period of rules: two periods
        // give one summary row, one period none.
        return ReportOf(LuckMoneyTable(luck, TFormat::Text), luck.size() > 1 ? 1 : 0);
    }
    case TChancesTable::Odds:
        break;
    }
    // Every period's ranks, today's first, each row led by its rules.
    TReportTable ranks;
    for (const TPeriodOdds &rules : *odds) {
        const TTable rows =
            OddsRankTable(rules, GridCount, &data.Payouts.ByPeriod()[rules.Place], TFormat::Text);
        // The header is made once, from the first period's table with "Règles du" before it; every
        // later period's rows go under it.
        if (ranks.Header.isEmpty()) {
            ranks.Header.push_back(QObject::tr("Règles du"));
            for (const TCell &cell : rows.Rows().front())
                ranks.Header.push_back(Text(cell.Text));
        }
        const sys_days from = rules.Period().From;
        // A date cell holding the rules' first day as days since the epoch, with its text; every
        // row of that period starts with it.
        const TCell first{TCellKind::Date,
                          from.time_since_epoch().count(),
                          true,
                          false,
                          0,
                          {},
                          {},
                          SoftwareUtils::DateText(from)};
        // From 1: row 0 is the engine table's header.
        for (std::size_t i = 1; i < rows.Rows().size(); ++i) {
            std::vector<TCell> cells{first};
            cells.insert(cells.end(), rows.Rows()[i].begin(), rows.Rows()[i].end());
            ranks.AddRow(cells);
        }
    }
    return ranks;
}

QString HistoryDocument::ChancesNote(const TPeriod &period, const TOdds &odds,
                                     const TPlayedDraws &played) const
{
    const TData &data = *FData;
    const auto figures = data.Figures(period, played);
    unsigned draws = 0;
    // Adds the draws counted in each period of rules that LuckOf returns for the figures.
    for (const TPeriodLuck &luck : LuckOf(*odds, {data.Payouts, figures->Counted}))
        draws += luck.Draws;
    return QObject::tr("Chances des %1 grilles à un tirage, comptées sur tous les tirages "
                       "possibles de chaque période de règles, les rapports moyens de tout "
                       "l'historique lu. Attendu et advenu : %2 de la période.")
               .arg(GridCount)
               .arg(Counted(draws, QObject::tr("tirage compté"), QObject::tr("tirages comptés"))) +
           u'\n' + Text(LuckNote());
}

QByteArray HistoryDocument::ChancesCsv(const TPeriod &period, const TOdds &odds,
                                       const TPlayedDraws &played) const
{
    const TData &data = *FData;
    const auto figures = data.Figures(period, played);
    const TOddsHistory history{data.Payouts, figures->Counted};
    // The engine's odds report in CSV, with the history's payouts and counted draws, through the
    // same spreadsheet buffer.
    return Spreadsheet(
        [&](std::ostream &out) { WriteOddsReport(out, TFormat::Csv, *odds, GridCount, &history); });
}

TReportTable HistoryDocument::ChartTable(const TPeriod &period, const TPlayedDraws &played) const
{
    // The chart's months as a table for the screen, with no summary row.
    return ReportOf(MonthsTable(Chart(period, played), TFormat::Text), 0);
}

QByteArray HistoryDocument::MonthsCsv(const TPeriod &period, const TPlayedDraws &played) const
{
    const TChartSeries series = Chart(period, played);
    // The same months table, written as CSV.
    return Spreadsheet(
        [&](std::ostream &out) { MonthsTable(series, TFormat::Csv).Write(out, TFormat::Csv); });
}

QByteArray HistoryDocument::ChartSvg(const TPeriod &period, const TPlayedDraws &played) const
{
    // The engine's SVG, from the cached figures' money totals.
    return QByteArray::fromStdString(MoneyChartSvg(FData->Figures(period, played)->Totals.Money));
}

std::size_t HistoryDocument::FiguresMade() const { return FData->FiguresMade(); }

QString HistoryDocument::AmountText(std::int64_t cents)
{
    // The engine's text for an amount given in cents.
    return Text(CarluneHistory::AmountText(cents, TFormat::Text));
}

std::optional<TDrawNews> HistoryDocument::DrawNews(const QDate &date,
                                                   const TPlayedDraws &played) const
{
    const TData &data = *FData;
    // The first record read with that date; a linear search over every date.
    const auto found = std::find(data.Dates.begin(), data.Dates.end(), date);
    // An invalid date is refused even when found: it would match an undated record's invalid date.
    if (!date.isValid() || found == data.Dates.end())
        return std::nullopt;
    const TBookRecord &record =
        data.Book.Records[static_cast<std::size_t>(found - data.Dates.begin())];
    const TScoredDraw scored = record.Scored(played);
    // The count of winning grids, the winnings if known, the claim date (invalid when the record
    // has none) and whether the draw counts as played.
    return TDrawNews{date, static_cast<int>(GridWins(scored).size()), scored.Winnings,
                     DateOf(record.Draw.ClaimBy), scored.Played};
}

} // namespace HistoryWindow
