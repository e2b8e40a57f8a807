#include "StringGridAccessible.h"

#include "StringGrid.h"

namespace Components {

namespace {

class StringGridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
  public:
    StringGridCellAccessible(StringGridAccessible *table, int col, int row)
        : FTable(table), FCol(col), FRow(row)
    {
    }

    bool isValid() const override
    {
        return FTable->isValid() && FCol < Grid()->ColCount() && FRow < Grid()->RowCount();
    }
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return FTable; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text type) const override
    {
        return type == QAccessible::Name ? Grid()->Cell(FCol, FRow) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        const QRect cell = Grid()->CellRect(FCol, FRow);
        if (cell.isEmpty()) {
            return {};
        }
        return {Grid()->viewport()->mapToGlobal(cell.topLeft()), cell.size()};
    }

    QAccessible::Role role() const override
    {
        if (FRow < Grid()->FixedRows()) {
            return QAccessible::ColumnHeader;
        }
        return FCol < Grid()->FixedCols() ? QAccessible::RowHeader : QAccessible::Cell;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        state.selectable = !IsFixed();
        state.selected = isSelected();
        state.focusable = !IsFixed();
        state.focused = isSelected() && FCol == Grid()->Col() && Grid()->hasFocus();
        state.invisible = Grid()->CellRect(FCol, FRow).isEmpty();
        state.offscreen = state.invisible;
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface) {
            return static_cast<QAccessibleTableCellInterface *>(this);
        }
        return nullptr;
    }

    bool isSelected() const override { return !IsFixed() && FRow == Grid()->Row(); }
    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
        return HeaderCell(FRow >= Grid()->FixedRows(), 0, FCol);
    }
    QList<QAccessibleInterface *> rowHeaderCells() const override
    {
        return HeaderCell(FCol >= Grid()->FixedCols(), FRow, 0);
    }
    int columnIndex() const override { return FCol; }
    int rowIndex() const override { return FRow; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return FTable; }

  private:
    StringGrid *Grid() const { return FTable->Grid(); }
    bool IsFixed() const { return FCol < Grid()->FixedCols() || FRow < Grid()->FixedRows(); }
    QList<QAccessibleInterface *> HeaderCell(bool hasHeader, int row, int col) const
    {
        if (!hasHeader) {
            return {};
        }
        return {FTable->cellAt(row, col)};
    }

    StringGridAccessible *FTable;
    int FCol;
    int FRow;
};

QAccessibleInterface *CreateStringGridAccessible(const QString &className, QObject *object)
{
    auto *grid = qobject_cast<StringGrid *>(object);
    if (grid == nullptr || className != QLatin1String(StringGrid::staticMetaObject.className())) {
        return nullptr;
    }
    return new StringGridAccessible(grid);
}

StringGridAccessible *TableOf(StringGrid *grid)
{
    if (!QAccessible::isActive()) {
        return nullptr;
    }
    return dynamic_cast<StringGridAccessible *>(QAccessible::queryAccessibleInterface(grid));
}

void Notify(QAccessibleInterface *cell, QAccessible::Event type)
{
    if (cell != nullptr) {
        QAccessibleEvent event(cell, type);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace

void InstallStringGridAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(&CreateStringGridAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

void NotifyCellTextChanged(StringGrid *grid, int col, int row)
{
    if (StringGridAccessible *table = TableOf(grid)) {
        Notify(table->cellAt(row, col), QAccessible::NameChanged);
    }
}

void NotifyCurrentRowMoved(StringGrid *grid)
{
    if (StringGridAccessible *table = TableOf(grid)) {
        QAccessibleInterface *cell = table->cellAt(grid->Row(), grid->Col());
        Notify(cell, QAccessible::Selection);
        if (grid->hasFocus()) {
            Notify(cell, QAccessible::Focus);
        }
    }
}

StringGridAccessible::StringGridAccessible(StringGrid *grid)
    : QAccessibleWidget(grid, QAccessible::Table)
{
}

StringGridAccessible::~StringGridAccessible()
{
    for (const QAccessible::Id id : std::as_const(FCells)) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

StringGrid *StringGridAccessible::Grid() const { return static_cast<StringGrid *>(widget()); }

void *StringGridAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface) {
        return static_cast<QAccessibleTableInterface *>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

int StringGridAccessible::childCount() const { return rowCount() * columnCount(); }

QAccessibleInterface *StringGridAccessible::child(int index) const
{
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    return cellAt(index / columnCount(), index % columnCount());
}

int StringGridAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    auto *cell = const_cast<QAccessibleInterface *>(child)->tableCellInterface();
    if (cell == nullptr || child->parent() != this) {
        return -1;
    }
    return cell->rowIndex() * columnCount() + cell->columnIndex();
}

QAccessibleInterface *StringGridAccessible::childAt(int x, int y) const
{
    int col = 0;
    int row = 0;
    const QPoint position = Grid()->viewport()->mapFromGlobal(QPoint(x, y));
    return Grid()->CellAt(position, col, row) ? cellAt(row, col) : nullptr;
}

QAccessibleInterface *StringGridAccessible::focusChild() const
{
    return Grid()->hasFocus() ? cellAt(Grid()->Row(), Grid()->Col()) : nullptr;
}

QAccessibleInterface *StringGridAccessible::caption() const { return nullptr; }
QAccessibleInterface *StringGridAccessible::summary() const { return nullptr; }

QAccessibleInterface *StringGridAccessible::cellAt(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) {
        return nullptr;
    }
    const QPair<int, int> key(column, row);
    if (const auto found = FCells.constFind(key); found != FCells.constEnd()) {
        return QAccessible::accessibleInterface(*found);
    }
    auto *self = const_cast<StringGridAccessible *>(this);
    auto *cell = new StringGridCellAccessible(self, column, row);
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
    for (int col = Grid()->FixedCols(); col < columnCount(); ++col) {
        cells.append(cellAt(Grid()->Row(), col));
    }
    return cells;
}

QString StringGridAccessible::columnDescription(int column) const
{
    return Grid()->Cell(column, 0);
}

QString StringGridAccessible::rowDescription(int row) const { return Grid()->Cell(0, row); }
int StringGridAccessible::selectedColumnCount() const { return 0; }
int StringGridAccessible::selectedRowCount() const { return 1; }
int StringGridAccessible::columnCount() const { return Grid()->ColCount(); }
int StringGridAccessible::rowCount() const { return Grid()->RowCount(); }
QList<int> StringGridAccessible::selectedColumns() const { return {}; }
QList<int> StringGridAccessible::selectedRows() const { return {Grid()->Row()}; }
bool StringGridAccessible::isColumnSelected(int) const { return false; }
bool StringGridAccessible::isRowSelected(int row) const { return row == Grid()->Row(); }

bool StringGridAccessible::selectRow(int row)
{
    Grid()->SetRow(row);
    return Grid()->Row() == row;
}

// The grid keeps one row selected and no column: these never apply.
bool StringGridAccessible::selectColumn(int) { return false; }
bool StringGridAccessible::unselectRow(int) { return false; }
bool StringGridAccessible::unselectColumn(int) { return false; }
void StringGridAccessible::modelChange(QAccessibleTableModelChangeEvent *) {}

} // namespace Components
