// The board from the keyboard: while an assistive tool is active, Tab goes
// Exit, Initialize, the board, Exit; the arrow keys move between the holes
// and stop at the edge; Space and Return click the focused hole as the
// mouse does. With no tool, the holes never take the focus. The offscreen
// platform has no accessibility bridge: the tool's coming and going is
// told to the window as the bridge tells it.
#include <memory>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include "accessibility.h"
#include "app_fonts.h"
#include "board_diagrams.h"
#include "main_window.h"
#include "image_cell.h"
#include "window_driver.h"

using window_test::Cells;
using window_test::Diagram;

namespace {

QWidget* Focus() { return QApplication::focusWidget(); }

// The English grid's cell at grid column c, row r.
int K(int c, int r) { return c + 11 * r; }

}  // namespace

class BoardKeysTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        SetUpAppFonts();
        InstallAccessibility();
    }
    void init() {
        window_ = std::make_unique<MainWindow>();
        window_->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        exit_ = window_->findChild<QPushButton*>(QStringLiteral("Command1"));
        init_ = window_->findChild<QPushButton*>(QStringLiteral("Command2"));
        cells_ = Cells(*window_, "Image1");
        QCOMPARE(Focus(), exit_);
    }
    void cleanup() {
        QAccessible::setActive(false);
        window_.reset();
    }

    void withoutToolTheBoardTakesNoFocus() {
        for (QWidget* next : {static_cast<QWidget*>(init_), static_cast<QWidget*>(exit_)}) {
            QTest::keyClick(Focus(), Qt::Key_Tab);
            QCOMPARE(Focus(), next);
        }
        QTest::keyClick(Focus(), Qt::Key_Backtab);
        QCOMPARE(Focus(), init_);
        for (ImageCell* cell : cells_) QCOMPARE(cell->focusPolicy(), Qt::NoFocus);
    }

    void withToolTabReachesTheBoard() {
        QAccessible::setActive(true);
        QTest::keyClick(Focus(), Qt::Key_Tab);
        QCOMPARE(Focus(), init_);
        // The first hole in reading order: grid column 4, row 2.
        QTest::keyClick(Focus(), Qt::Key_Tab);
        QCOMPARE(Focus(), cells_[K(4, 2)]);
        QTest::keyClick(Focus(), Qt::Key_Tab);
        QCOMPARE(Focus(), exit_);
        QTest::keyClick(Focus(), Qt::Key_Backtab);
        QCOMPARE(Focus(), cells_[K(4, 2)]);
        QTest::keyClick(Focus(), Qt::Key_Backtab);
        QCOMPARE(Focus(), init_);
        // Back into the board where the focus left it.
        QTest::keyClick(Focus(), Qt::Key_Tab);
        QTest::keyClick(Focus(), Qt::Key_Right);
        QTest::keyClick(Focus(), Qt::Key_Tab);
        QTest::keyClick(Focus(), Qt::Key_Backtab);
        QCOMPARE(Focus(), cells_[K(5, 2)]);
        // The tool gone, Tab goes between the buttons again and no hole can
        // take the focus.
        QAccessible::setActive(false);
        QCOMPARE(Focus(), exit_);
        for (ImageCell* cell : cells_) QCOMPARE(cell->focusPolicy(), Qt::NoFocus);
        QTest::keyClick(Focus(), Qt::Key_Tab);
        QTest::keyClick(Focus(), Qt::Key_Tab);
        QCOMPARE(Focus(), exit_);
    }

    void arrowsMoveBetweenHoles_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("right") << K(4, 2) << int(Qt::Key_Right) << K(5, 2);
        QTest::newRow("down") << K(5, 2) << int(Qt::Key_Down) << K(5, 3);
        QTest::newRow("up") << K(5, 5) << int(Qt::Key_Up) << K(5, 4);
        QTest::newRow("left") << K(5, 5) << int(Qt::Key_Left) << K(4, 5);
        // At the edge of the board, past plain wood or the border, it stays.
        QTest::newRow("right edge") << K(6, 2) << int(Qt::Key_Right) << K(6, 2);
        QTest::newRow("up edge") << K(4, 2) << int(Qt::Key_Up) << K(4, 2);
        QTest::newRow("wood to the left") << K(4, 3) << int(Qt::Key_Left) << K(4, 3);
        QTest::newRow("wood above") << K(2, 4) << int(Qt::Key_Up) << K(2, 4);
        QTest::newRow("left edge") << K(2, 5) << int(Qt::Key_Left) << K(2, 5);
        QTest::newRow("bottom edge") << K(6, 8) << int(Qt::Key_Down) << K(6, 8);
    }
    void arrowsMoveBetweenHoles() {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        QAccessible::setActive(true);
        cells_[from]->setFocus();
        QTest::keyClick(Focus(), static_cast<Qt::Key>(key));
        QCOMPARE(Focus(), cells_[to]);
    }

    void spaceAndReturnClickAsTheMouseDoes() {
        QAccessible::setActive(true);
        QTest::keyClick(Focus(), Qt::Key_Backtab);
        QCOMPARE(Focus(), cells_[K(4, 2)]);
        // To (5, 3): right, down. A key that comes back held down clicks
        // nothing; Space picks the marble up.
        QTest::keyClick(Focus(), Qt::Key_Right);
        QTest::keyClick(Focus(), Qt::Key_Down);
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(Focus(), &repeat);
        QCOMPARE(Diagram(*window_, "Image1"), window_test::kEnglish);
        QTest::keyClick(Focus(), Qt::Key_Space);
        QCOMPARE(Diagram(*window_, "Image1"), window_test::kEnglishPicked);
        // Down twice to the centre; Return jumps there.
        QTest::keyClick(Focus(), Qt::Key_Down);
        QTest::keyClick(Focus(), Qt::Key_Down);
        QCOMPARE(Focus(), cells_[K(5, 5)]);
        QTest::keyClick(Focus(), Qt::Key_Return);
        QCOMPARE(Diagram(*window_, "Image1"),
                 QStringLiteral("-----------/-----------/----ooo----/---#o.o#---/--ooo.ooo--/"
                                "--ooooooo--/--ooooooo--/---#ooo#---/----ooo----/-----------/"
                                "-----------"));
        QCOMPARE(window_->PlayedGame().State().Remaining(), 31);
    }

    // Each click key, the keypad's Enter too, picks up the marble at (5, 3)
    // and puts it back.
    void everyClickKeyClicks_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("space") << int(Qt::Key_Space) << int(Qt::NoModifier);
        QTest::newRow("return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
    void everyClickKeyClicks() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QAccessible::setActive(true);
        cells_[K(5, 3)]->setFocus();
        QTest::keyClick(Focus(), static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(Diagram(*window_, "Image1"), window_test::kEnglishPicked);
        QTest::qWait(150);  // a second press of the player's own
        QTest::keyClick(Focus(), static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(Diagram(*window_, "Image1"), window_test::kEnglish);
        // At once after another key, as a player goes down and back up.
        QTest::keyClick(Focus(), Qt::Key_Down);
        QTest::keyClick(Focus(), Qt::Key_Up);
        QTest::keyClick(Focus(), static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(Diagram(*window_, "Image1"), window_test::kEnglishPicked);
    }

    // A click key held down comes back as presses, with releases between or
    // not, marked as repeats or not: it clicks once.
    void aHeldKeyClicksOnce_data() {
        QTest::addColumn<bool>("releases");
        QTest::addColumn<bool>("marked");
        QTest::newRow("release and press, unmarked") << true << false;
        QTest::newRow("presses alone, unmarked") << false << false;
        QTest::newRow("release and press, marked") << true << true;
    }
    void aHeldKeyClicksOnce() {
        QFETCH(bool, releases);
        QFETCH(bool, marked);
        QAccessible::setActive(true);
        cells_[K(5, 3)]->setFocus();
        auto send = [](QEvent::Type type, bool repeat) {
            QKeyEvent key(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), repeat);
            QApplication::sendEvent(Focus(), &key);
        };
        send(QEvent::KeyPress, false);
        for (int i = 0; i < 15; ++i) {
            if (releases) send(QEvent::KeyRelease, marked);
            send(QEvent::KeyPress, marked);
            QTest::qWait(5);
        }
        send(QEvent::KeyRelease, false);
        QCOMPARE(Diagram(*window_, "Image1"), window_test::kEnglishPicked);
    }

    // A press whose release goes to a dialog it opened (the victory dialog)
    // leaves the key free: the next press after another key clicks.
    void aKeyLetGoElsewhereIsFree() {
        QAccessible::setActive(true);
        cells_[K(5, 3)]->setFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(Focus(), &press);
        QCOMPARE(Diagram(*window_, "Image1"), window_test::kEnglishPicked);
        exit_->setFocus();
        cells_[K(5, 3)]->setFocus();
        QApplication::sendEvent(Focus(), &press);
        QCOMPARE(Diagram(*window_, "Image1"), window_test::kEnglish);
    }

    // On the board when the Spanish board is chosen, the player is on its
    // first hole once the message is closed, and Space takes that marble
    // off.
    void afterTheSpanishMessageTheFocusIsOnTheBoard() {
        QAccessible::setActive(true);
        cells_[K(5, 3)]->setFocus();
        // Never by way of Exit, which a screen reader would say.
        QList<QWidget*> focused;
        const QMetaObject::Connection watch =
            connect(qApp, &QApplication::focusChanged, this,
                    [&focused](QWidget*, QWidget* now) { focused << now; });
        QStringList shown = window_test::Run(*window_, QStringLiteral("spanish"));
        disconnect(watch);
        QVERIFY2(!focused.contains(exit_), "the focus went by Exit");
        QCOMPARE(shown.size(), 1);
        const std::vector<ImageCell*> square = Cells(*window_, "Image2");
        // Grid column and row 2: "0列 0行". The window's own focus, which
        // it gets back as it is active again.
        QCOMPARE(window_->focusWidget(), square[2 + 8 * 2]);
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QCOMPARE(Focus(), square[2 + 8 * 2]);
        QTest::keyClick(Focus(), Qt::Key_Space);
        QCOMPARE(window_->PlayedGame().State().Remaining(), 15);
        QCOMPARE(window_->PlayedGame().State().board.At(2, 2), quorvel::CellState::Hole);
        QVERIFY(window_->isVisible());
    }

private:
    std::unique_ptr<MainWindow> window_;
    QPushButton* exit_ = nullptr;
    QPushButton* init_ = nullptr;
    std::vector<ImageCell*> cells_;
};

QTEST_MAIN(BoardKeysTest)
#include "board_keys_test.moc"
