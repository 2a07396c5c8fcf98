// The board played from the keyboard, for a player with a screen reader:
// only while an assistive tool is active, the board takes the focus after
// the two buttons (Tab: Exit, Initialize, the board, Exit again), the arrow
// keys move between its holes over any plain wood, and Space or Return
// clicks the hole the way the mouse does. The focused hole is what the
// screen reader follows and reads. With no tool listening nothing changes:
// the holes never take the focus and Tab goes between the two buttons.
#pragma once

#include <vector>

#include <QAccessible>
#include <QObject>
#include <QPointer>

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
    void Move(ImageCell& from, int columnStep, int rowStep);

    QWidget* first_;
    QWidget* last_;
    std::vector<CellGrid*> grids_;
    QPointer<ImageCell> lastFocused_;
    bool enabled_ = false;
};
