// Where the help window opens: the rule that puts its frame beside the game's
// on the game's screen, and the help control keeping to it the first time and
// leaving the window where the player put it after that.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "help/common_dialog.h"
#include "help/help_viewer.h"
#include "help/help_window_place.h"

namespace {

HelpViewer* TheViewer() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* viewer = qobject_cast<HelpViewer*>(w)) return viewer;
    return nullptr;
}

}  // namespace

class HelpWindowPlaceTest : public QObject {
    Q_OBJECT

private slots:
    // Frames as the window manager draws them on a 1024 x 768 screen: the
    // game 307 x 373, the help 562 x 545.
    void frameBesideTheGame_data() {
        QTest::addColumn<QRect>("game");
        QTest::addColumn<QSize>("help");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("expected");
        const QSize help(562, 545);
        const QRect screen(0, 0, 1024, 768);
        QTest::newRow("right of the game")
            << QRect(100, 80, 307, 373) << help << screen << QRect(407, 80, 562, 545);
        QTest::newRow("room on both sides: right")
            << QRect(800, 100, 307, 373) << help << QRect(0, 0, 1920, 1080)
            << QRect(1107, 100, 562, 545);
        QTest::newRow("exactly room on the right")
            << QRect(155, 80, 307, 373) << help << screen << QRect(462, 80, 562, 545);
        QTest::newRow("left of a game at the right edge")
            << QRect(717, 80, 307, 373) << help << screen << QRect(155, 80, 562, 545);
        QTest::newRow("exactly room on the left")
            << QRect(562, 80, 307, 373) << help << screen << QRect(0, 80, 562, 545);
        QTest::newRow("raised to end at the screen's bottom")
            << QRect(717, 395, 307, 373) << help << screen << QRect(155, 223, 562, 545);
        QTest::newRow("lowered to the screen's top")
            << QRect(100, -30, 307, 373) << help << screen << QRect(407, 0, 562, 545);
        // 800 x 600: the help fits beside the game on neither side.
        QTest::newRow("no room: over the game, right side roomier")
            << QRect(200, 50, 300, 300) << help << QRect(0, 0, 800, 600)
            << QRect(238, 50, 562, 545);
        QTest::newRow("no room: over the game, left side roomier")
            << QRect(450, 0, 300, 300) << help << QRect(0, 0, 800, 600) << QRect(0, 0, 562, 545);
        QTest::newRow("larger than the screen")
            << QRect(0, 0, 307, 373) << help << QRect(0, 0, 640, 480) << QRect(78, 0, 562, 480);
        // A second screen to the right of the first, and a panel at the top.
        QTest::newRow("second screen") << QRect(1100, 120, 307, 373) << help
                                       << QRect(1024, 28, 1280, 996) << QRect(1407, 120, 562, 545);
        QTest::newRow("left edge of the second screen")
            << QRect(1800, 28, 307, 373) << help << QRect(1024, 28, 1280, 996)
            << QRect(1238, 28, 562, 545);
    }
    void frameBesideTheGame() {
        QFETCH(QRect, game);
        QFETCH(QSize, help);
        QFETCH(QRect, screen);
        QFETCH(QRect, expected);
        const QRect place = HelpFrameBeside(game, help, screen);
        QCOMPARE(place, expected);
        QVERIFY(screen.contains(place));
    }

    void initTestCase() {
        startDir_ = QDir::currentPath();
        QVERIFY(cwd_.isValid());
        QVERIFY(QDir::setCurrent(cwd_.path()));
        QFile file(QStringLiteral("pelq.hlp"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><body><a name=\"contents\"></a><h1>目次</h1></body></html>");
    }

    void cleanupTestCase() { QDir::setCurrent(startDir_); }

    void opensBesideTheGameThenWherePlayerLeftIt() {
        const QRect screen = QApplication::primaryScreen()->availableGeometry();
        QWidget game;
        game.setGeometry(20, 30, 200, 150);
        game.show();
        QVERIFY(QTest::qWaitForWindowExposed(&game));
        auto help = std::make_unique<CommonDialog>(&game);
        help->SetProgramFolder(cwd_.path());
        help->SetHelpFile(QStringLiteral("pelq.hlp"));

        help->ShowHelp();
        HelpViewer* viewer = TheViewer();
        QVERIFY(viewer);
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        // Frame to frame: just right of the game's, the tops level.
        const QRect gameFrame = game.frameGeometry();
        QVERIFY(gameFrame != game.geometry());
        QCOMPARE(viewer->frameGeometry().topLeft(), QPoint(gameFrame.right() + 1, gameFrame.top()));
        QVERIFY(screen.contains(viewer->frameGeometry()));

        // Asked again while it is open, it stays where it is.
        viewer->move(300, 60);
        game.move(400, 10);
        help->ShowHelp();
        QCOMPARE(viewer->pos(), QPoint(300, 60));

        // The player moves it and closes it; it comes back there, not beside
        // the game, which has moved meanwhile.
        viewer->move(10, 70);
        viewer->close();
        game.move(500, 40);
        help->ShowHelp();
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        QCOMPARE(viewer->pos(), QPoint(10, 70));
        QCOMPARE(TheViewer(), viewer);
    }

private:
    QString startDir_;
    QTemporaryDir cwd_;
};

QTEST_MAIN(HelpWindowPlaceTest)
#include "help_window_place_test.moc"
