// A title bar of the game's own for a dialog whose decorations the toolkit
// would draw.
#pragma once

#include <QWidget>

class QDialog;

// On a Wayland desktop whose compositor draws no decorations (weston), the
// toolkit draws every title bar itself, and its decorations give a dialog a
// minimise and a maximise button whatever the window's flags say. There the
// dialog is shown frameless under this bar instead: its title, a close button
// and nothing else; dragging the bar moves the dialog. The bar sits above the
// dialog's content as a frame would: the window grows by the bar's height and
// the content keeps its place below it (a laid-out dialog, such as the
// message box, gets the room from its layout). Everywhere else (X11, a compositor
// that draws the decorations itself) nothing changes.
class DrawnTitleBar : public QWidget {
public:
    // Gives `dialog` the bar where its decorations would be the toolkit's.
    // Called before the dialog is first shown.
    static void AddWhereNeeded(QDialog& dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    explicit DrawnTitleBar(QDialog& dialog);
    void PlaceAboveContent();
    void SpanDialog();

    QDialog& dialog_;
    bool placed_ = false;
};
