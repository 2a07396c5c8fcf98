// The buttons and menu items: what each command leaves on the board and in
// the selection, the opening message, saving the record, a whole game won by
// mouse, and ending the program.
#include <memory>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app_fonts.h"
#include "main_window.h"
#include "game_driver.h"
#include "board_diagrams.h"
#include "modal_watch.h"
#include "help/common_dialog.h"
#include "window_driver.h"

using quorvel::SelectionState;
using namespace window_test;

namespace {

// Run reports a message box as this prefix plus its text, and other modal windows by a bare name
// such as "Form3"; the modals column below is written in that form.
const QString kOpening =
    QStringLiteral("message: はじめにとるグラス玉をクリックしてからゲーム開始です。");

// The text the player sees, read from the label and not from the game, so a caption that was not
// refreshed shows up as a mismatch.
QString Caption(const MainWindow& window) {
    return window.findChild<QLabel*>(QStringLiteral("Label2"))->text();
}

// True only if all four widgets are hidden. isVisible() is also false under a hidden parent, so
// the answer means something only while the main window itself is shown, as init() ensures.
bool RecordPanelHidden(const MainWindow& window) {
    for (const char* name : {"Label1", "Text1", "Command3", "Command4"})
        if (window.findChild<QWidget*>(QLatin1String(name))->isVisible()) return false;
    return true;
}

// What a message box showed; noting it presses its OK button.
struct MessageSeen {
    QString title;
    QString text;
    // The icon and the button count start at values no check below expects, so a box that was
    // never noted cannot pass for a correct one.
    QMessageBox::Icon icon = QMessageBox::Critical;
    int buttons = 0;

    // Everything is read before OK is clicked, because the click closes the box and lets the
    // command that opened it carry on.
    void Note(QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // On failure QVERIFY returns from Note alone, not from the test that called it; it keeps
        // the lines below from using a null box.
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = static_cast<int>(box->buttons().size());
        box->button(QMessageBox::Ok)->click();
    }
};

}  // namespace

// Lets SelectionState travel through a QVariant, which addColumn and QFETCH need. The macro has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(SelectionState)

class CommandsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        SetUpAppFonts();
        // Taken once, before init() first changes the directory, so that cleanup() has a place to
        // go back to that outlives the scratch folders.
        home_ = QDir::currentPath();
    }
    void init() {
        // A current directory of its own: no help file, no history file.
        scratch_ = std::make_unique<QTemporaryDir>();
        QVERIFY(scratch_->isValid());
        QVERIFY(QDir::setCurrent(scratch_->path()));
        // Built only after the change of directory, so a relative path used from here on resolves
        // in the empty scratch folder. Each data row gets a new window and with it a new game.
        window_ = std::make_unique<MainWindow>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    // Runs after every row, a failed one too. The window goes first, and the process leaves the
    // scratch folder before it is deleted, since some systems refuse to remove a current
    // directory.
    void cleanup() {
        window_.reset();
        QDir::setCurrent(home_);
        scratch_.reset();
    }

    // Each row lists steps for Run and the state after the last one. A click number is 11 * row +
    // column on the English and French boards: 38 is column 5, row 3, and 60 is the centre (5, 5).
    void commandsLeaveBoardAndSelection_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("board");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<SelectionState>("selection");
        QTest::addColumn<QStringList>("modals");
        const QStringList none;
        QTest::newRow("Initialize while a marble is picked up")
            << QStringList{"click 38", "init"} << kEnglish << "あと 32個" << SelectionState::Idle
            << none;
        // The count of 36 shows that Initialize restarts the French board and does not fall back
        // to the English one; the second click then picks up afresh.
        QTest::newRow("menu Initialize on French, then a pick-up")
            << QStringList{"french", "click 38", "menu-init", "click 38"} << kFrenchPicked
            << "あと 36個" << SelectionState::Selected << none;
        // The jump from 38 to 60 leaves 31 marbles, so a caption of 32 can come only from a real
        // restart, not from merely dropping the selection.
        QTest::newRow("Initialize after jumps")
            << QStringList{"click 38", "click 60", "init"} << kEnglish << "あと 32個"
            << SelectionState::Idle << none;
        QTest::newRow("choosing the board in play restarts it")
            << QStringList{"click 38", "click 60", "english"} << kEnglish << "あと 32個"
            << SelectionState::Idle << none;
        QTest::newRow("Spanish: opening message, then waiting")
            << QStringList{"spanish"} << kSpanish << "あと 15個" << SelectionState::ChooseFirst
            << QStringList{kOpening};
        // The opening click changes the diagram and ends the wait, but the caption stays at 15
        // before and after it.
        QTest::newRow("Spanish: the first click takes a marble off")
            << QStringList{"spanish", "click 18"} << kSpanishOpened << "あと 15個"
            << SelectionState::Idle << QStringList{kOpening};
        QTest::newRow("Spanish: the next click picks a marble up")
            << QStringList{"spanish", "click 18", "click 20"} << kSpanishPicked << "あと 15個"
            << SelectionState::Selected << QStringList{kOpening};
        // The opening message is expected twice: once for choosing the Spanish board and once for
        // Initialize, which puts the game back to waiting for its opening click.
        QTest::newRow("Initialize on a Spanish game in progress")
            << QStringList{"spanish", "click 18", "click 20", "click 18", "init"} << kSpanish
            << "あと 15個" << SelectionState::ChooseFirst << QStringList{kOpening, kOpening};
        QTest::newRow("menu Initialize on a Spanish board")
            << QStringList{"spanish", "click 18", "menu-init"} << kSpanish << "あと 15個"
            << SelectionState::ChooseFirst << QStringList{kOpening, kOpening};
        QTest::newRow("waiting Spanish board to English")
            << QStringList{"spanish", "english"} << kEnglish << "あと 32個" << SelectionState::Idle
            << QStringList{kOpening};
        // Guards against a wait that outlives its board: click 38 must pick the marble up, not
        // take it off as a Spanish opening click would.
        QTest::newRow("waiting Spanish board to English, then a pick-up")
            << QStringList{"spanish", "english", "click 38"} << kEnglishPicked << "あと 32個"
            << SelectionState::Selected << QStringList{kOpening};
        QTest::newRow("waiting Spanish board to French")
            << QStringList{"spanish", "french"} << kFrench << "あと 36個" << SelectionState::Idle
            << QStringList{kOpening};
        QTest::newRow("About keeps a picked-up marble")
            << QStringList{"click 38", "about"} << kEnglishPicked << "あと 32個"
            << SelectionState::Selected << QStringList{"Form3"};
        QTest::newRow("Help without a help file keeps a picked-up marble")
            << QStringList{"click 38", "help"} << kEnglishPicked << "あと 32個"
            << SelectionState::Selected << QStringList{"HelpFault"};
        QTest::newRow("About keeps a waiting Spanish board")
            << QStringList{"spanish", "about"} << kSpanish << "あと 15個"
            << SelectionState::ChooseFirst << QStringList{kOpening, "Form3"};
    }
    void commandsLeaveBoardAndSelection() {
        QFETCH(QStringList, steps);
        QFETCH(QString, board);
        QFETCH(QString, caption);
        QFETCH(SelectionState, selection);
        QFETCH(QStringList, modals);
        QStringList seen;
        for (const QString& step : steps) {
            // Modal windows are gathered over all steps in the order they opened, so a row checks
            // their order and number as well as their names.
            seen << Run(*window_, step);
            // Checked after every step, so a panel that shows up briefly and is hidden again by a
            // later step still fails the row.
            QVERIFY(RecordPanelHidden(*window_));
        }
        QCOMPARE(seen, modals);
        // ShownGrid picks the grid on display, since the rows switch between boards. Diagram and
        // caption come from the widgets and the selection from the game, so the two sides are
        // checked separately.
        QCOMPARE(Diagram(*window_, ShownGrid(*window_)), board);
        QCOMPARE(Caption(*window_), caption);
        QCOMPARE(window_->PlayedGame().State().selection.Kind(), selection);
    }

    void helpWithTheHelpFileOpensTheViewer() {
        // The help is looked for where the program lies: here, for this test.
        auto* control = window_->findChild<CommonDialog*>();
        QVERIFY(control);
        control->SetProgramFolder(QDir::currentPath());
        QFile file(QStringLiteral("pelq.hlp"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><body><h1>Quorvel</h1></body></html>");
        // Closing flushes the text to disk, so the viewer finds a complete file when the help
        // command runs.
        file.close();
        Run(*window_, "click 38");
        // An empty list means no modal window opened: neither the "HelpFault" one nor a viewer
        // that blocks the game.
        QCOMPARE(Run(*window_, "help"), QStringList{});
        int viewers = 0;
        // Adds one for each visible top-level widget of that name, so both a missing viewer and a
        // second one fail the check.
        for (QWidget* top : QApplication::topLevelWidgets())
            viewers += top->objectName() == QLatin1String("HelpViewer") && top->isVisible();
        QCOMPARE(viewers, 1);
        QCOMPARE(window_->PlayedGame().State().selection.Kind(), SelectionState::Selected);
        QCOMPARE(Diagram(*window_, "Image1"), kEnglishPicked);
    }

    // The board is already the Spanish one while the message is up, and
    // the game waits for the opening click only once it is closed.
    void openingMessageComesBeforeTheWait() {
        Run(*window_, "click 38");
        MessageSeen seen;
        QString board;
        // Starts at the value the check does not expect, so it passes only if the callback really
        // ran and saw Selected.
        SelectionState during = SelectionState::ChooseFirst;
        // Must exist before the action is triggered, because trigger() does not return until the
        // message is closed. Selection and board are read before Note presses OK, which lets the
        // game go on.
        ModalWatch watch([&](QWidget* modal) {
            during = window_->PlayedGame().State().selection.Kind();
            board = Diagram(*window_, ShownGrid(*window_));
            seen.Note(modal);
        });
        window_->findChild<QAction*>(QStringLiteral("MENU_OPT_SPAIN"))->trigger();
        QVERIFY(watch.acted() && !watch.timedOut());
        QCOMPARE(seen.title, QStringLiteral("Quorvel"));
        QCOMPARE(seen.text,
                 QStringLiteral("はじめにとるグラス玉をクリックしてからゲーム開始です。"));
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        QCOMPARE(seen.buttons, 1);
        // The selection is still the one click 38 made on the English board, although the Spanish
        // board is already showing.
        QCOMPARE(during, SelectionState::Selected);
        QCOMPARE(board, kSpanish);
        QCOMPARE(window_->PlayedGame().State().selection.Kind(), SelectionState::ChooseFirst);
    }

    void processSaveWritesTheRecord_data() {
        QTest::addColumn<bool>("folderGone");
        QTest::newRow("saved") << false;
        QTest::newRow("current directory removed") << true;
    }
    void processSaveWritesTheRecord() {
        QFETCH(bool, folderGone);
        // (5, 3) into the centre, (3, 4) over (4, 4), (6, 4) back over (5, 4).
        for (const char* step :
             {"click 38", "click 60", "click 47", "click 49", "click 50", "click 48"})
            Run(*window_, step);
        // Record coordinates are the grid's less 2, each padded to two places: (5, 3) to (5, 5)
        // becomes "( 3, 1)-( 3, 3)". With CR LF a move takes 17 bytes.
        const QByteArray record = "( 3, 1)-( 3, 3)\r\n( 1, 2)-( 3, 2)\r\n( 4, 2)-( 2, 2)\r\n";
        QCOMPARE(QByteArray::fromStdString(window_->PlayedGame().State().record), record);

        // Resolved while the folder is sure to exist. A temporary path may run through a symbolic
        // link, while the message is expected to name the real path.
        const QString folder = QFileInfo(scratch_->path()).canonicalFilePath();
        const QString gone = folder + QStringLiteral("/gone");
        if (folderGone) {
            QVERIFY(QDir().mkdir(gone));
            QVERIFY(QDir::setCurrent(gone));
            // The process now stands in a directory that no longer exists, so a file with a
            // relative name cannot be created there.
            QVERIFY(QDir().rmdir(gone));
        }
        MessageSeen seen;
        ModalWatch watch([&](QWidget* modal) { seen.Note(modal); });
        window_->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
        QVERIFY(watch.acted() && !watch.timedOut());
        QCOMPARE(seen.title, QStringLiteral("Quorvel"));
        QCOMPARE(seen.buttons, 1);
        QVERIFY(RecordPanelHidden(*window_));

        QFile file(folder + QStringLiteral("/pelq.hst"));
        if (folderGone) {
            QCOMPARE(seen.icon, QMessageBox::Warning);
            QVERIFY2(seen.text.contains(QStringLiteral("を保存できませんでした")),
                     qPrintable(seen.text));
            // A failed save must not leave the file in the parent folder instead.
            QVERIFY(!file.exists());
        } else {
            QCOMPARE(seen.icon, QMessageBox::NoIcon);
            // The message gives the name in capitals, while the file looked for on disk is lower
            // case.
            QCOMPARE(seen.text, folder + QStringLiteral("/PELQ.HSTに保存しました"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The file is the record plus one empty line: 3 * 17 + 2 = 53 bytes. It is opened
            // without text mode, so the CR LF pairs are compared as they are.
            QCOMPARE(file.readAll(), record + "\r\n");
        }
        // Saving leaves the game as it was.
        QCOMPARE(QByteArray::fromStdString(window_->PlayedGame().State().record), record);
        // 32 marbles less the three jumped over.
        QCOMPARE(Caption(*window_), QStringLiteral("あと 29個"));
    }

    // A won English game by mouse: the victory dialog opens once, after the
    // caption shows one marble, and afterwards no click changes anything.
    void wholeEnglishGameWonByClicks() {
        // The moves are searched for from the window's own starting state, so the test depends on
        // no fixed solution; the clicks then replay them in order.
        const std::vector<quorvel::Move> moves =
            quorvel::FindWinningGame(window_->PlayedGame().State());
        QVERIFY(!moves.empty());
        QString dialog, captionThen;
        int remainingThen = -1;
        ModalWatch watch(
            [&](QWidget* modal) {
                // Name, caption and count are noted while the dialog is open, since the test is
                // about what already stands on the board at that moment.
                dialog = modal->objectName();
                captionThen = Caption(*window_);
                remainingThen = window_->PlayedGame().State().Remaining();
                modal->close();
            },
            60000);
        for (const quorvel::Move& m : moves) {
            // The same 11-wide numbering as the click steps: column 5, row 3 gives 5 + 11 * 3 =
            // 38.
            ClickCell(*window_, m.fromCol + 11 * m.fromRow);
            ClickCell(*window_, m.toCol + 11 * m.toRow);
        }
        QVERIFY(watch.acted());
        QCOMPARE(dialog, QStringLiteral("Form4"));
        QCOMPARE(captionThen, QStringLiteral("あと 1個"));
        QCOMPARE(remainingThen, 1);
        // One 17-byte line per move. Going from 32 marbles to 1 takes 31 jumps, hence 527 bytes.
        QCOMPARE(static_cast<int>(window_->PlayedGame().State().record.size()),
                 static_cast<int>(moves.size()) * 17);

        const QString finished = Diagram(*window_, "Image1");
        QCOMPARE(finished.count(QLatin1Char('o')), 1);
        ModalWatch later([&](QWidget* modal) { modal->close(); }, 300);
        // All 121 cells of the 11 x 11 grid, corners outside the board and the last marble
        // included. The wait after it outlasts the second watch's 300, so a late dialog would
        // still be noticed.
        for (int k = 0; k < 121; ++k) ClickCell(*window_, k);
        QTest::qWait(350);
        QVERIFY(!later.acted());
        QCOMPARE(Diagram(*window_, "Image1"), finished);
        QCOMPARE(Caption(*window_), QStringLiteral("あと 1個"));
    }

    // The first two values are also the object names by which the test finds the button and the
    // menu item; "close" is only a keyword.
    void exitEndsTheProgramAtOnce_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Exit button") << "Command1";
        QTest::newRow("Exit menu item") << "Menu_File_Exit";
        QTest::newRow("closing the window") << "close";
    }
    void exitEndsTheProgramAtOnce() {
        QFETCH(QString, how);
        // A marble is in hand when the program is told to end, so the test covers leaving in the
        // middle of a move.
        Run(*window_, "click 38");
        // Queued to run once exec() has started, since a request to quit made before that would
        // not end the loop. The captured references stay valid because exec() runs inside this
        // function.
        QTimer::singleShot(0, this, [&] {
            if (how == QLatin1String("Command1"))
                QTest::mouseClick(window_->findChild<QPushButton*>(how), Qt::LeftButton);
            else if (how == QLatin1String("Menu_File_Exit"))
                window_->findChild<QAction*>(how)->trigger();
            else
                window_->close();
        });
        // Should the command not end the loop, the guard does, with a code
        // the check below refuses.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(5000);
        // Code 0 means the command ended the loop; the guard would have given 1. Its still being
        // active afterwards confirms that it never fired.
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(guard.isActive());
        // No question or other modal window was left open on the way out.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

private:
    // Members are destroyed in reverse order, so even without cleanup() the window would go before
    // its scratch folder.
    QString home_;
    std::unique_ptr<QTemporaryDir> scratch_;
    std::unique_ptr<MainWindow> window_;
};

// Creates the application object and runs the private slots through the meta-object. As the class
// is declared in a source file, its moc output has to be included below it.
QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
