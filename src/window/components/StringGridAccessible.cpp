/*
 * Exposes a StringGrid to Qt accessibility as a table. StringGridAccessible answers the table and
 * child queries. GridCell makes one cell interface per grid column and row on first request,
 * registers it with QAccessible and keeps its id in FCells, so later lookups return the same
 * object. Child indices run row by row over every grid row, the header row included, but the table
 * interface's row numbers start below the fixed rows, so cellAt, rowDescription and the selection
 * methods add or subtract FixedRows. The free Notify functions reach the table only while
 * accessibility is active, and the grid's current row stands as the single selected row.
 */
#include "window/components/StringGridAccessible.h"

#include "window/components/StringGrid.h"

namespace Components {

namespace {

// A cell, at the grid's own column and row. The header row stands apart
// from the table's rows, as the header of a table view does: its cells offer
// no table cell interface of their own.
class StringGridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
  public:
    // The table deletes every cell it registered in its own destructor, so FTable stays valid for
    // as long as the cell exists.
    StringGridCellAccessible(StringGridAccessible *table, int col, int row)
        : FTable(table), FCol(col), FRow(row)
    {
    }

    bool isValid() const override
    {
        // A cell held in FCells is kept after the grid shrinks, so it checks its column and row
        // against the grid's present size each time rather than only at creation.
        return FTable->isValid() && FCol < Grid()->ColCount() && FRow < Grid()->RowCount();
    }
    // No QObject backs a cell; it exists only as this interface.
    QObject *object() const override { return nullptr; }
    // Cells are leaves: they have no children, so point lookups and index lookups stop at the
    // table.
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return FTable; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    // The cell's spoken form, where it has one; a result row's cells
    // describe themselves with the row's note.
    QString text(QAccessible::Text type) const override
    {
        // The name comes from the grid for this column and row. Only rows below the header carry
        // the row's note as their description.
        if (type == QAccessible::Name)
            return Grid()->AccessibleName(FCol, FRow);
        if (type == QAccessible::Description && !IsHeader())
            return Grid()->RowNote(FRow);
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        // CellRect is in viewport coordinates. An empty rect, which state() also reads as
        // invisible, is returned as is instead of being mapped.
        const QRect cell = Grid()->CellRect(FCol, FRow);
        if (cell.isEmpty()) {
            return {};
        }
        // Only the top-left corner needs mapping to screen coordinates; the size is the same in
        // both.
        return {Grid()->viewport()->mapToGlobal(cell.topLeft()), cell.size()};
    }

    QAccessible::Role role() const override
    {
        // The header row is tested first, so a corner cell in both a fixed row and a fixed column
        // counts as a column header.
        if (FRow < Grid()->FixedRows()) {
            return QAccessible::ColumnHeader;
        }
        return FCol < Grid()->FixedCols() ? QAccessible::RowHeader : QAccessible::Cell;
    }

    QAccessible::State state() const override
    {
        // Fixed cells are neither selectable nor focusable. The focused cell is the one at the
        // current row and ReadCol, and only while the grid widget holds the keyboard focus,
        // matching focusChild().
        QAccessible::State state;
        state.readOnly = true;
        state.selectable = !IsFixed();
        state.selected = isSelected();
        state.focusable = !IsFixed();
        state.focused = FRow == Grid()->Row() && FCol == Grid()->ReadCol() && Grid()->hasFocus();
        state.invisible = Grid()->CellRect(FCol, FRow).isEmpty();
        state.offscreen = state.invisible;
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Header cells offer no table cell interface, as a table view's header does not; every
        // other cell answers as its own table cell.
        if (type == QAccessible::TableCellInterface && !IsHeader()) {
            return static_cast<QAccessibleTableCellInterface *>(this);
        }
        return nullptr;
    }

