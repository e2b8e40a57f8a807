/*
 * Serves the report table to views. TReportTable pairs each row of shown texts with the facts
 * behind them. SetTable takes a table and decides once per column whether it aligns right. data
 * answers the display roles and the custom roles from those facts, and other proxies build on
 * those roles. ReportSortModel orders rows by SortRole and keeps the summing rows last. Dates are
 * kept as days since 1970-01-01 and turned back into QDate when they are read.
 */
#include "history-window/ReportTableModel.h"

#include <QDate>
#include <QFont>

namespace HistoryWindow {

namespace {

// The days of 1970-01-01, the engine's dates' epoch, in QDate's count.
const qint64 EpochDay = QDate(1970, 1, 1).toJulianDay();

// A column of figures right-aligned; texts follow the column they are in.
enum class TAlignment { Either, Right, Left };

// A Text cell gives Either, so it never decides its column; every other kind votes Right or Left.
TAlignment AlignmentOf(const TCellFact &fact)
{
    switch (fact.Kind) {
    case TCellKind::Number:
    case TCellKind::Amount:
    case TCellKind::Rank:
    case TCellKind::Decimal:
        return TAlignment::Right;
    case TCellKind::Line:
        // "a.csv:12" and "ligne 12" read as texts.
        return fact.Named ? TAlignment::Left : TAlignment::Right;
    case TCellKind::Found:
    case TCellKind::Date:
    case TCellKind::Draw:
        return TAlignment::Left;
    case TCellKind::Text:
        break;
    }
    return TAlignment::Either;
}

// Takes the draw's values from first to last inclusive, skipping zeros and stopping at the draw's
// size; a first of 0 gives nothing. With first 1 and last 3 on {x, 4, 0, 17}, the result is {4,
// 17}.
QList<int> Positions(const SoftwareUtils::TCombination &draw, unsigned first, unsigned last)
{
    QList<int> values;
    for (unsigned i = first; i != 0 && i <= last && i < draw.size(); ++i)
        if (draw[i] != 0)
            values.push_back(draw[i]);
    return values;
}

} // namespace

TCellFact TCellFact::Of(const CarluneHistory::TCell &cell)
{
    // Copies the engine's cell field by field, narrowing Source to 32 bits.
    return {cell.Kind,  cell.Known, cell.Named, cell.Found, static_cast<std::uint32_t>(cell.Source),
            cell.Value, cell.Draw};
}

TCellFact TCellFact::Date(const QDate &date)
{
    // An invalid date gives a default fact, a Text cell, so it sorts and is spoken as its text.
    if (!date.isValid())
        return {};
    // Days from the epoch: 1970-01-02 is stored as 1, and 1969-12-31 as -1.
    return {TCellKind::Date, true, false, {}, 0, date.toJulianDay() - EpochDay, {}};
}

void TReportTable::AddRow(std::span<const CarluneHistory::TCell> cells)
{
    QStringList texts;
    QVector<TCellFact> facts;
    texts.reserve(static_cast<qsizetype>(cells.size()));
    facts.reserve(static_cast<qsizetype>(cells.size()));
    // Rows and Facts grow together, so index i of each describes the same line of the report.
    for (const CarluneHistory::TCell &cell : cells) {
        texts.push_back(
            QString::fromUtf8(cell.Text.data(), static_cast<qsizetype>(cell.Text.size())));
        facts.push_back(TCellFact::Of(cell));
    }
    Rows.push_back(std::move(texts));
    Facts.push_back(std::move(facts));
}

ReportTableModel::ReportTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void ReportTableModel::SetTable(TReportTable table)
{
    // The reset brackets the swap, so attached views and proxies drop their indexes into the old
    // rows.
    beginResetModel();
    FTable = std::move(table);
    std::vector<TAlignment> columns(static_cast<std::size_t>(FTable.Header.size()),
                                    TAlignment::Either);
    // The first Left vote is final, a Right vote holds until a Left one comes, and Text cells do
    // not vote. An amount column that also holds a named line such as "a.csv:12" ends up Left.
    // Cells past the header are ignored.
    for (const QVector<TCellFact> &row : FTable.Facts)
        for (qsizetype column = 0; column < std::min(row.size(), FTable.Header.size()); ++column) {
            TAlignment &alignment = columns[static_cast<std::size_t>(column)];
            const TAlignment cell = AlignmentOf(row[column]);
            if (cell != TAlignment::Either && alignment != TAlignment::Left)
                alignment = cell;
        }
    // One bool per header column; data reads it with value(), which gives false past its end.
    FFigures.clear();
    for (const TAlignment alignment : columns)
        FFigures.push_back(alignment == TAlignment::Right);
    endResetModel();
}

int ReportTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(FTable.Rows.size());
}

int ReportTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(FTable.Header.size());
}

TCellFact ReportTableModel::Fact(const QModelIndex &index) const
{
    // Facts may have fewer rows or columns than Rows; a missing fact is a default Text fact, so
    // that cell sorts by its text.
    if (index.row() >= FTable.Facts.size())
        return {};
    return FTable.Facts[index.row()].value(index.column());
}

