/*
 * Answers accessibility queries about the board by working everything out from the grid at the
 * moment of the call, so neither class needs telling when another board is shown. BoardPlaceOf is
 * the common test: an index with no place is left out of the board's children, and its cell
 * reports itself invisible, without text or action. Board and cells point at each other through
 * queryAccessibleInterface, so the tree a tool walks differs from the widget tree, where the cells
 * are not the grid's children. A press travels the other way, from doAction through the event loop
 * to the cell's own Click.
 */
#include "accessible_board.h"

#include <QApplication>
#include <QMetaObject>

#include "board_words.h"
#include "cell_grid.h"
#include "image_cell.h"

using quorvel::BoardType;
using quorvel::CellPlace;

std::optional<CellPlace> BoardPlaceOf(const CellGrid& grid, int k) {
    if (!grid.CellsVisible() || !grid.ShownBoard()) return std::nullopt;
    return quorvel::PlaceOfCell(*grid.ShownBoard(), k);
}

// -- the board --------------------------------------------------------------

AccessibleBoard::AccessibleBoard(CellGrid* grid) : QAccessibleObject(grid) {}

CellGrid* AccessibleBoard::Grid() const { return static_cast<CellGrid*>(object()); }

// A child's index is its position in this list, not its k. If the first holes are k = 12 and 13,
// they are children 0 and 1. Indices therefore hold only as long as the same board is shown.
QList<int> AccessibleBoard::Holes() const {
    QList<int> holes;
    const CellGrid* g = Grid();
    for (int k = 0; k < g->Size(); ++k)
        if (BoardPlaceOf(*g, k)) holes.append(k);
    return holes;
}

void* AccessibleBoard::interface_cast(QAccessible::InterfaceType type) {
    // The cast matters: the table base lies at another address than the object itself, and a void
    // pointer cannot be adjusted later.
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return nullptr;
}

QAccessibleInterface* AccessibleBoard::parent() const {
    return QAccessible::queryAccessibleInterface(Grid()->parent());
}

// The grid is no widget with a window of its own to report, so the question goes up to the
// parent's interface.
QWindow* AccessibleBoard::window() const {
    QAccessibleInterface* up = parent();
    return up ? up->window() : nullptr;
}

int AccessibleBoard::childCount() const { return static_cast<int>(Holes().size()); }

