// The ring round the board: drawn ahead while the window is built, it is the
// ring that the first painting would draw, and only for the box it was drawn
// for.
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
};

QTEST_MAIN(CircleShapeTest)
#include "circle_shape_test.moc"
