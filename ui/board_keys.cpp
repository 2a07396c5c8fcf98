#include "board_keys.h"

#include <QApplication>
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

bool IsClickKey(int key) {
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

// A key held down comes back as a release and a press at the same moment,
// again and again. The window system marks them as repeats, but not always:
// the mark is lost when the press is not yet there as the release is
// handled, and the accessibility bridge, which holds each key back until
// the screen reader has seen it, hands on both together. A player's own
// second press comes well after the release (no one hears the answer to a
// press and presses again within a tenth of a second), or after another
// key.
constexpr qint64 kRepeatGapMs = 100;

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

bool BoardKeys::BoardHasFocus() const {
    const auto* cell = qobject_cast<const ImageCell*>(QApplication::focusWidget());
    if (!enabled_ || !cell) return false;
    for (CellGrid* grid : grids_)
        if (grid->Holds(*cell)) return true;
    return false;
}

void BoardKeys::FocusBoard() {
    if (!enabled_) return;
    if (ImageCell* hole = HoleToEnter()) hole->setFocus(Qt::OtherFocusReason);
}

bool BoardKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (auto* cell = qobject_cast<ImageCell*>(watched)) lastFocused_ = cell;
        // A key let go while a dialog had the focus was let go all the same.
        ForgetHeldKeysBut(Qt::Key_unknown);
        return false;
    }
    if (event->type() == QEvent::KeyRelease) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (IsClickKey(key.key())) OnRelease(key);
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // Another key pressed ends any repeating: only the key pressed last
    // repeats.
    ForgetHeldKeysBut(key.key());
    if (auto* cell = qobject_cast<ImageCell*>(watched)) return OnCellKey(*cell, key);
    // Into the board: after the last control, or back from the first.
    const bool in = (watched == last_ && IsTab(key)) || (watched == first_ && IsBacktab(key));
    if (!in) return false;
    ImageCell* hole = HoleToEnter();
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
    case Qt::Key_Left: Move(cell, quorvel::Step::Left); return true;
    case Qt::Key_Right: Move(cell, quorvel::Step::Right); return true;
    case Qt::Key_Up: Move(cell, quorvel::Step::Up); return true;
    case Qt::Key_Down: Move(cell, quorvel::Step::Down); return true;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // One click for one press: a held key repeats nothing.
        if (IsNewPress(key)) cell.Click();
        return true;
    default: return false;
    }
}

bool BoardKeys::IsNewPress(const QKeyEvent& key) {
    if (key.isAutoRepeat()) return false;
    bool& held = held_[key.key()];
    // Pressed again with no release between: the window system's other way
    // of repeating.
    if (held) return false;
    held = true;
    const auto released = releasedAt_.find(key.key());
    return released == releasedAt_.end() || !released->second.isValid() ||
           released->second.elapsed() >= kRepeatGapMs;
}

void BoardKeys::ForgetHeldKeysBut(int key) {
    for (auto& [other, held] : held_)
        if (other != key) held = false;
    for (auto& [other, released] : releasedAt_)
        if (other != key) released.invalidate();
}

void BoardKeys::OnRelease(const QKeyEvent& key) {
    if (key.isAutoRepeat()) return;
    held_[key.key()] = false;
    releasedAt_[key.key()].start();
}

void BoardKeys::Move(ImageCell& from, quorvel::Step step) {
    CellGrid* grid = GridInPlay();
    if (!grid || !grid->Holds(from) || !grid->ShownBoard()) return;
    const int width = grid->Width();
    const quorvel::GridCell to =
        quorvel::NextHole(*grid->ShownBoard(), {from.Index() % width, from.Index() / width}, step);
    grid->Cell(to.col + width * to.row)->setFocus(Qt::OtherFocusReason);
}
