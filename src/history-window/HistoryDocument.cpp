#include "history-window/HistoryDocument.h"

#include "core/BuiltInCombinations.h"
#include "core/GamePeriods.h"
#include "history/Chart.h"
#include "history/GridScorer.h"
#include "history/GridTable.h"
#include "history/HistoryBook.h"
#include "history/HistorySummary.h"
#include "history/Money.h"
#include "history/ReportTables.h"
#include "history/SpreadsheetOutput.h"
#include "history/Utf8.h"

#include <QFileInfo>

#include <chrono>
#include <map>
#include <mutex>
#include <new>
#include <set>
#include <sstream>

namespace HistoryWindow {

using namespace CarluneHistory;
using namespace std::chrono;

namespace {

QString Text(const std::string &utf8) { return QString::fromStdString(utf8); }

QDate DateOf(const std::optional<sys_days> &day)
{
    if (!day)
        return {};
    const year_month_day date(*day);
    return QDate(static_cast<int>(date.year()), static_cast<int>(unsigned(date.month())),
                 static_cast<int>(unsigned(date.day())));
}

sys_days DayOf(const QDate &date)
{
    return sys_days(year(date.year()) / month(static_cast<unsigned>(date.month())) /
                    day(static_cast<unsigned>(date.day())));
}

QStringList Cells(const std::vector<std::string> &row)
{
    QStringList cells;
    cells.reserve(static_cast<qsizetype>(row.size()));
    for (const std::string &cell : row)
        cells.push_back(Text(cell));
    return cells;
}

TReportTable ReportOf(const TTable &table, int summaryRows)
{
    TReportTable report;
    const auto &rows = table.Rows();
    report.Header = Cells(rows.front());
    for (std::size_t i = 1; i < rows.size(); ++i)
        report.Rows.push_back(Cells(rows[i]));
    report.SummaryRows = summaryRows;
    return report;
}

// What carlune-check --tableur writes: a byte order mark, CR LF line ends.
template <typename TWrite> QByteArray Spreadsheet(TWrite write)
{
    std::stringbuf bytes;
    TSpreadsheetBuffer buffer(bytes);
    buffer.Start();
    std::ostream out(&buffer);
    write(out);
    out.flush();
    return QByteArray::fromStdString(bytes.str());
}

struct TCancel {};

// The engine reads and scores under the core's rules in force, which the
// program sets as carlune-check does: today's stars, 1 to 12. Once, before
// the first reading; every later use follows it.
void UseTodaysRules()
{
    static std::once_flag once;
    std::call_once(once, [] {
        SoftwareUtils::GameRules = SoftwareUtils::EuroMillionsRules;
        SoftwareUtils::GameRules.HighestStar = SoftwareUtils::CurrentGamePeriod().HighestStar;
    });
}

QString Counted(unsigned count, const QString &one, const QString &many)
{
    return QString::number(count) + u' ' + (count == 1 ? one : many);
}

} // namespace

class HistoryDocument::TData {
  public:
    explicit TData(THistoryBook book)
        : Book(std::move(book)), Grids(SoftwareUtils::BuiltInGrids()), Scorer(Grids)
    {
        Dates.reserve(Book.Draws.size());
        for (const TKeptDraw &kept : Book.Draws)
            Dates.push_back(DateOf(kept.Draw.Day));
    }

    // The draws of `period`, in the order read, and all that is summed of them.
    struct TFigures {
        std::vector<std::size_t> Draws;
        THistorySummary Summary;
        THistoryMoney Money;
    };

    void Figures(const TPeriod &period, TFigures &figures) const
    {
        for (std::size_t i = 0; i < Book.Draws.size(); ++i) {
            if (!period.Contains(Dates[i]))
                continue;
            const TScoredDraw scored = Score(i);
            figures.Draws.push_back(i);
            figures.Summary.Add(scored.Outcome);
            figures.Money.Add(scored);
        }
    }

