// What a screen reader says of a report table's cells, from what each cell
// holds (ReportTableModel's roles): a draw's or a grid's stars spelt out, a
// rank's found counts in words ("5 + 2" is "5 numéros et 2 étoiles"), an
// amount from its cents; the texts shown stay as they are.
#pragma once

#include <QIdentityProxyModel>

namespace HistoryWindow {

class SpokenCells : public QIdentityProxyModel {
    Q_OBJECT
  public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override;
};

} // namespace HistoryWindow