QAccessibleInterface* AccessibleBoard::child(int index) const {
    const QList<int> holes = Holes();
    if (index < 0 || index >= holes.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(Grid()->Cell(holes[index]));
}

int AccessibleBoard::indexOfChild(const QAccessibleInterface* child) const {
    if (!child) return -1;
    const auto* cell = qobject_cast<const ImageCell*>(child->object());
    if (!cell) return -1;
    const QList<int> holes = Holes();
    for (int i = 0; i < holes.size(); ++i)
        if (Grid()->Cell(holes[i]) == cell) return i;
    return -1;
}

QString AccessibleBoard::text(QAccessible::Text t) const {
    const std::optional<BoardType> board = Grid()->ShownBoard();
    if (!board) return {};
    if (t == QAccessible::Name) return BoardName(*board);
    // The count, for a player who asks where the focus is.
    if (t == QAccessible::Description) return Grid()->CountCaption();
    return {};
}

// The smallest screen rectangle around the holes: 32 x 32 cells at (100, 100) and (164, 100) give
// one 96 x 32 in size. With no holes it stays null.
QRect AccessibleBoard::rect() const {
    QRect all;
    for (int k : Holes()) {
        const ImageCell* cell = Grid()->Cell(k);
        all |= QRect(cell->mapToGlobal(QPoint(0, 0)), cell->size());
    }
    return all;
}

QAccessible::Role AccessibleBoard::role() const { return QAccessible::Grouping; }

QAccessible::State AccessibleBoard::state() const {
    QAccessible::State state;
    state.readOnly = true;
    // Cell 0 stands for all of them here: isVisible() is also false while the window around it is
    // hidden. The grid must have at least one cell.
    if (!Grid()->CellsVisible() || !Grid()->Cell(0)->isVisible()) state.invisible = true;
    return state;
}

QAccessibleInterface* AccessibleBoard::cellAt(int row, int column) const {
    // The table counts from 0 and row first, CellPlace from 1 and column first: row 1, column 3
    // becomes {4, 2}. A place inside the table without a hole matches nothing and gives null.
    const CellPlace wanted{column + 1, row + 1};
    for (int k : Holes())
        if (BoardPlaceOf(*Grid(), k) == wanted)
            return QAccessible::queryAccessibleInterface(Grid()->Cell(k));
    return nullptr;
}

QString AccessibleBoard::columnDescription(int column) const {
    return QStringLiteral("%1列").arg(column);
}

QString AccessibleBoard::rowDescription(int row) const { return QStringLiteral("%1行").arg(row); }

int AccessibleBoard::columnCount() const {
    return Grid()->ShownBoard() ? quorvel::PlayingAreaOf(*Grid()->ShownBoard()).columns : 0;
}

int AccessibleBoard::rowCount() const {
    return Grid()->ShownBoard() ? quorvel::PlayingAreaOf(*Grid()->ShownBoard()).rows : 0;
}

// -- a hole -----------------------------------------------------------------

AccessibleCell::AccessibleCell(ImageCell* cell) : QAccessibleWidget(cell, QAccessible::Cell) {}

ImageCell* AccessibleCell::Cell() const { return static_cast<ImageCell*>(widget()); }

// The grid is looked for among the siblings of the cell. Only a hit is remembered, so a cell asked
// too early searches again next time, and the QPointer clears itself if the grid is destroyed.
CellGrid* AccessibleCell::Grid() const {
    if (grid_) return grid_;
    QObject* area = Cell()->parent();
    if (!area) return nullptr;
    for (CellGrid* grid : area->findChildren<CellGrid*>(Qt::FindDirectChildrenOnly))
        if (grid->Holds(*Cell())) grid_ = grid;
    return grid_;
}

std::optional<CellPlace> AccessibleCell::Place() const {
    const CellGrid* g = Grid();
    if (!g) return std::nullopt;
    return BoardPlaceOf(*g, Cell()->Index());
}

void* AccessibleCell::interface_cast(QAccessible::InterfaceType type) {
    // No table cell: a screen reader that finds one reads its whole row.
    if (type == QAccessible::TableCellInterface) return nullptr;
    return QAccessibleWidget::interface_cast(type);
}

// Must name the board as parent, because AccessibleBoard lists this cell as its child; the
// widget's own parent is the fallback for a cell without a grid.
QAccessibleInterface* AccessibleCell::parent() const {
    if (CellGrid* g = Grid()) return QAccessible::queryAccessibleInterface(g);
    return QAccessibleWidget::parent();
}

QString AccessibleCell::text(QAccessible::Text t) const {
    const std::optional<CellPlace> where = Place();
    if (!where) return {};
    if (t == QAccessible::Name) return PlaceName(*where);
    // Grid() cannot be null here, since Place() found a place through it.
    if (t == QAccessible::Description) return ContentOf(Grid()->ShownTile(Cell()->Index()));
    return {};
}

QAccessible::Role AccessibleCell::role() const { return QAccessible::Cell; }

QAccessible::State AccessibleCell::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    if (!Place()) state.invisible = true;
    return state;
}

QStringList AccessibleCell::actionNames() const {
    if (!Place()) return {};
    return {pressAction()};
}

QString AccessibleCell::localizedActionName(const QString& action) const {
    if (action == pressAction()) return QStringLiteral("押す");
    return QAccessibleWidget::localizedActionName(action);
}

QString AccessibleCell::localizedActionDescription(const QString& action) const {
    if (action == pressAction()) return QStringLiteral("この穴をクリックする");
    return QAccessibleWidget::localizedActionDescription(action);
}

void AccessibleCell::doAction(const QString& action) {
    // The place is checked again because a tool may act on an action list it read before the board
    // changed.
    if (action != pressAction() || !Place()) return;
    // The press is answered at once, as a button's is, and the click follows
    // from the event loop like the mouse's: a tool is not kept waiting while
    // a jump holds the victory dialog open.
    ImageCell* target = Cell();
    // The cell is the context object, so a click still queued when the cell is destroyed is
    // dropped. The lambda holds the cell and not this interface, which may be gone by then.
    QMetaObject::invokeMethod(
        target,
        [target] {
            // A modal window in front takes every click. Looked at when the
            // click is made: the press before this one may have opened it.
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != target->window()) return;
            target->Click();
        },
        Qt::QueuedConnection);
}
