// The ring round the board: drawn ahead while the window is built, it is the
// ring that the first painting would draw, and only for the box it was drawn
// for.
#include <QPainter>
#include <QPen>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <memory>

#include "circle_shape.h"

namespace {

const QColor kRed(64, 0, 0);

bool IsRing(QColor c) { return qAbs(c.red() - 64) <= 2 && c.green() <= 2 && c.blue() <= 2; }

// A shown box of `shown` size holding a 5-pixel ring, drawn ahead for the
// size `ahead` (none when empty), as its first painting left it on the
// screen (a grab of the widget would paint it anew).
QImage Grab(QSize shown, QSize ahead) {
    QWidget holder;
    holder.resize(200, 200);
    auto* shape = new CircleShape(kRed, 5, &holder);
    if (!ahead.isEmpty()) {
        shape->setGeometry(QRect(QPoint(10, 10), ahead));
        shape->DrawAhead();
    }
    shape->setGeometry(QRect(QPoint(10, 10), shown));
    holder.show();
    if (!QTest::qWaitForWindowExposed(&holder)) return {};
    QImage shot = holder.screen()
                      ->grabWindow(holder.winId(), 10, 10, shown.width(), shown.height())
                      .toImage();
    shot.setDevicePixelRatio(holder.devicePixelRatioF());
    return shot;
}

// The colour at (x, y) in device-independent pixels of `image`.
QColor At(const QImage& image, int x, int y) {
    const qreal r = image.devicePixelRatio();
    return image.pixelColor(QPoint(qRound(x * r), qRound(y * r)));
}

// The ring as the shape's header describes it, drawn whole over `back`: a
// `width`-pixel antialiased outline whose outer edge is the circle of the
// box's smaller side, centred in the box, at device pixel ratio `ratio`.
QImage WholeRing(QSize box, qreal ratio, int width, QColor back) {
    QImage ring(box * ratio, QImage::Format_ARGB32_Premultiplied);
    ring.setDevicePixelRatio(ratio);
    ring.fill(Qt::transparent);
    const qreal d = qMin(box.width(), box.height());
    QPainter pen(&ring);
    pen.setRenderHint(QPainter::Antialiasing);
    pen.setPen(QPen(kRed, width));
    pen.drawEllipse(QRectF((box.width() - d) / 2 + width / 2.0,
                           (box.height() - d) / 2 + width / 2.0, d - width, d - width));
    pen.end();
    QImage shown(box * ratio, QImage::Format_RGB32);
    shown.setDevicePixelRatio(ratio);
    shown.fill(back);
    QPainter(&shown).drawImage(0, 0, ring);
    return shown;
}

}  // namespace

class CircleShapeTest : public QObject {
    Q_OBJECT

private slots:
    // A 60 x 60 box: the ring runs 0 to 5 pixels in from its edge, so the
    // middle of its left edge's band is ring and the centre is not.
    void ringDrawnAheadIsTheRingPainted() {
        const QImage ahead = Grab({60, 60}, {60, 60});
        const QImage painted = Grab({60, 60}, {});
        QVERIFY(!ahead.isNull());
        QVERIFY(IsRing(At(ahead, 2, 30)));
        QVERIFY(IsRing(At(ahead, 57, 30)));
        QVERIFY(!IsRing(At(ahead, 30, 30)));
        QCOMPARE(ahead, painted);
    }

    // Drawn ahead for a 100 x 80 box (a circle from x = 10 to 90) that then
    // became 60 x 60: the painting draws the ring for the box it shows.
    void ringDrawnForAnotherBoxIsLeft() {
        const QImage shown = Grab({60, 60}, {100, 80});
        QVERIFY(!shown.isNull());
        QVERIFY(IsRing(At(shown, 2, 30)));
        QCOMPARE(shown, Grab({60, 60}, {}));
    }

    // The board's box, 289 x 257: painted whole or from inside (a cell's
    // repaint on the outline, one inside it, one in the corner beside it),
    // the ring is the whole ring drawn over what lies under it, pixel for
    // pixel, although only the pieces that hold it are kept.
    void ringIsPaintedAsTheWholeRing() {
        const QSize box(289, 257);
        const QColor wood(163, 139, 75);
        QWidget holder;
        const qreal ratio = holder.devicePixelRatioF();
        CircleShape shape(kRed, 5, nullptr);
        shape.resize(box);
        const QImage whole = WholeRing(box, ratio, 5, wood);
        for (const QRect& part : {QRect(QPoint(), box), QRect(16, 112, 32, 32),
                                  QRect(128, 112, 32, 32), QRect(0, 0, 32, 32)}) {
            QImage painted(part.size() * ratio, QImage::Format_RGB32);
            painted.setDevicePixelRatio(ratio);
            painted.fill(wood);
            shape.render(&painted, QPoint(), QRegion(part), QWidget::DrawChildren);
            const QRect device(part.topLeft() * ratio, painted.size());
            QVERIFY2(painted == whole.copy(device), qPrintable(QDebug::toString(part)));
        }
    }
};

QTEST_MAIN(CircleShapeTest)
#include "circle_shape_test.moc"
