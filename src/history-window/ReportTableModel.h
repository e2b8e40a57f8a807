// A table of the history's report as the window shows it: a header, and rows
// of cells written by the engine, each with the fact it shows (an amount in
// cents, a count, a rank, a date, a draw, what a rank asks for), so that the
// cells sort by their value, align by their kind and are told to screen
// readers from their data.
#pragma once

#include "core/SoftwareUtils.h"
#include "history/Table.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <optional>
#include <span>

namespace HistoryWindow {

using CarluneHistory::TCellKind;

// What a cell shows, but its text: see CarluneHistory::TCell.
struct TCellFact {
    TCellKind Kind = TCellKind::Text;
    bool Known = true;
    bool Named = false;
    SoftwareUtils::TFound Found{};
    std::uint32_t Source = 0;
    std::int64_t Value = 0;
    SoftwareUtils::TCombination Draw{};

    static TCellFact Of(const CarluneHistory::TCell &cell);
    static TCellFact Number(std::int64_t value)
    {
        return {TCellKind::Number, true, false, {}, 0, value, {}};
    }
    // Nothing: "inconnu".
    static TCellFact Amount(std::optional<std::int64_t> cents)
    {
        return {TCellKind::Amount, cents.has_value(), false, {}, 0, cents.value_or(0), {}};
    }
    static TCellFact Date(const QDate &date);
};

struct TReportTable {
    QStringList Header;
    // What a header stands for, shown as its tooltip and told to screen
    // readers as its description; none where empty or missing.
    QStringList HeaderNotes;
    // The texts shown.
    QVector<QStringList> Rows;
    // What each cell of Rows shows; a cell without one is a text.
    QVector<QVector<TCellFact>> Facts;
    // The last rows that sum up the others ("Sans gain", "Total"): they stay
    // at the end whatever the sort.
    int SummaryRows = 0;
    // Rows marked, by index (the draws new since the last opening).
    QVector<bool> Marked;

    // A row of the engine's cells.
    void AddRow(std::span<const CarluneHistory::TCell> cells);
};

class ReportTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    // The value a cell sorts by: a count, an amount in cents, a rank or a
    // line as a number, a date as its day, any other cell as its text.
    static constexpr int SortRole = Qt::UserRole;
    static constexpr int SummaryRole = Qt::UserRole + 1; // bool: a summing row
    static constexpr int MarkedRole = Qt::UserRole + 2;  // bool: a marked row
    static constexpr int KindRole = Qt::UserRole + 3;    // int: the cell's TCellKind
    // An amount's cents, a count, a rank (none for "-"), a date's QDate;
    // none for an unknown amount and for texts.
    static constexpr int ValueRole = Qt::UserRole + 4;
    // A draw's numbers, then its stars, as QList<int>; a Found cell's
    // numbers and stars found, as QList<int>{numbers, stars}.
    static constexpr int NumbersRole = Qt::UserRole + 5;
    static constexpr int StarsRole = Qt::UserRole + 6;

    explicit ReportTableModel(QObject *parent = nullptr);

    void SetTable(TReportTable table);
    const TReportTable &Table() const { return FTable; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    TCellFact Fact(const QModelIndex &index) const;

    TReportTable FTable;
    // One alignment a column: right for a column of figures, left for one
    // that holds a date, a draw or what a rank asks for.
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
