// A circle outline inside a box: the diameter is the box's smaller side and
// the circle is centred in the box. It takes no clicks and no focus.
#pragma once

#include <future>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

class CircleShape : public QWidget {
    Q_OBJECT
public:
    // borderWidth in pixels; the outline lies wholly inside the circle's
    // diameter, and the inside is not filled.
    CircleShape(QColor borderColor, int borderWidth, QWidget* parent);

    // Starts drawing the ring for the box as it is now, at the ratio of the
    // screen it will show on, on a thread of its own: the first painting
    // then finds it drawn while the rest of the window was being built. A
    // ring drawn for another size or ratio than the painting's is left.
    void DrawAhead();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QImage Ring(QSize size, qreal ratio, QColor color, int width);
    // A piece of the ring, in device pixels of the box.
    struct Piece {
        QRect place;
        QPixmap picture;
    };
    static std::vector<Piece> PiecesOf(const QImage& ring);

    QColor borderColor_;
    int borderWidth_;
    // The ring drawn once: every cell repaint inside it then copies a small
    // piece instead of stroking the whole antialiased circle again. Only
    // the pieces with anything of the ring in them are kept, not the
    // transparent box (at scale 2 the board's box alone is 1.2 MB).
    std::vector<Piece> pieces_;
    QSize piecesSize_;
    qreal piecesRatio_ = 0;
    std::future<QImage> ahead_;
};
