// A circle outline inside a box: the diameter is the box's smaller side and
// the circle is centred in the box. It takes no clicks and no focus.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

class CircleShape : public QWidget {
    Q_OBJECT
public:
    // borderWidth in pixels; the outline lies wholly inside the circle's
    // diameter, and the inside is not filled.
    CircleShape(QColor borderColor, int borderWidth, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawRing();

    QColor borderColor_;
    int borderWidth_;
    // The ring drawn once: every cell repaint inside it then copies a small
    // piece instead of stroking the whole antialiased circle again.
    QPixmap ring_;
};
