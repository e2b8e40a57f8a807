#include "history-window/ReportTableModel.h"

#include <QDate>
#include <QFont>
#include <QRegularExpression>

#include <algorithm>

namespace HistoryWindow {

QVariant SortKey(const QString &cell)
{
    static const QRegularExpression date(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$"));
    if (date.match(cell).hasMatch())
        if (const QDate day = QDate::fromString(cell, QStringLiteral("dd/MM/yyyy")); day.isValid())
            return day;
    // Amounts as the engine writes them, in text ("9 680,10 €", "-72,00 €")
    // or CSV ("9680,10"); any kind of space, and a minus sign of either form.
    QString number;
    for (const QChar c : cell)
        if (!c.isSpace() && c != u'€')
            number += c == u'\u2212' ? u'-' : (c == u',' ? u'.' : c);
    static const QRegularExpression figure(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    if (!number.isEmpty() && figure.match(number).hasMatch())
        return number.toDouble();
    return cell;
}

ReportTableModel::ReportTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void ReportTableModel::SetTable(TReportTable table)
{
    beginResetModel();
    FTable = std::move(table);
    FKeys.clear();
    FKeys.reserve(FTable.Rows.size());
    for (const QStringList &row : FTable.Rows) {
        QVector<QVariant> keys;
        keys.reserve(row.size());
        for (const QString &cell : row)
            keys.push_back(SortKey(cell));
        FKeys.push_back(std::move(keys));
    }
    // A column of figures holds a figure, and no other cell with a digit:
    // the cells without one ("Total", "-") follow the column.
    FFigures.fill(false, FTable.Header.size());
    QVector<bool> texts(FTable.Header.size(), false);
    for (qsizetype row = 0; row < FTable.Rows.size(); ++row)
        for (qsizetype column = 0; column < FFigures.size(); ++column) {
            const QString cell = FTable.Rows[row].value(column);
            if (FKeys[row].value(column).typeId() == QMetaType::Double)
                FFigures[column] = true;
            else if (std::any_of(cell.cbegin(), cell.cend(), [](QChar c) { return c.isDigit(); }))
                texts[column] = true;
        }
    for (qsizetype column = 0; column < FFigures.size(); ++column)
        FFigures[column] = FFigures[column] && !texts[column];
    endResetModel();
}

int ReportTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(FTable.Rows.size());
}

int ReportTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(FTable.Header.size());
}

QVariant ReportTableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QStringList &row = FTable.Rows[index.row()];
    const bool summary = index.row() >= FTable.Rows.size() - FTable.SummaryRows;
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
    case SortRole:
        return FKeys[index.row()].value(index.column());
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
    if (orientation != Qt::Horizontal || section < 0 || section >= FTable.Header.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return FTable.Header[section];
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
    if (leftSummary != rightSummary || leftSummary) {
        // Summing rows last in either order, among themselves as they came.
        const bool ascending = sortOrder() == Qt::AscendingOrder;
        if (leftSummary && rightSummary)
            return ascending ? left.row() < right.row() : left.row() > right.row();
        return ascending ? rightSummary : leftSummary;
    }
    const QVariant a = left.data(sortRole()), b = right.data(sortRole());
    if (a.typeId() != b.typeId())
        // Figures before texts ("inconnu", "-").
        return a.typeId() == QMetaType::Double || (a.typeId() == QMetaType::QDate);
    if (a.typeId() == QMetaType::Double)
        return a.toDouble() < b.toDouble();
    if (a.typeId() == QMetaType::QDate)
        return a.toDate() < b.toDate();
    return QString::localeAwareCompare(a.toString(), b.toString()) < 0;
}

} // namespace HistoryWindow
