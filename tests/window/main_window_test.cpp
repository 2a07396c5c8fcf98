// The main window as it opens: where every control sits, what the menus and
// captions say, which fonts draw them, where the focus goes, that the size
// holds, and what the start position looks like on screen.
#include <memory>

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app_fonts.h"
#include "font_names.h"
#include "main_window.h"
#include "image_cell.h"
#include "help/app_help_file.h"
#include "window_driver.h"

using window_test::Cells;

namespace {

// Dark red RGB (64, 0, 0), give or take the smoothing at the circle's edge.
bool IsRingColour(QColor c) { return qAbs(c.red() - 64) <= 2 && c.green() <= 2 && c.blue() <= 2; }

}  // namespace
using window_test::ExpectedCellRect;

// Checks a newly built main window against literal expected values. Qt Test calls init before each
// test function and each data row and cleanup after it, so a resize, a focus move or a minimise in
// one run can't reach the next. Tests that depend on visibility, exposure or activation show the
// window themselves, and the others read it unshown. Most read what the widgets or the game state
// report, while the last grabs the window and compares pixels with the picture resources and with
// the rectangles from ExpectedCellRect.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, ahead of the first init, so the fonts are in place before any window is built.
    void initTestCase() { SetUpAppFonts(); }
    void init() { window_ = std::make_unique<MainWindow>(); }
    // Destroys the window before the next init. Assigning over a live window there would build the
    // new one first, and two would exist for a moment.
    void cleanup() { window_.reset(); }

    // Twips become pixels by dividing by 15: 3120 / 15 = 208 and 1215 / 15 = 81.
    void controlsSitAtTheirDesignPlaces_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<bool>("shown");
        // Pixels of the design twips: 3120, 4440, 1215 x 375 is 208, 296, 81 x 25.
        QTest::newRow("Command1") << "Command1" << QRect(208, 296, 81, 25) << true;
        QTest::newRow("Command2") << "Command2" << QRect(112, 296, 81, 25) << true;
        QTest::newRow("Label2") << "Label2" << QRect(0, 0, 105, 25) << true;
        QTest::newRow("Shape1") << "Shape1" << QRect(8, 24, 289, 257) << true;
        // From here down the rectangles lie outside the 305 x 334 client area: x = 312 is past its
        // right edge, y = 352 below its bottom. These controls are expected to be hidden as well,
        // so the position alone is not what keeps them out of sight.
        QTest::newRow("Label1") << "Label1" << QRect(312, 8, 153, 17) << false;
        QTest::newRow("Text1") << "Text1" << QRect(312, 24, 185, 169) << false;
        QTest::newRow("Command3") << "Command3" << QRect(408, 200, 73, 25) << false;
        QTest::newRow("Command4") << "Command4" << QRect(408, 232, 73, 25) << false;
        QTest::newRow("ball") << "ball" << QRect(0, 352, 32, 32) << false;
        QTest::newRow("ball2") << "ball2" << QRect(40, 352, 32, 32) << false;
        QTest::newRow("ball3") << "ball3" << QRect(80, 352, 32, 32) << false;
        QTest::newRow("ball4") << "ball4" << QRect(120, 352, 32, 32) << false;
    }
    void controlsSitAtTheirDesignPlaces() {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        QFETCH(bool, shown);
        // Children of an unshown window report isVisible() as false, so without this the rows
        // marked true would fail.
        window_->show();
        auto* control = window_->ClientArea()->findChild<QWidget*>(name);
        QVERIFY(control);
        // geometry() is relative to the parent, so the expected rectangle means client-area pixels
        // only if the client area is the direct parent.
        QCOMPARE(control->parentWidget(), window_->ClientArea());
        QCOMPARE(control->geometry(), rect);
        QCOMPARE(control->isVisible(), shown);
    }

    void cellsSitAtTheirDesignRectangles_data() {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("width");
        QTest::newRow("Image1") << "Image1" << 11;
        QTest::newRow("Image2") << "Image2" << 8;
    }
    void cellsSitAtTheirDesignRectangles() {
        QFETCH(QString, grid);
        QFETCH(int, width);
        const auto cells = Cells(*window_, qPrintable(grid));
        // Width is the cells per side, giving 121 cells for Image1 and 64 for Image2. A wrong
        // count returns from the test here, before the loop can index past the end of the vector.
        QCOMPARE(static_cast<int>(cells.size()), width * width);
        for (int k = 0; k < width * width; ++k) {
            // The position in the vector must equal the cell's own number, because k also sets the
            // expected place: in the 11-wide grid, cell 38 is column 5, row 3 (5 + 11 * 3).
            QCOMPARE(cells[k]->Index(), k);
            QCOMPARE(cells[k]->geometry(), ExpectedCellRect(width, k));
        }
    }

    void windowHasItsDesignFrameAndClientArea() {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QCOMPARE(window_->windowTitle(), QStringLiteral("Quorvel  Ver 1.0"));
        // frameGeometry() includes the window frame, so this is the outer corner and not the
        // corner of the contents.
        QCOMPARE(window_->frameGeometry().topLeft(), QPoint(45, 76));
        QVERIFY(!window_->windowIcon().isNull());
        QWidget* client = window_->ClientArea();
        QCOMPARE(client->size(), QSize(305, 334));
        // The client area is everything under the menu bar.
        QCOMPARE(client->geometry().top(), window_->menuBar()->geometry().bottom() + 1);
        // The menu bar's height depends on font and style, so it is read from the window; only the
        // 334 below it is fixed.
        QCOMPARE(window_->size(), QSize(305, window_->menuBar()->height() + 334));
    }

    void menusCarryTheirCaptionsInOrder() {
        // Each menu is its caption followed by its items, an item being its object name, a space
        // and its caption. One list comparison then covers names, texts, order and number
        // together.
        const QList<QPair<QString, QStringList>> expected{
            {"ｹﾞｰﾑ(&G)", {"Menu_File_Exit 終了(&X)"}},
            {"ｵﾌﾟｼｮﾝ(&O)",
             {"Menu_Option_Init 初期化(&I)", "MENU_OPT_ENG ｲｷﾞﾘｽﾀｲﾌﾟ(&E)",
              "MENU_OPT_SPAIN ｽﾍﾟｲﾝﾀｲﾌﾟ(&S)", "MENU_OPT_FRANCE ﾌﾗﾝｽﾀｲﾌﾟ(&F)"}},
            {"ﾍﾙﾌﾟ(&H)",
             {"MenuHelpHelp Quorvelのヘルプ(&H)", "Menu_Help_Version Quorvelについて(&A)"}},
        };
        const QStringList menuNames{"Menu_File", "Menu_Option", "Menu_Help"};
        const QList<QAction*> bar = window_->menuBar()->actions();
        // Guards the indexing of expected and menuNames in the loop, which runs over the window's
        // own actions.
        QCOMPARE(bar.size(), expected.size());
        for (int m = 0; m < bar.size(); ++m) {
            QCOMPARE(bar[m]->text(), expected[m].first);
            QMenu* menu = bar[m]->menu();
            QVERIFY(menu);
            QCOMPARE(menu->objectName(), menuNames[m]);
            QStringList items;
            for (QAction* item : menu->actions()) {
                QVERIFY(!item->isSeparator());
                QVERIFY(item->isEnabled() && item->isVisible() && !item->isCheckable());
                QVERIFY(item->shortcut().isEmpty());
                items << item->objectName() + QLatin1Char(' ') + item->text();
            }
            QCOMPARE(items, expected[m].second);
        }
    }

    void captionsAtStart_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("count") << "Label2"
                               << "あと 32個";
        QTest::newRow("Exit") << "Command1"
                              << "Exit";
        QTest::newRow("Initialize") << "Command2"
                                    << "Initialize";
        QTest::newRow("record heading") << "Label1"
                                        << "経過";
        QTest::newRow("Process Save") << "Command3"
                                      << "Process Save";
        QTest::newRow("Board Save") << "Command4"
                                    << "Board Save";
    }
    void captionsAtStart() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QWidget* control = window_->findChild<QWidget*>(name);
        QVERIFY(control);
        // Label and button have no common text() in QWidget, so the cast picks the type: Label1
        // and Label2 take the first branch, Command1 to Command4 the second.
        if (auto* label = qobject_cast<QLabel*>(control))
            QCOMPARE(label->text(), caption);
        else
            QCOMPARE(qobject_cast<QPushButton*>(control)->text(), caption);
    }

    void countCaptionIsTransparentAndTopLeft() {
        auto* label = window_->findChild<QLabel*>(QStringLiteral("Label2"));
        QVERIFY(!label->autoFillBackground());
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    }

    void recordBoxIsMultiLineWithVerticalBarOnly() {
        auto* text = window_->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
        QVERIFY(text);
        QCOMPARE(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(text->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // The viewport is the part under the mouse and has its own cursor, normally a text beam,
        // so the arrow has to be looked for there.
        QCOMPARE(text->viewport()->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(text->toPlainText().isEmpty());
    }

    // Boxes in place of glyphs would make every caption unreadable.
    void everyCaptionHasItsGlyphsInTheDefaultFont() {
        const QFont font = window_->menuBar()->font();
        // QFontInfo tells which family was really matched, whereas QFont::family() would only
        // repeat the one asked for.
        const QString family = QFontInfo(font).family();
        QVERIFY2(DefaultFamilyNames().contains(family), qPrintable(family));
        QStringList texts{window_->findChild<QLabel*>(QStringLiteral("Label2"))->text(),
                          QStringLiteral("はじめにとるグラス玉をクリックしてからゲーム開始です。")};
        for (QAction* action : window_->findChildren<QAction*>()) texts << action->text();
        const QFontMetrics metrics(font);
        // toUcs4 yields whole code points, so a character stored as a surrogate pair is looked up
        // once as itself and not as two halves.
        for (const QString& text : texts)
            for (const uint ch : text.toUcs4()) QVERIFY2(metrics.inFontUcs4(ch), qPrintable(text));
        // The About dialog's named family comes out as the fixed Japanese gothic.
        const QString substitute = QFontInfo(QFont(QStringLiteral("ＭＳ ゴシック"))).family();
        QVERIFY2(GothicSubstituteNames().contains(substitute), qPrintable(substitute));
    }

    void startsOnTheEnglishBoardWithNothingPickedUp() {
        QCOMPARE(window_->PlayedGame().State().boardType, quorvel::BoardType::English);
        QCOMPARE(window_->PlayedGame().State().selection.Kind(), quorvel::SelectionState::Idle);
        // The same 32 that the count caption shows at the start.
        QCOMPARE(window_->PlayedGame().State().Remaining(), 32);
        QCOMPARE(AppHelpFile(),
                 QCoreApplication::applicationDirPath() + QLatin1String("/PELQ.HLP"));
    }

    void focusStartsOnExitAndTabsBetweenTheTwoButtons() {
        window_->show();
        window_->activateWindow();
        // QApplication::focusWidget() is null while no window of the program is active, so the
        // focus can't be read before this.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        auto* exit = window_->findChild<QPushButton*>(QStringLiteral("Command1"));
        auto* init = window_->findChild<QPushButton*>(QStringLiteral("Command2"));
        QCOMPARE(QApplication::focusWidget(), exit);
        // Two full rounds: a third control in the tab order would break the alternation.
        const QList<QWidget*> expected{init, exit, init, exit};
        for (QWidget* next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        // The loop ends on Exit, so one step back must land on Initialize.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), init);
    }

    void sizeHoldsWhateverIsAsked_data() {
        QTest::addColumn<QString>("attempt");
        QTest::newRow("larger") << "larger";
        QTest::newRow("smaller") << "smaller";
        QTest::newRow("geometry") << "geometry";
        QTest::newRow("maximise") << "maximise";
        QTest::newRow("full screen") << "full screen";
        QTest::newRow("minimise and back") << "minimise";
    }
    void sizeHoldsWhateverIsAsked() {
        QFETCH(QString, attempt);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        const QSize before = window_->size();
        if (attempt == QLatin1String("larger")) {
            window_->resize(600, 700);
        } else if (attempt == QLatin1String("smaller")) {
            window_->resize(100, 80);
        } else if (attempt == QLatin1String("geometry")) {
            window_->setGeometry(10, 10, 800, 600);
        } else if (attempt == QLatin1String("maximise")) {
            window_->showMaximized();
        } else if (attempt == QLatin1String("full screen")) {
            window_->showFullScreen();
        } else {
            window_->showMinimized();
            // Restoring must start from a window that really is minimised, or the row would test
            // nothing.
            QTRY_VERIFY(window_->isMinimized());
            window_->showNormal();
        }
        // Gives late resize and state events time to arrive; otherwise the checks could pass
        // before the request had taken effect.
        QTest::qWait(50);
        // The active flag is masked out, since only minimised, maximised and full screen matter
        // here.
        QTRY_COMPARE(window_->windowState() & ~Qt::WindowActive, Qt::WindowNoState);
        QCOMPARE(window_->size(), before);
        QCOMPARE(window_->ClientArea()->size(), QSize(305, 334));
    }

    // The start position as drawn: the ring where no tile covers it, each
    // tile's pixels where its cell is, and the background elsewhere.
    void startPositionLooksRight() {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QWidget* client = window_->ClientArea();
        // The resource pictures get the same format, so image comparisons depend on colour and not
        // on storage.
        const QImage shot = window_->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The grab includes the menu bar, so client-area points are shifted by this offset before
        // being looked up.
        const QPoint origin = client->mapTo(window_.get(), QPoint(0, 0));
        auto at = [&](QPoint p) { return QColor(shot.pixel(origin + p)); };

        // The ring: 5 pixels from 128.5 to 123.5 away from 152.5, 152.5, seen
        // across its band at the left, right, top and bottom, where it runs
        // over thin border cells that have no picture.
        for (int d = 0; d < 5; ++d)
            for (const QPoint p : {QPoint(24 + d, 152), QPoint(280 - d, 152), QPoint(152, 24 + d),
                                   QPoint(152, 280 - d)})
                QVERIFY2(IsRingColour(at(p)), qPrintable(at(p).name()));
        // Just off the band on both sides: at the left it covers x = 24 to 28, so 22 and 30 miss
        // it; at the bottom y = 276 to 280, so 282 and 274 do.
        for (const QPoint p :
             {QPoint(22, 152), QPoint(30, 152), QPoint(152, 282), QPoint(152, 274)})
            QVERIFY(!IsRingColour(at(p)));

        // The wood is drawn from the client area's top-left corner, so client pixel p must equal
        // picture pixel p.
        const QImage background = QImage(QStringLiteral(":/pictures/background.bmp"))
                                      .convertToFormat(QImage::Format_RGB32);
        // Outside the ring, inside it over an empty OffBoard cell (3, 2), and
        // where the buttons leave the wood bare.
        for (const QPoint p : {QPoint(10, 200), QPoint(88, 56), QPoint(60, 320), QPoint(300, 330)})
            QCOMPARE(at(p), QColor(background.pixel(p)));

        // Cell 60 is column 5, row 5, the centre of the 11 x 11 grid and the one hole in this
        // sample; 36 and 84 are plain wood at (3, 3) and (7, 7).
        const QList<QPair<int, QString>> tiles{{38, "ball"},  {60, "ball3"}, {36, "ball4"},
                                               {84, "ball4"}, {46, "ball"},  {74, "ball"}};
        for (const auto& [k, holder] : tiles) {
            const QImage tile = QImage(QStringLiteral(":/pictures/%1.bmp").arg(holder))
                                    .convertToFormat(QImage::Format_RGB32);
            const QRect rect = ExpectedCellRect(11, k);
            // Image equality includes the size, so a cell rectangle that differs from its tile's
            // size fails too.
            QCOMPARE(shot.copy(rect.translated(origin)), tile);
        }

        // The count caption: dark text on the wood in its top-left corner.
        int dark = 0;
        // Scans the label's 105 x 25 pixels; each comparison adds 1 or 0, so dark is the number of
        // pixels with a grey value below 60.
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 105; ++x) dark += qGray(shot.pixel(origin + QPoint(x, y))) < 60;
        QVERIFY2(dark > 40, qPrintable(QString::number(dark)));
        // Near the label's lower right corner the bare wood must show, so the caption neither
        // paints a background nor reaches that far.
        QCOMPARE(at(QPoint(100, 20)), QColor(background.pixel(100, 20)));
    }

private:
    // Filled by init and emptied by cleanup, so it is null between runs.
    std::unique_ptr<MainWindow> window_;
};

// Supplies main with a QApplication, which must exist before any widget. The moc output is
// included after it because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
