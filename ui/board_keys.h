// The board played from the keyboard, for a player with a screen reader:
// only while an assistive tool is active, the board takes the focus after
// the two buttons (Tab: Exit, Initialize, the board, Exit again), the arrow
// keys move to the next hole that way (the board's rule: NextHole), and
// Space or Return (the keypad's Enter too) clicks the hole the way the
// mouse does, once for each press however long the key is held. The focused hole is what the
// screen reader follows and reads. With no tool listening nothing changes:
// the holes never take the focus and Tab goes between the two buttons.
#pragma once

#include <map>
#include <vector>

#include <QElapsedTimer>

#include <QAccessible>
#include <QObject>
#include <QPointer>

#include "board.h"

class CellGrid;
class ImageCell;
class QKeyEvent;
class QWidget;

class BoardKeys : public QObject, private QAccessible::ActivationObserver {
public:
    // `first` and `last` are the first and the last control of the focus
    // order before the board (Exit and Initialize); `grids` are every grid a
    // board can be shown on. All must outlive this object.
    BoardKeys(QWidget* first, QWidget* last, std::vector<CellGrid*> grids, QObject* parent);
    ~BoardKeys() override;

    // Whether a hole of the board has the focus.
    bool BoardHasFocus() const;
    // Puts the focus on the board in play: on the hole last focused there,
    // or its first hole. Nothing while no tool is active.
    void FocusBoard();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void accessibilityActiveChanged(bool active) override;
    void SetEnabled(bool enabled);

    CellGrid* GridInPlay() const;
    // The hole the board's focus goes to: the one last focused, or the first
    // hole in reading order.
    ImageCell* HoleToEnter() const;
    bool OnCellKey(ImageCell& cell, const QKeyEvent& key);
    // Whether `key`, a press of a click key, is a press of its own and not
    // the key held down coming back.
    bool IsNewPress(const QKeyEvent& key);
    void OnRelease(const QKeyEvent& key);
    // Every click key but `key` counts as let go.
    void ForgetHeldKeysBut(int key);
    void Move(ImageCell& from, quorvel::Step step);

    QWidget* first_;
    QWidget* last_;
    std::vector<CellGrid*> grids_;
    QPointer<ImageCell> lastFocused_;
    bool enabled_ = false;
    // The click keys held down, and when each was last let go.
    std::map<int, bool> held_;
    std::map<int, QElapsedTimer> releasedAt_;
};