    TScoredDraw Score(std::size_t draw) const
    {
        return ScoreDraw(Scorer, Book.Draws[draw].Draw, std::nullopt);
    }

    bool IsNew(std::size_t draw, const QVector<TFileDates> &newDraws) const
    {
        if (!Dates[draw].isValid())
            return false;
        const QString path = Text(Book.FileNames[Book.Draws[draw].File]);
        for (const TFileDates &file : newDraws)
            if (file.Path == path && file.Dates.contains(Dates[draw]))
                return true;
        return false;
    }

    THistoryBook Book;
    std::vector<SoftwareUtils::TCombination> Grids;
    TGridScorer Scorer;
    std::vector<QDate> Dates; // of each draw; invalid when undated
};

HistoryDocument::TLoadResult HistoryDocument::Load(const QStringList &paths, const QDate &today,
                                                   const TProgress &progress,
                                                   const std::atomic<bool> &cancel)
{
    UseTodaysRules();
    std::vector<std::string> names;
    std::vector<std::int64_t> before; // the bytes of the files before each
    std::int64_t total = 0;
    for (const QString &path : paths) {
        names.push_back(path.toStdString());
        before.push_back(total);
        total += QFileInfo(path).size();
    }
    const THistoryChecks checks{DayOf(today), false};
    try {
        auto read = ReadHistoryBook(names, checks, [&](std::size_t file, std::uint64_t bytes) {
            if (cancel.load())
                throw TCancel{};
            if (progress)
                progress(std::min(total, before[file] + static_cast<std::int64_t>(bytes)), total);
        });
        if (cancel.load())
            return TCancelled{};
        if (auto *refusal = std::get_if<TFileRefusal>(&read)) {
            QStringList reasons;
            for (const std::string &reason : refusal->Reasons)
                reasons.push_back(Text(reason));
            return TRefusal{paths[static_cast<qsizetype>(refusal->File)], reasons};
        }
        if (progress)
            progress(total, total);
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
    for (const std::string &name : FData->Book.FileNames)
        paths.push_back(Text(name));
    return paths;
}

QVector<TFileDates> HistoryDocument::FileDates() const
{
    QVector<TFileDates> files;
    for (const QString &path : Paths())
        files.push_back({path, {}});
    for (std::size_t i = 0; i < FData->Book.Draws.size(); ++i)
        if (FData->Dates[i].isValid())
            files[static_cast<qsizetype>(FData->Book.Draws[i].File)].Dates.push_back(
                FData->Dates[i]);
    return files;
}

QDate HistoryDocument::FirstDate() const
{
    QDate first;
    for (const QDate &date : FData->Dates)
        if (date.isValid() && (!first.isValid() || date < first))
            first = date;
    return first;
}

QDate HistoryDocument::LastDate() const
{
    QDate last;
    for (const QDate &date : FData->Dates)
        if (date.isValid() && (!last.isValid() || date > last))
            last = date;
    return last;
}

TReportTable HistoryDocument::Table(TTableKind kind, const TPeriod &period,
                                    const QVector<TFileDates> &newDraws) const
{
    const TData &data = *FData;
    switch (kind) {
    case TTableKind::Draws: {
        const TDrawRows rows(TFormat::Text, data.Book.FileNames);
        TReportTable table;
        table.Header = Cells(TDrawRows::HeaderCells());
        // The day beside the date, and whether the draw is new.
        table.Header.insert(2, QObject::tr("Jour"));
        table.Header.push_back(QObject::tr("Nouveau"));
        for (std::size_t i = 0; i < data.Book.Draws.size(); ++i) {
            if (!period.Contains(data.Dates[i]))
                continue;
            const TKeptDraw &kept = data.Book.Draws[i];
            QStringList cells = Cells(rows.Cells(data.Score(i), data.Book.FileNames[kept.File]));
            cells.insert(2, kept.Draw.Day
                                ? Text(SoftwareUtils::WeekdayName(weekday(*kept.Draw.Day)))
                                : QString());
            const bool fresh = data.IsNew(i, newDraws);
            cells.push_back(fresh ? QObject::tr("oui") : QString());
            table.Rows.push_back(cells);
            table.Marked.push_back(fresh);
        }
        return table;
    }
    case TTableKind::Ranks:
    case TTableKind::Years: {
        TData::TFigures figures;
        data.Figures(period, figures);
        return kind == TTableKind::Ranks
                   ? ReportOf(RankTable(figures.Summary, figures.Money, TFormat::Text), 2)
                   : ReportOf(YearTable(figures.Money, TFormat::Text), 1);
    }
    case TTableKind::Grids: {
        TGridTable totals(data.Grids);
        for (std::size_t i = 0; i < data.Book.Draws.size(); ++i)
            if (period.Contains(data.Dates[i]))
                totals.Add(data.Score(i));
        return ReportOf(totals.Table(TFormat::Text), 1);
    }
    case TTableKind::Skipped: {
        TReportTable table;
        table.Header = {QObject::tr("Fichier"), QObject::tr("Ligne"), QObject::tr("Raison")};
        for (const TFileProblem &problem : data.Book.Problems)
            table.Rows.push_back({Text(data.Book.FileNames[problem.File]),
                                  QString::number(problem.Problem.Line),
                                  Text(problem.Problem.Message)});
        return table;
    }
    }
    return {};
}

TChartSeries HistoryDocument::Chart(const TPeriod &period) const
{
    TData::TFigures figures;
    FData->Figures(period, figures);
    TChartSeries series;
    std::int64_t stake = 0, winnings = 0;
    for (const auto &[month, money] : figures.Money.ByMonth) {
        AddExactly(stake, money.Stake);
        AddExactly(winnings, money.Winnings);
        series.Months.push_back(
            {Text(MonthText(month)), month / 12, month % 12 + 1, stake, winnings});
    }
    return series;
}

QString HistoryDocument::Summary(const TPeriod &period, const QVector<TFileDates> &newDraws) const
{
    const TData &data = *FData;
    TData::TFigures figures;
    data.Figures(period, figures);
    const TMoney &total = figures.Money.Total;
    QStringList lines;
    QDate first, last;
    std::optional<std::size_t> latest;
    for (const std::size_t i : figures.Draws) {
        const QDate date = data.Dates[i];
        if (!date.isValid())
            continue;
        if (!first.isValid() || date < first)
            first = date;
        if (!last.isValid() || date > last)
            last = date, latest = i;
    }
    const QString draws = Counted(total.Draws, QObject::tr("tirage"), QObject::tr("tirages"));
    if (total.Draws == 0)
        return QObject::tr("Aucun tirage dans la période choisie.");
    lines.push_back(first.isValid() ? QObject::tr("Période : du %1 au %2, %3.")
                                          .arg(first.toString(QStringLiteral("dd/MM/yyyy")),
                                               last.toString(QStringLiteral("dd/MM/yyyy")), draws)
                                    : QObject::tr("Tirages sans date : %1.").arg(draws));
    lines.push_back(
        QObject::tr("Mise : %1. Gains : %2. Résultat net : %3.")
            .arg(AmountText(total.Stake), AmountText(total.Winnings), AmountText(total.Net())));
    if (total.UnknownWinnings != 0)
        lines.push_back(QObject::tr("Tirages gagnants sans rapport des gains (gains non "
                                    "comptés) : %1.")
                            .arg(total.UnknownWinnings));
    if (latest) {
        const TScoredDraw scored = data.Score(*latest);
        const std::vector<TGridWin> wins = GridWins(data.Grids, scored);
        QString text = QObject::tr("Dernier tirage : %1 %2, %3")
                           .arg(Text(SoftwareUtils::WeekdayName(weekday(*scored.Draw.Day))),
                                Text(scored.Draw.Date),
                                Text(Utf8FromWindows1252(SoftwareUtils::TrimText(
                                    SoftwareUtils::CombinationText(scored.Draw.Draw)))));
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
        unsigned fresh = 0;
        std::int64_t won = 0;
        for (const std::size_t i : figures.Draws)
            if (data.IsNew(i, newDraws)) {
                ++fresh;
                const TScoredDraw scored = data.Score(i);
                won += scored.Winnings.value_or(0);
            }
        lines.push_back(QObject::tr("Nouveaux depuis la dernière ouverture : %1, %2 de gains.")
                            .arg(Counted(fresh, QObject::tr("tirage"), QObject::tr("tirages")),
                                 AmountText(won)));
    }
    return lines.join(u'\n');
}

QString HistoryDocument::ChartDescription(const TPeriod &period) const
{
    const TChartSeries series = Chart(period);
    if (series.Months.isEmpty())
        return QObject::tr("Aucun tirage daté dans la période.");
    const TChartMonth &first = series.Months.front(), &last = series.Months.back();
    return QObject::tr("Mise et gains cumulés, mois par mois, de %1 à %2 : mise %3, gains %4, "
                       "résultat net %5.")
        .arg(first.Name, last.Name, AmountText(last.Stake), AmountText(last.Winnings),
             AmountText(last.Winnings - last.Stake));
}

QByteArray HistoryDocument::SpreadsheetCsv(TTableKind kind, const TPeriod &period) const
{
    const TData &data = *FData;
    return Spreadsheet([&](std::ostream &out) {
        switch (kind) {
        case TTableKind::Draws: {
            const TDrawRows rows(TFormat::Csv, data.Book.FileNames);
            std::string text = rows.Header();
            for (std::size_t i = 0; i < data.Book.Draws.size(); ++i)
                if (period.Contains(data.Dates[i]))
                    rows.Append(text, data.Score(i), data.Book.FileNames[data.Book.Draws[i].File]);
            out << text;
            return;
        }
        case TTableKind::Ranks:
        case TTableKind::Years: {
            TData::TFigures figures;
            data.Figures(period, figures);
            (kind == TTableKind::Ranks ? RankTable(figures.Summary, figures.Money, TFormat::Csv)
                                       : YearTable(figures.Money, TFormat::Csv))
                .Write(out, TFormat::Csv);
            return;
        }
        case TTableKind::Grids: {
            TGridTable totals(data.Grids);
            for (std::size_t i = 0; i < data.Book.Draws.size(); ++i)
                if (period.Contains(data.Dates[i]))
                    totals.Add(data.Score(i));
            totals.Table(TFormat::Csv).Write(out, TFormat::Csv);
            return;
        }
        case TTableKind::Skipped: {
            CarluneHistory::TTable table({"Fichier", "Ligne", "Raison"});
            for (const TFileProblem &problem : data.Book.Problems)
                table.AddRow({data.Book.FileNames[problem.File],
                              std::to_string(problem.Problem.Line), problem.Problem.Message});
            table.Write(out, TFormat::Csv);
            return;
        }
        }
    });
}

QByteArray HistoryDocument::MonthsCsv(const TPeriod &period) const
{
    const TChartSeries series = Chart(period);
    return Spreadsheet([&](std::ostream &out) {
        CarluneHistory::TTable table({"Mois", "Mise cumulée", "Gains cumulés"});
        for (const TChartMonth &month : series.Months)
            table.AddRow({month.Name.toStdString(),
                          CarluneHistory::AmountText(month.Stake, TFormat::Csv),
                          CarluneHistory::AmountText(month.Winnings, TFormat::Csv)});
        table.Write(out, TFormat::Csv);
    });
}

QByteArray HistoryDocument::ChartSvg(const TPeriod &period) const
{
    TData::TFigures figures;
    FData->Figures(period, figures);
    return QByteArray::fromStdString(MoneyChartSvg(figures.Money));
}

QString HistoryDocument::AmountText(std::int64_t cents)
{
    return Text(CarluneHistory::AmountText(cents, TFormat::Text));
}

} // namespace HistoryWindow
