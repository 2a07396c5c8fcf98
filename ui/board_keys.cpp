/*
 * Handles the focus and the keys of the board through one event filter, put on the two controls
 * and every cell when accessibility turns active and taken off when it turns inactive. FocusIn
 * events record the cell last focused, and HoleToEnter starts from that record when Tab or
 * Shift+Tab brings the focus in from a control. Key presses on a cell go to OnCellKey, which
 * leaves the board, steps through Move or clicks. Entering and stepping both ask BoardPlaceOf
 * which cells count.
 */
#include "board_keys.h"

#include <QKeyEvent>
#include <QWidget>

#include "accessible_board.h"
#include "cell_grid.h"
#include "image_cell.h"

namespace {

bool IsTab(const QKeyEvent& key) {
    return key.key() == Qt::Key_Tab && !(key.modifiers() & Qt::ShiftModifier);
}

bool IsBacktab(const QKeyEvent& key) {
    return key.key() == Qt::Key_Backtab ||
           (key.key() == Qt::Key_Tab && (key.modifiers() & Qt::ShiftModifier));
}

}  // namespace

BoardKeys::BoardKeys(QWidget* first, QWidget* last, std::vector<CellGrid*> grids, QObject* parent)
    : QObject(parent), first_(first), last_(last), grids_(std::move(grids)) {
    QAccessible::installActivationObserver(this);
    // A tool may be listening already; if not, nothing is touched until one
    // comes.
    if (QAccessible::isActive()) SetEnabled(true);
}

// Qt keeps a plain pointer to the observer, so it has to be withdrawn before this object is gone.
BoardKeys::~BoardKeys() { QAccessible::removeActivationObserver(this); }

void BoardKeys::accessibilityActiveChanged(bool active) { SetEnabled(active); }

void BoardKeys::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    std::vector<QWidget*> watched{first_, last_};
    for (CellGrid* grid : grids_)
        for (int k = 0; k < grid->Size(); ++k) {
            ImageCell* cell = grid->Cell(k);
            // Focusable for the tool, though never by Tab alone: the order
            // into and out of the board is kept here.
            cell->setFocusPolicy(enabled ? Qt::ClickFocus : Qt::NoFocus);
            watched.push_back(cell);
        }
    for (QWidget* widget : watched) {
        if (enabled)
            widget->installEventFilter(this);
        else
            widget->removeEventFilter(this);
    }
    // Taking away the focus policy does not take the focus from a cell that has it, so the focus
    // is handed to a control that can keep it.
    if (!enabled && lastFocused_ && lastFocused_->hasFocus()) first_->setFocus();
}

CellGrid* BoardKeys::GridInPlay() const {
    for (CellGrid* grid : grids_)
        if (grid->CellsVisible()) return grid;
    return nullptr;
}

ImageCell* BoardKeys::HoleToEnter() const {
    CellGrid* grid = GridInPlay();
    if (!grid) return nullptr;
    // The remembered cell may belong to the grid now hidden, or be no place on the board now
    // shown; either way the search below picks one.
    if (lastFocused_ && grid->Holds(*lastFocused_) && BoardPlaceOf(*grid, lastFocused_->Index()))
        return lastFocused_;
    for (int k = 0; k < grid->Size(); ++k)
        if (BoardPlaceOf(*grid, k)) return grid->Cell(k);
    return nullptr;
}

bool BoardKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (auto* cell = qobject_cast<ImageCell*>(watched)) lastFocused_ = cell;
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (auto* cell = qobject_cast<ImageCell*>(watched)) return OnCellKey(*cell, key);
    // Into the board: after the last control, or back from the first.
    const bool in = (watched == last_ && IsTab(key)) || (watched == first_ && IsBacktab(key));
    if (!in) return false;
    ImageCell* hole = HoleToEnter();
    // With no hole to enter, the key stays unhandled and Qt moves the focus in its usual order.
    if (!hole) return false;
    hole->setFocus(IsTab(key) ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool BoardKeys::OnCellKey(ImageCell& cell, const QKeyEvent& key) {
    if (IsTab(key)) {
        first_->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (IsBacktab(key)) {
        last_->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    switch (key.key()) {
    case Qt::Key_Left: Move(cell, -1, 0); return true;
    case Qt::Key_Right: Move(cell, 1, 0); return true;
    case Qt::Key_Up: Move(cell, 0, -1); return true;
    case Qt::Key_Down: Move(cell, 0, 1); return true;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // One click for one press: a held key repeats nothing.
        if (!key.isAutoRepeat()) cell.Click();
        // A repeated press is consumed as well, so it goes no further.
        return true;
    default: return false;
    }
}

void BoardKeys::Move(ImageCell& from, int columnStep, int rowStep) {
    CellGrid* grid = GridInPlay();
    if (!grid || !grid->Holds(from)) return;
    const int width = grid->Width();
    // On a grid 7 wide, index 16 is column 2, row 2; a step right tries index 3 + 7 * 2 = 17.
    // Column and row are bounded separately, so a step right from index 6 stops at column 7
    // instead of wrapping to index 7.
    int column = from.Index() % width + columnStep;
    int row = from.Index() / width + rowStep;
    // Over plain wood to the next hole that way; at the edge the focus stays.
    for (; column >= 0 && column < width && row >= 0 && row < width;
         column += columnStep, row += rowStep) {
        const int k = column + width * row;
        if (BoardPlaceOf(*grid, k)) {
            grid->Cell(k)->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}
