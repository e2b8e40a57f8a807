// A table of the history's report as the window shows it: a header and rows
// of texts, written by the engine, with a sort key for each cell so that
// amounts, counts and dates sort by their value.
#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QVector>

namespace HistoryWindow {

struct TReportTable {
    QStringList Header;
    // What a header stands for, shown as its tooltip and told to screen
    // readers as its description; none where empty or missing.
    QStringList HeaderNotes;
    QVector<QStringList> Rows;
    // The last rows that sum up the others ("Sans gain", "Total"): they stay
    // at the end whatever the sort.
    int SummaryRows = 0;
    // Rows marked, by index (the draws new since the last opening).
    QVector<bool> Marked;
};

// The key a cell sorts by: a date "dd/mm/yyyy" as its day, an amount
// "−1 234,50 €" or a count as its number, any other text as itself.
QVariant SortKey(const QString &cell);

class ReportTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    static constexpr int SortRole = Qt::UserRole;
    static constexpr int SummaryRole = Qt::UserRole + 1; // bool: a summing row
    static constexpr int MarkedRole = Qt::UserRole + 2;  // bool: a marked row

    explicit ReportTableModel(QObject *parent = nullptr);

    void SetTable(TReportTable table);
    const TReportTable &Table() const { return FTable; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    TReportTable FTable;
    QVector<QVector<QVariant>> FKeys;
    // One alignment a column: right for a column of figures, left for one
    // of texts ("5 + 2" and "5" in one column are texts).
    QVector<bool> FFigures;
};

// Sorts by SortRole, the summing rows kept last.
class ReportSortModel : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    explicit ReportSortModel(QObject *parent = nullptr);

  protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};

} // namespace HistoryWindow
