// The board as assistive tools see it: a group named for the board in play
// and described by the count, whose children are its holes, each named by
// its column and row counted from 0 at the top-left of the board, as the
// help's solution and the move record count them ("3列 1行"), described by
// what it holds, and pressed like a click. Plain wood, the border and the
// grid not in play are no holes. Besides, the group answers as a table
// (its rows and columns, the hole at a place) for automation tools; it is
// no table to a screen reader, which would read a whole row on every step
// up or down instead of the hole the focus lands on.
#pragma once

#include <optional>

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QPointer>

#include "cell_place.h"

class CellGrid;
class ImageCell;

// Where cell k of `grid` lies on the board the grid shows; none when it is
// no hole of that board, or the grid is not in play.
std::optional<quorvel::CellPlace> BoardPlaceOf(const CellGrid& grid, int k);

class AccessibleBoard : public QAccessibleObject, public QAccessibleTableInterface {
public:
    explicit AccessibleBoard(CellGrid* grid);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessibleInterface* parent() const override;
    QWindow* window() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

    // Rows and columns of the board's playing area, from 0.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    CellGrid* Grid() const;
    // The indices of the board's holes in the grid, in reading order.
    QList<int> Holes() const;
};

// Any image cell; one that belongs to no grid (a tile holder), or to no hole
// of the board its grid shows, is invisible and can do nothing.
class AccessibleCell : public QAccessibleWidget {
public:
    explicit AccessibleCell(ImageCell* cell);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

    // One action, the press, which clicks the cell.
    QStringList actionNames() const override;
    QString localizedActionName(const QString& action) const override;
    QString localizedActionDescription(const QString& action) const override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& action) override;

private:
    ImageCell* Cell() const;
    // Found when first asked for: a cell may be asked about while its grid
    // is still being built.
    CellGrid* Grid() const;
    std::optional<quorvel::CellPlace> Place() const;

    mutable QPointer<CellGrid> grid_;
};
