// The main window moving between two screens of device pixel ratios 1 and 2
// (the offscreen platform set up with both): its pictures follow the screen,
// drawn once for each change, and every cell keeps showing its tile.
#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>

#include "app_fonts.h"
#include "background_area.h"
#include "board_diagrams.h"
#include "main_window.h"
#include "image_cell.h"
#include "screen_pictures.h"
#include "picture_draws.h"
#include "window_driver.h"

using namespace window_test;

namespace {

// The two screens side by side, "one" and "two"; their ratios, 1 and 2, are
// set as scale factors (main), which windows follow on Qt 6.4 and 6.8 alike:
// on Qt 6.8 the offscreen platform leaves a window at 1 whatever "dpr" its
// screen has here.
constexpr const char* kScreens = R"({"screens": [
  {"name": "one", "x": 0, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
  {"name": "two", "x": 1024, "y": 0, "width": 2048, "height": 1536, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
]})";

QScreen* ScreenNamed(const char* name) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == QLatin1String(name)) return screen;
    qFatal("no screen %s", name);
}

const QPixmap& Holder(const MainWindow& window, const char* name) {
    return window.ClientArea()->findChild<ImageCell*>(QLatin1String(name))->Picture();
}

const QPixmap& Background(const MainWindow& window) {
    return static_cast<const BackgroundArea*>(window.ClientArea())->Picture();
}

void MoveTo(MainWindow& window, const char* screen) {
    window.windowHandle()->setScreen(ScreenNamed(screen));
    QCoreApplication::processEvents();
}

}  // namespace

class ScreenChangeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        SetUpAppFonts();
        QCOMPARE(ScreenNamed("one")->devicePixelRatio(), 1.0);
        QCOMPARE(ScreenNamed("two")->devicePixelRatio(), 2.0);
    }
    void init() {
        window_ = std::make_unique<MainWindow>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QCOMPARE(window_->screen()->name(), QStringLiteral("one"));
    }
    void cleanup() { window_.reset(); }

    void picturesFollowTheScreen() {
        Run(*window_, "click 38");  // ball2 shown too
        QCOMPARE(Holder(*window_, "ball").size(), QSize(32, 32));

        MoveTo(*window_, "two");
        QCOMPARE(window_->devicePixelRatioF(), 2.0);
        for (const char* holder : {"ball", "ball2", "ball3", "ball4"}) {
            QCOMPARE(Holder(*window_, holder).devicePixelRatio(), 2.0);
            QCOMPARE(Holder(*window_, holder).size(), QSize(64, 64));
        }
        // One period of the wood, 32 x 31 pixels, at 2.
        QCOMPARE(Background(*window_).size(), QSize(64, 62));
        QVERIFY(window_->windowIcon().availableSizes().contains(QSize(64, 64)));
        // Every cell was given its holder's new picture.
        QCOMPARE(Diagram(*window_, "Image1"), kEnglishPicked);

        MoveTo(*window_, "one");
        QCOMPARE(window_->devicePixelRatioF(), 1.0);
        QCOMPARE(
            Holder(*window_, "ball").toImage().convertToFormat(QImage::Format_RGB32),
            QImage(QStringLiteral(":/pictures/ball.bmp")).convertToFormat(QImage::Format_RGB32));
        QCOMPARE(Background(*window_).size(), QSize(310, 340));
        QCOMPARE(Diagram(*window_, "Image1"), kEnglishPicked);
    }

    // One drawing for a change; a change of screen at the same ratio, or
    // the same screen told again, draws nothing and gives no cell anything.
    void aChangeIsDrawnOnce() {
        MoveTo(*window_, "two");
        const std::size_t drawn = window_test::PictureDraws().size();
        const qint64 ball = Holder(*window_, "ball").cacheKey();
        const qint64 background = Background(*window_).cacheKey();
        const qint64 cell = Cells(*window_, "Image1")[38]->Picture().cacheKey();

        QEvent again(QEvent::ScreenChangeInternal);
        QCoreApplication::sendEvent(window_.get(), &again);
        MoveTo(*window_, "two");
        QCOMPARE(Holder(*window_, "ball").cacheKey(), ball);
        QCOMPARE(Background(*window_).cacheKey(), background);
        QCOMPARE(Cells(*window_, "Image1")[38]->Picture().cacheKey(), cell);
        QCOMPARE(window_test::PictureDraws().size(), drawn);
    }

    // A tile first shown on the new screen is drawn for it then.
    void aTileNotShownWaitsForItsFirstShowing() {
        MoveTo(*window_, "two");
        QVERIFY(Holder(*window_, "ball2").isNull());
        Run(*window_, "click 38");
        QCOMPARE(Holder(*window_, "ball2").size(), QSize(64, 64));
        QCOMPARE(Diagram(*window_, "Image1"), kEnglishPicked);
    }

private:
    std::unique_ptr<MainWindow> window_;
};

int main(int argc, char** argv) {
    // The screens come from a file the offscreen platform reads at start.
    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("screens.json")));
    if (!config.open(QIODevice::WriteOnly) || config.write(kScreens) < 0)
        qFatal("cannot write the screens");
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    qputenv("QT_SCREEN_SCALE_FACTORS", "one=1;two=2");
    QApplication app(argc, argv);
    ScreenChangeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "screen_change_test.moc"
