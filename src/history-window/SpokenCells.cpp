/*
 * Replaces the accessible text of draw, found and known-amount cells with a spoken form built from
 * ReportTableModel's roles. Every other role is passed on unchanged to the source. Cells of any
 * other kind give an empty QVariant for the accessible text.
 */
#include "history-window/SpokenCells.h"

#include "history-window/HistoryDocument.h"
#include "history-window/ReportTableModel.h"
#include "qt-support/SpokenCombination.h"

namespace HistoryWindow {

namespace {

// "05", as the draws are shown.
QStringList TwoDigits(const QList<int> &values)
{
    QStringList texts;
    for (const int value : values)
        texts.push_back(QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')));
    return texts;
}

} // namespace

QVariant SpokenCells::data(const QModelIndex &index, int role) const
{
    if (role != Qt::AccessibleTextRole)
        return QIdentityProxyModel::data(index, role);
    // Both lists are read for every cell; they are empty except on Draw and Found cells.
    const QList<int> numbers = index.data(ReportTableModel::NumbersRole).value<QList<int>>();
    const QList<int> stars = index.data(ReportTableModel::StarsRole).value<QList<int>>();
    switch (static_cast<TCellKind>(index.data(ReportTableModel::KindRole).toInt())) {
    case TCellKind::Draw:
        // The numbers are joined with hyphens, so {5, 12} becomes "05-12"; the stars are passed as
        // a list.
        return QtSupport::SpokenCombination(TwoDigits(numbers).join(u'-'), TwoDigits(stars));
    case TCellKind::Found:
        // value(0) gives 0 if a list is empty.
        return QtSupport::SpokenFound(numbers.value(0), stars.value(0));
    case TCellKind::Amount:
        // An unknown amount has an invalid ValueRole and falls to the break.
        if (const QVariant cents = index.data(ReportTableModel::ValueRole); cents.isValid())
            return HistoryDocument::AmountText(cents.toLongLong());
        break;
    default:
        break;
    }
    // The text shown.
    return {};
}

} // namespace HistoryWindow
