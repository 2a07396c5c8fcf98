// The board on screen: what DrawBoard leaves in both grids, and real mouse
// clicks on the cells, in gaps and on cells the rules refuse.
#include <memory>
#include <set>

#include <QEvent>
#include <QPlainTextEdit>
#include <QLabel>
#include <QTest>

#include "app_fonts.h"
#include "main_window.h"
#include "image_cell.h"
#include "board_diagrams.h"
#include "window_driver.h"

using quorvel::SelectionState;
using namespace window_test;

namespace {

// Remembers which cells of a grid were painted.
class PaintLog : public QObject {
public:
    // The log filters the cells' events but does not own them. Qt drops the filter when the log is
    // destroyed, so a log local to a test is gone before cleanup destroys the window.
    explicit PaintLog(const std::vector<ImageCell*>& cells) {
        for (ImageCell* cell : cells) cell->installEventFilter(this);
    }
    // Held by cell index as a set, so a cell painted twice counts once. A test clears it to start
    // a fresh measurement.
    std::set<int> painted;

protected:
    // The cast needs no check because the constructor installs the filter on ImageCell objects
    // alone. Returning false lets the event go on, so a watched cell still paints itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted.insert(static_cast<ImageCell*>(watched)->Index());
        return false;
    }
};

}  // namespace

