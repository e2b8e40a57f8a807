// The string grid in the platform accessibility tree: a table whose cells,
// the fixed header row and column included, carry the cell texts.
#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QPair>

namespace Components {

class StringGrid;

void NotifyCellTextChanged(StringGrid *grid, int col, int row);
void NotifyRowNoteChanged(StringGrid *grid, int row);
void NotifyCurrentRowMoved(StringGrid *grid);
// Tells that the current row's cell has the focus, when the grid has it.
void NotifyFocus(StringGrid *grid);

// The table's rows are the grid's rows below the header row; the header
// row gives the column headers.

class StringGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit StringGridAccessible(StringGrid *grid);
    ~StringGridAccessible() override;
    StringGridAccessible(const StringGridAccessible &) = delete;
    StringGridAccessible &operator=(const StringGridAccessible &) = delete;

    StringGrid *Grid() const;
    // The cell at the grid's own column and row, header row included.
    QAccessibleInterface *GridCell(int col, int row) const;
    QAccessibleInterface *HeaderCell(int column) const;

    void *interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

    QAccessibleInterface *caption() const override;
    QAccessibleInterface *summary() const override;
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

  private:
    // Cell interfaces are made on demand and kept for the table's life, so a
    // cell keeps its identity for the accessibility bridge.
    mutable QHash<QPair<int, int>, QAccessible::Id> FCells;
};

} // namespace Components