QVariant ReportTableModel::data(const QModelIndex &index, int role) const
{
    // Rejects indexes from another model or out of range before Rows is indexed.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QStringList &row = FTable.Rows[index.row()];
    // The summing rows are the last SummaryRows rows. With 10 rows and SummaryRows 2, rows 8 and 9
    // are summing rows.
    const bool summary = index.row() >= FTable.Rows.size() - FTable.SummaryRows;
    // Marked may be shorter than Rows; the rows past its end count as unmarked.
    const bool marked = index.row() < FTable.Marked.size() && FTable.Marked[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return index.column() < row.size() ? row[index.column()] : QString();
    case Qt::TextAlignmentRole:
        return FFigures.value(index.column()) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                              : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::FontRole:
        if (summary || marked) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::ToolTipRole:
        return marked ? tr("Nouveau depuis la dernière ouverture") : QVariant();
    // Figures come back as qlonglong and dates as QDate. An unknown amount or a rank of 0 falls
    // through to its text, which lessThan puts after the figures.
    case SortRole: {
        const TCellFact fact = Fact(index);
        switch (fact.Kind) {
        case TCellKind::Number:
            return qlonglong{fact.Value};
        case TCellKind::Amount:
        case TCellKind::Rank:
        case TCellKind::Decimal:
            // "inconnu" and "-" after the figures, as texts.
            if (fact.Known && (fact.Kind != TCellKind::Rank || fact.Value != 0))
                return qlonglong{fact.Value};
            break;
        case TCellKind::Line:
            // By text read, then by line.
            return qlonglong{(static_cast<qint64>(fact.Source) << 40) + fact.Value};
        case TCellKind::Found:
            // Numbers weigh 16 times a star, so more numbers ranks higher while stars stay below
            // 16. 5 + 2 gives 82, above 4 + 2 at 66.
            return qlonglong{fact.Found.NumbersFound * 16 + fact.Found.StarsFound};
        case TCellKind::Date:
            return QDate::fromJulianDay(fact.Value + EpochDay);
        case TCellKind::Draw:
        case TCellKind::Text:
            break;
        }
        return index.column() < row.size() ? row[index.column()] : QString();
    }
    case KindRole:
        return static_cast<int>(Fact(index).Kind);
    case ValueRole: {
        const TCellFact fact = Fact(index);
        switch (fact.Kind) {
        case TCellKind::Number:
        case TCellKind::Line:
            return qlonglong{fact.Value};
        case TCellKind::Amount:
            // An unknown amount and a rank of 0 give an invalid QVariant, which callers can test
            // with isValid.
            return fact.Known ? QVariant(qlonglong{fact.Value}) : QVariant();
        case TCellKind::Rank:
            return fact.Value != 0 ? QVariant(qlonglong{fact.Value}) : QVariant();
        case TCellKind::Date:
            return QDate::fromJulianDay(fact.Value + EpochDay);
        case TCellKind::Found:
        case TCellKind::Draw:
        case TCellKind::Text:
        case TCellKind::Decimal: // told and copied as shown
            break;
        }
        return {};
    }
    case NumbersRole:
    case StarsRole: {
        const TCellFact fact = Fact(index);
        const bool numbers = role == NumbersRole;
        // A Found cell gives a one-element list holding its count of numbers or of stars.
        if (fact.Kind == TCellKind::Found)
            return QVariant::fromValue(
                QList<int>{numbers ? fact.Found.NumbersFound : fact.Found.StarsFound});
        if (fact.Kind != TCellKind::Draw)
            return {};
        // Draws and grids have their values at the same places in every period.
        const SoftwareUtils::TGameRules &rules = SoftwareUtils::EuroMillionsRules;
        // NumbersRole takes the number positions of the draw; StarsRole takes the star positions.
        return QVariant::fromValue(
            numbers ? Positions(fact.Draw, rules.FirstNumberPos, rules.LastNumberPos)
                    : Positions(fact.Draw, rules.FirstStarPos, rules.LastStarPos));
    }
    case SummaryRole:
        return summary;
    case MarkedRole:
        return marked;
    default:
        return {};
    }
}

QVariant ReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections out of range fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= FTable.Header.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return FTable.Header[section];
    // HeaderNotes may be shorter than Header; a missing or empty note gives no tooltip and no
    // description.
    if ((role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole) &&
        !FTable.HeaderNotes.value(section).isEmpty())
        return FTable.HeaderNotes[section];
    return {};
}

ReportSortModel::ReportSortModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    setSortRole(ReportTableModel::SortRole);
}

bool ReportSortModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const bool leftSummary = left.data(ReportTableModel::SummaryRole).toBool();
    const bool rightSummary = right.data(ReportTableModel::SummaryRole).toBool();
    // This is entered when exactly one side is a summing row, or when both are.
    if (leftSummary != rightSummary || leftSummary) {
        // Summing rows last in either order, among themselves as they came.
        const bool ascending = sortOrder() == Qt::AscendingOrder;
        if (leftSummary && rightSummary)
            return ascending ? left.row() < right.row() : left.row() > right.row();
        // The proxy reverses lessThan when descending, so each order answer is flipped by hand.
        // Ascending, left comes first only when right is a summing row; descending, it comes first
        // only when left is one. Between two summing rows, the flipped row test keeps their source
        // order.
        return ascending ? rightSummary : leftSummary;
    }
    const QVariant a = left.data(sortRole()), b = right.data(sortRole());
    // Mixed types: whichever side is not a QString comes first in ascending order.
    if (a.typeId() != b.typeId())
        // Figures before texts ("inconnu", "-").
        return a.typeId() != QMetaType::QString;
    if (a.typeId() == QMetaType::LongLong)
        return a.toLongLong() < b.toLongLong();
    if (a.typeId() == QMetaType::QDate)
        return a.toDate() < b.toDate();
    // Texts compare by the locale's collation rather than by code point.
    return QString::localeAwareCompare(a.toString(), b.toString()) < 0;
}

} // namespace HistoryWindow
