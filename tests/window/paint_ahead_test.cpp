// The window painted once off screen between its showing and its first
// exposure: the caches fill, and the screen shows exactly what it would
// have shown.
#include <QEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "main_window.h"
#include "paint_ahead.h"

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* watched) { watched->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

// The window's first frame as the screen holds it.
QImage FirstFrame(bool paintAhead, int* paintedAhead) {
    MainWindow window;
    auto* exitButton = window.findChild<QPushButton*>(QStringLiteral("Command1"));
    PaintCounter counter(exitButton);
    window.show();
    if (paintAhead) PaintAheadOfExposure(window);
    if (paintedAhead) *paintedAhead = counter.count;
    if (!QTest::qWaitForWindowExposed(&window)) return {};
    return window.screen()->grabWindow(window.winId()).toImage();
}

}  // namespace

class PaintAheadTest : public QObject {
    Q_OBJECT
private slots:
    void paintsOffScreenAndLeavesTheFirstFrameAsItIs();
    void leavesAnExposedWindowAlone();
};

void PaintAheadTest::paintsOffScreenAndLeavesTheFirstFrameAsItIs() {
    const bool ratioOne = qFuzzyCompare(qApp->devicePixelRatio(), 1.0);
    int paintedAhead = -1;
    const QImage ahead = FirstFrame(true, &paintedAhead);
    // The window is not exposed until its first events are handled; the
    // button is painted once for each band it lies in.
    if (ratioOne)
        QVERIFY2(paintedAhead > 0, "nothing was painted ahead");
    else
        QCOMPARE(paintedAhead, 0);
    const QImage plain = FirstFrame(false, nullptr);
    QVERIFY(!plain.isNull());
    QCOMPARE(ahead.size(), plain.size());
    QVERIFY2(ahead == plain, "the first frame differs after painting ahead");
}

void PaintAheadTest::leavesAnExposedWindowAlone() {
    MainWindow window;
    auto* exitButton = window.findChild<QPushButton*>(QStringLiteral("Command1"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    PaintCounter counter(exitButton);
    PaintAheadOfExposure(window);
    QCOMPARE(counter.count, 0);
}

QTEST_MAIN(PaintAheadTest)
#include "paint_ahead_test.moc"