// Fixture around one MainWindow: steps go in through the driver's functions, and the outcome is
// read both from the widgets and from PlayedGame().State().
class BoardViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetUpAppFonts(); }
    // Qt Test calls this before each test function and again for each data row, so no row sees
    // another's moves. Waiting for exposure matters because the tests rely on paint events and on
    // visible cells.
    void init() {
        window_ = std::make_unique<MainWindow>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    // Destroys the window before the next init, whose assignment would otherwise build the new
    // window while the old one still lived.
    void cleanup() { window_.reset(); }

    // Both diagrams are given for each row because the grid out of play keeps its last pictures;
    // "shown" names the one grid whose cells must be visible.
    void drawBoardPaintsTheBoardInPlay_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("image1");
        QTest::addColumn<QString>("image2");
        QTest::addColumn<QString>("shown");
        QTest::newRow("start-up") << QStringList{} << kEnglish << kBlank8 << "Image1";
        QTest::newRow("English to French")
            << QStringList{"french"} << kFrench << kBlank8 << "Image1";
        // Two jumps, (5, 3) to (5, 5) and then (3, 3) to (5, 3), must leave no trace once the
        // English board is chosen.
        QTest::newRow("French with moves, then English")
            << QStringList{"french", "click 38", "click 60", "click 36", "click 38", "english"}
            << kEnglish << kBlank8 << "Image1";
        QTest::newRow("Spanish keeps Image1's pictures")
            << QStringList{"spanish"} << kEnglish << kSpanish << "Image2";
        QTest::newRow("French game, then Spanish")
            << QStringList{"french", "click 38", "click 60", "spanish"} << kFrenchMoved << kSpanish
            << "Image2";
        // Cell 18 is (2, 2) on the 8-wide grid, 2 + 8 * 2. The marble taken off there stays off in
        // the hidden grid's pictures.
        QTest::newRow("Spanish, then English keeps Image2's pictures")
            << QStringList{"spanish", "click 18", "english"} << kEnglish << kSpanishOpened
            << "Image1";
    }
    void drawBoardPaintsTheBoardInPlay() {
        QFETCH(QStringList, steps);
        QFETCH(QString, image1);
        QFETCH(QString, image2);
        QFETCH(QString, shown);
        for (const QString& step : steps) Run(*window_, step);
        QCOMPARE(Diagram(*window_, "Image1"), image1);
        QCOMPARE(Diagram(*window_, "Image2"), image2);
        for (const char* grid : {"Image1", "Image2"})
            for (ImageCell* cell : Cells(*window_, grid))
                QCOMPARE(cell->isVisible(), shown == QLatin1String(grid));
    }

    // The first English move by mouse: each click repaints exactly the cells
    // it changed.
    void firstEnglishMoveByMouse() {
        PaintLog log(Cells(*window_, "Image1"));
        // Lets the start-up paints run before the log is cleared; otherwise they would be counted
        // as the click's own.
        QTest::qWait(20);
        log.painted.clear();

        ClickCell(*window_, 38);
        QCOMPARE(window_->PlayedGame().State().selection.Kind(), SelectionState::Selected);
        QString expected = kEnglish;
        // A diagram row is 11 characters and a "/", so (column, row) sits at row * 12 + column.
        // Cell 38 is 5 + 11 * 3, hence column 5, row 3, character 41.
        expected[3 * 12 + 5] = QLatin1Char('@');
        QCOMPARE(Diagram(*window_, "Image1"), expected);
        // Repaints arrive through the event loop after the click returns, so the comparison is
        // retried until they have come.
        QTRY_COMPARE(log.painted, (std::set<int>{38}));
        log.painted.clear();

        ClickCell(*window_, 60);
        QCOMPARE(window_->PlayedGame().State().selection.Kind(), SelectionState::Idle);
        // The jump changes three cells: 38 is left empty, 49 loses the marble jumped over, and 60
        // receives the marble.
        expected[3 * 12 + 5] = QLatin1Char('.');
        expected[4 * 12 + 5] = QLatin1Char('.');
        expected[5 * 12 + 5] = QLatin1Char('o');
        QCOMPARE(Diagram(*window_, "Image1"), expected);
        QCOMPARE(window_->findChild<QLabel*>(QStringLiteral("Label2"))->text(),
                 QStringLiteral("あと 31個"));
        // The record counts from the first playing column and row, 2 less than the grid: (5, 3) to
        // (5, 5) is written as 3, 1 to 3, 3.
        QCOMPARE(window_->PlayedGame().State().record, std::string("( 3, 1)-( 3, 3)\r\n"));
        // The new count caption repaints its own box too, and the empty
        // border cells under it with it.
        std::set<int> changed{38, 49, 60};
        const QRect caption = window_->findChild<QLabel*>(QStringLiteral("Label2"))->geometry();
        for (ImageCell* cell : Cells(*window_, "Image1"))
            if (cell->geometry().intersects(caption)) changed.insert(cell->Index());
        QTRY_COMPARE(log.painted, changed);
    }

    // Playing cells lie 32 pixels apart, with (2, 2) centred at (56, 56). Cell 38 at (5, 3) is
    // therefore at 56 + 32 * 3 = 152 across and 56 + 32 = 88 down.
    void refusedClicksChangeNothing_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("cell");          // the Image1 cell under the point, -1: none
        QTest::addColumn<QPoint>("releaseAt");  // where the press ends
        const QStringList fresh;
        const QStringList picked{"click 38"};
        // A press and its release on two cells is no click on either, even
        // when each alone would be accepted.
        QTest::newRow("press on a marble that can jump, release on the next")
            << fresh << QPoint(152, 88) << 38 << QPoint(152, 120);
        QTest::newRow("press on the landing hole, release on the marble between")
            << picked << QPoint(152, 152) << 60 << QPoint(152, 120);
        QTest::newRow("press on the picked-up marble, release in a gap")
            << picked << QPoint(152, 88) << 38 << QPoint(152, 36);
        QTest::newRow("press in a gap, release on a marble that can jump")
            << fresh << QPoint(152, 36) << -1 << QPoint(152, 88);
        QTest::newRow("gap between the border lines")
            << fresh << QPoint(20, 152) << -1 << QPoint(20, 152);
        QTest::newRow("gap before the playing cells")
            << fresh << QPoint(36, 152) << -1 << QPoint(36, 152);
        QTest::newRow("gap after the playing cells")
            << fresh << QPoint(268, 152) << -1 << QPoint(268, 152);
        QTest::newRow("gap below the board") << fresh << QPoint(152, 268) << -1 << QPoint(152, 268);
        QTest::newRow("gap with a marble picked up")
            << picked << QPoint(152, 36) << -1 << QPoint(152, 36);
        QTest::newRow("border cell 0") << fresh << QPoint(12, 12) << 0 << QPoint(12, 12);
        QTest::newRow("border cell 120") << fresh << QPoint(292, 292) << 120 << QPoint(292, 292);
        QTest::newRow("OffBoard cell 24") << fresh << QPoint(56, 56) << 24 << QPoint(56, 56);
        QTest::newRow("plain wood 36 with a marble picked up")
            << picked << QPoint(88, 88) << 36 << QPoint(88, 88);
        QTest::newRow("hole while idle") << fresh << QPoint(152, 152) << 60 << QPoint(152, 152);
        // Cell 27 is (5, 2); the cell two below it, (5, 4), still holds a marble, so there is
        // nowhere to land.
        QTest::newRow("marble that cannot jump")
            << fresh << QPoint(152, 56) << 27 << QPoint(152, 56);
        // Cell 58 is (3, 5), which could jump into the empty centre if nothing were picked up. The
        // refusal comes from the selection alone.
        QTest::newRow("another marble while one is picked up")
            << picked << QPoint(88, 152) << 58 << QPoint(88, 152);
        // The first jump empties (5, 3) and (5, 4). Then 71, at (5, 6), is picked up: it may land
        // on (5, 4), but not on (5, 3).
        QTest::newRow("hole three rows from the picked-up marble")
            << QStringList{"click 38", "click 60", "click 71"} << QPoint(152, 88) << 38
            << QPoint(152, 88);
    }
    void refusedClicksChangeNothing() {
        QFETCH(QStringList, before);
        QFETCH(QPoint, at);
        QFETCH(int, cell);
        QFETCH(QPoint, releaseAt);
        for (const QString& step : before) Run(*window_, step);
        const QString diagram = Diagram(*window_, "Image1");
        // A copy, so it still holds the values from before the click when the live state is
        // compared with it.
        const quorvel::GameState state = window_->PlayedGame().State();
        const QString caption = window_->findChild<QLabel*>(QStringLiteral("Label2"))->text();
        // Every lead-in ends with a marble picked up.
        QCOMPARE(state.selection.Kind(),
                 before.isEmpty() ? SelectionState::Idle : SelectionState::Selected);

        // Checking which widget was hit keeps a row from passing merely because its point missed
        // the intended cell. A gap gives no ImageCell, hence -1.
        QWidget* target = PressAndRelease(*window_, at, releaseAt);
        auto* hit = qobject_cast<ImageCell*>(target);
        QCOMPARE(hit ? hit->Index() : -1, cell);
        // Both grids are made of ImageCell, and low indices occur in both, so the name must settle
        // which grid was hit.
        if (hit) QCOMPARE(hit->objectName(), QStringLiteral("Image1"));

        QCOMPARE(Diagram(*window_, "Image1"), diagram);
        QCOMPARE(window_->PlayedGame().State().board, state.board);
        QCOMPARE(window_->PlayedGame().State().selection.Kind(), state.selection.Kind());
        QCOMPARE(window_->PlayedGame().State().Remaining(), state.Remaining());
        QCOMPARE(window_->findChild<QLabel*>(QStringLiteral("Label2"))->text(), caption);
    }

    // Only the grid in play is under the mouse: every centre of the hidden
    // grid's cells lands on a cell of the shown grid or on no cell at all.
    void hiddenGridTakesNoClick_data() {
        QTest::addColumn<QString>("board");
        QTest::addColumn<QString>("hidden");
        QTest::newRow("English hides Image2") << "english"
                                              << "Image2";
        QTest::newRow("Spanish hides Image1") << "spanish"
                                              << "Image1";
    }
    void hiddenGridTakesNoClick() {
        QFETCH(QString, board);
        QFETCH(QString, hidden);
        Run(*window_, board);
        // Confirms the premise first: were the grid named as hidden in fact on show, the rest
        // would prove nothing.
        QVERIFY(hidden != QLatin1String(ShownGrid(*window_)));
        const int width = hidden == QLatin1String("Image1") ? 11 : 8;
        QSet<QString> seen;
        for (int k = 0; k < width * width; ++k) {
            const QPoint centre = window_test::ExpectedCellRect(width, k).center();
            // childAt passes over hidden widgets, so a cell found here is one the mouse could
            // reach.
            QWidget* under = window_->ClientArea()->childAt(centre);
            if (auto* c = qobject_cast<ImageCell*>(under)) seen << c->objectName();
        }
        QVERIFY(!seen.contains(hidden));
        // A click where the hidden grid's cell 0 lies reaches nothing.
        const quorvel::GameState state = window_->PlayedGame().State();
        ClickAt(*window_, window_test::ExpectedCellRect(width, 0).center());
        QCOMPARE(window_->PlayedGame().State().board, state.board);
        QCOMPARE(window_->PlayedGame().State().selection.Kind(), state.selection.Kind());
    }

    // The record box gives back exactly what the game wrote, and its caret
    // sits where the game put it.
    void recordBoxKeepsTheBytesAndCaret() {
        // Two jumps: (5, 3) to (5, 5), then (3, 4) to (5, 4), which the first jump emptied.
        for (const char* step : {"click 38", "click 60", "click 47", "click 49"})
            Run(*window_, step);
        const std::string record = "( 3, 1)-( 3, 3)\r\n( 1, 2)-( 3, 2)\r\n";
        QCOMPARE(window_->PlayedGame().State().record, record);
        auto* text = window_->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
        // The text box reports line ends as a bare LF, so the CR LF pairs can be checked only in
        // the game's own record above.
        QCOMPARE(text->toPlainText(), QStringLiteral("( 3, 1)-( 3, 3)\n( 1, 2)-( 3, 2)\n"));
        // The game's caret, between the last CR and LF, is the end of the
        // last line on screen.
        QCOMPARE(text->textCursor().position(), 31);
        QCOMPARE(text->textCursor().selectionStart(), text->textCursor().selectionEnd());
        // Initializing must empty both the game's record and the box.
        Run(*window_, "init");
        QCOMPARE(window_->PlayedGame().State().record, std::string());
        QVERIFY(text->toPlainText().isEmpty());
    }

private:
    std::unique_ptr<MainWindow> window_;
};

QTEST_MAIN(BoardViewTest)
#include "board_view_test.moc"