    // Selection is whole-row: every non-fixed cell of the grid's current row counts as selected,
    // in line with the table's selectedCells().
    bool isSelected() const override { return !IsFixed() && FRow == Grid()->Row(); }
    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
        // The column header is always grid row 0 of this column, whatever FixedRows is.
        return {FTable->HeaderCell(FCol)};
    }
    QList<QAccessibleInterface *> rowHeaderCells() const override
    {
        // Cells in the fixed columns have no row header; any other cell names column 0 of its own
        // row.
        if (FCol < Grid()->FixedCols())
            return {};
        return {FTable->GridCell(0, FRow)};
    }
    int columnIndex() const override { return FCol; }
    // For example, with one header row, grid row 3 is table row 2.
    int rowIndex() const override { return FRow - Grid()->FixedRows(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return FTable; }

    // Where the cell stands among the table's children.
    int ChildIndex() const { return FRow * FTable->columnCount() + FCol; }

  private:
    StringGrid *Grid() const { return FTable->Grid(); }
    bool IsHeader() const { return FRow < Grid()->FixedRows(); }
    // A cell counts as fixed if it lies in a fixed column or in a header row.
    bool IsFixed() const { return FCol < Grid()->FixedCols() || IsHeader(); }

    StringGridAccessible *FTable;
    int FCol;
    int FRow;
};

// Returns null while no assistive client is active, so every notify function does nothing then.
// Otherwise the grid's interface is used only if it is a StringGridAccessible.
StringGridAccessible *TableOf(StringGrid *grid)
{
    if (!QAccessible::isActive()) {
        return nullptr;
    }
    return dynamic_cast<StringGridAccessible *>(QAccessible::queryAccessibleInterface(grid));
}

void Notify(QAccessibleInterface *cell, QAccessible::Event type)
{
    // GridCell gives null for coordinates outside the grid, and then no event is sent.
    if (cell != nullptr) {
        QAccessibleEvent event(cell, type);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace

void NotifyCellTextChanged(StringGrid *grid, int col, int row)
{
    if (StringGridAccessible *table = TableOf(grid)) {
        Notify(table->GridCell(col, row), QAccessible::NameChanged);
    }
}

// The note is the description of every non-header cell in the row, but the event goes only to the
// cell in ReadCol.
void NotifyRowNoteChanged(StringGrid *grid, int row)
{
    if (StringGridAccessible *table = TableOf(grid)) {
        Notify(table->GridCell(grid->ReadCol(), row), QAccessible::DescriptionChanged);
    }
}

void NotifyCurrentRowMoved(StringGrid *grid)
{
    if (StringGridAccessible *table = TableOf(grid)) {
        // The selection event goes to the cell in ReadCol of the new current row. NotifyFocus then
        // checks the grid's focus itself.
        QAccessibleInterface *cell = table->GridCell(grid->ReadCol(), grid->Row());
        Notify(cell, QAccessible::Selection);
        NotifyFocus(grid);
    }
}

void NotifyFocus(StringGrid *grid)
{
    if (StringGridAccessible *table = TableOf(grid); table != nullptr && grid->hasFocus()) {
        Notify(table->GridCell(grid->ReadCol(), grid->Row()), QAccessible::Focus);
    }
}

StringGridAccessible::StringGridAccessible(StringGrid *grid)
    : QAccessibleWidget(grid, QAccessible::Table)
{
}

StringGridAccessible::~StringGridAccessible()
{
    // Each cell made by GridCell was registered. Deleting it by id frees it and drops it from the
    // registry before its FTable pointer could dangle.
    for (const QAccessible::Id id : std::as_const(FCells)) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

// The widget is the grid handed to the constructor, so the static cast holds.
StringGrid *StringGridAccessible::Grid() const { return static_cast<StringGrid *>(widget()); }

void *StringGridAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface) {
        return static_cast<QAccessibleTableInterface *>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

// The header cells first, then the cells row by row.
int StringGridAccessible::childCount() const { return Grid()->RowCount() * columnCount(); }

// The index runs row by row over grid rows: with 4 columns, index 9 is column 1 of row 2.
QAccessibleInterface *StringGridAccessible::child(int index) const
{
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    return GridCell(index % columnCount(), index / columnCount());
}

int StringGridAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // Only cells of this table have an index. Any other interface, including a cell of another
    // grid's table, gives -1.
    const auto *cell = dynamic_cast<const StringGridCellAccessible *>(child);
    return cell != nullptr && cell->parent() == this ? cell->ChildIndex() : -1;
}

QAccessibleInterface *StringGridAccessible::childAt(int x, int y) const
{
    int col = 0;
    int row = 0;
    // The screen point is mapped into the viewport. CellAt fills col and row and returns false
    // outside any cell, which gives null.
    const QPoint position = Grid()->viewport()->mapFromGlobal(QPoint(x, y));
    return Grid()->CellAt(position, col, row) ? GridCell(col, row) : nullptr;
}

QAccessibleInterface *StringGridAccessible::focusChild() const
{
    return Grid()->hasFocus() ? GridCell(Grid()->ReadCol(), Grid()->Row()) : nullptr;
}

QAccessibleInterface *StringGridAccessible::caption() const { return nullptr; }
QAccessibleInterface *StringGridAccessible::summary() const { return nullptr; }

// The table row is turned into a grid row by adding FixedRows: with one header row, table row 0 is
// grid row 1. A negative row is refused first, because it would otherwise land on a header row.
QAccessibleInterface *StringGridAccessible::cellAt(int row, int column) const
{
    if (row < 0) {
        return nullptr;
    }
    return GridCell(column, row + Grid()->FixedRows());
}

QAccessibleInterface *StringGridAccessible::HeaderCell(int column) const
{
    return GridCell(column, 0);
}

QAccessibleInterface *StringGridAccessible::GridCell(int col, int row) const
{
    // Any out-of-range coordinate gives null.
    if (row < 0 || row >= Grid()->RowCount() || col < 0 || col >= columnCount()) {
        return nullptr;
    }
    const QPair<int, int> key(col, row);
    // A cached id is turned back into its interface, so the same column and row yield the same
    // object while the table lives.
    if (const auto found = FCells.constFind(key); found != FCells.constEnd()) {
        return QAccessible::accessibleInterface(*found);
    }
    // The cell keeps a non-const table pointer, so this const method casts constness away to
    // create it.
    auto *self = const_cast<StringGridAccessible *>(this);
    auto *cell = new StringGridCellAccessible(self, col, row);
    FCells.insert(key, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

int StringGridAccessible::selectedCellCount() const
{
    return static_cast<int>(selectedCells().size());
}

QList<QAccessibleInterface *> StringGridAccessible::selectedCells() const
{
    QList<QAccessibleInterface *> cells;
    // Every non-fixed column of the current row: with 5 columns and one fixed column, that makes 4
    // cells.
    for (int col = Grid()->FixedCols(); col < columnCount(); ++col) {
        cells.append(GridCell(col, Grid()->Row()));
    }
    return cells;
}

QString StringGridAccessible::columnDescription(int column) const
{
    // A column is described by the header row's text in that column.
    return Grid()->Cell(column, 0);
}

QString StringGridAccessible::rowDescription(int row) const
{
    // A table row is described by column 0 of the matching grid row.
    return Grid()->Cell(0, row + Grid()->FixedRows());
}
int StringGridAccessible::selectedColumnCount() const { return 0; }
// One row always counts as selected: the grid's current row.
int StringGridAccessible::selectedRowCount() const { return 1; }
int StringGridAccessible::columnCount() const { return Grid()->ColCount(); }
// The result rows: the header row is told apart, as the column headers.
int StringGridAccessible::rowCount() const { return Grid()->RowCount() - Grid()->FixedRows(); }
QList<int> StringGridAccessible::selectedColumns() const { return {}; }
QList<int> StringGridAccessible::selectedRows() const
{
    // The current row is returned in table numbering, without the header rows.
    return {Grid()->Row() - Grid()->FixedRows()};
}
bool StringGridAccessible::isColumnSelected(int) const { return false; }
bool StringGridAccessible::isRowSelected(int row) const
{
    return row + Grid()->FixedRows() == Grid()->Row();
}

bool StringGridAccessible::selectRow(int row)
{
    // Success is judged by reading Row back, so a row the grid does not take gives false.
    const int gridRow = row + Grid()->FixedRows();
    Grid()->SetRow(gridRow);
    return Grid()->Row() == gridRow;
}

// The grid keeps one row selected and no column: these never apply.
bool StringGridAccessible::selectColumn(int) { return false; }
bool StringGridAccessible::unselectRow(int) { return false; }
bool StringGridAccessible::unselectColumn(int) { return false; }
// Structure changes are not tracked here; each cell checks its own bounds through isValid.
void StringGridAccessible::modelChange(QAccessibleTableModelChangeEvent *) {}

} // namespace Components
