// The windows as an assistive tool finds them: the board in play as a table
// of its holes, named by column and row and what they hold, pressed like a
// click; the hidden controls out of reach; the dialogs and
// the help text readable; and every change of a hole or of the count, as
// it is announced. The offscreen platform has no accessibility bridge: the
// announcements are heard here by an update handler of the test's own, and
// on the real bus by the end-to-end test.
#include <functional>
#include <memory>
#include <set>
#include <utility>

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include "accessibility.h"
#include "app_fonts.h"
#include "board_words.h"
#include "board_drawings.h"
#include "main_window.h"
#include "victory_dialog.h"
#include "image_cell.h"
#include "modal_watch.h"
#include "scratch_dir.h"
#include "help/help_page.h"
#include "help/help_viewer.h"
#include "text_rules.h"
#include "window_driver.h"

using window_test::Cells;
using window_test::Run;

namespace {

QAccessibleInterface* Iface(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The board in play: the client area's child that answers as a table.
QAccessibleInterface* Board(const MainWindow& window) {
    QAccessibleInterface* area = Iface(window.ClientArea());
    for (int i = 0; i < area->childCount(); ++i)
        if (area->child(i)->tableInterface()) return area->child(i);
    return nullptr;
}

// The hole at a row and a column of the board in play, counted from 0; the
// test stops with a message where there is none.
#define HOLE_AT(name, row, column)                                                         \
    QAccessibleInterface* const name##Board = Board(*window_);                             \
    QVERIFY2(name##Board, "no board on the bus");                                          \
    QAccessibleInterface* const name = name##Board->tableInterface()->cellAt(row, column); \
    QVERIFY2(name, "no hole at row " #row ", column " #column)

// One line per child: role, name and, where there is one, description.
QStringList Listing(QAccessibleInterface* parent) {
    QStringList lines;
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* child = parent->child(i);
        QString line =
            QString::number(child->role(), 16) + QLatin1Char(' ') + child->text(QAccessible::Name);
        const QString description = child->text(QAccessible::Description);
        if (!description.isEmpty()) line += QStringLiteral(" / ") + description;
        lines << line;
    }
    return lines;
}

QString Line(QAccessible::Role role, const QString& name, const QString& description = {}) {
    QString line = QString::number(role, 16) + QLatin1Char(' ') + name;
    if (!description.isEmpty()) line += QStringLiteral(" / ") + description;
    return line;
}

// What the board's cells should be, written out from the drawing of the
// fresh board: every hole in reading order, named by its column and row
// counted from 0 at grid column and row 2, marble or hole.
QStringList FreshCells(quorvel::BoardType type) {
    const auto& drawing = quorvel::DrawingOf(type);
    QStringList lines;
    for (int row = 0; row < static_cast<int>(drawing.size()); ++row)
        for (int col = 0; col < static_cast<int>(drawing.size()); ++col) {
            const char c = drawing[row][col];
            if (c == '-') continue;
            lines << Line(QAccessible::Cell,
                          QStringLiteral("%1列 %2行、").arg(col - 2).arg(row - 2) +
                              (c == 'O' ? QStringLiteral("グラス玉") : QStringLiteral("空き穴")));
        }
    return lines;
}

// Everything reachable from `root` by walking down the children, checking
// on the way that every child leads back to its parent.
void Walk(QAccessibleInterface* root, std::set<QObject*>& seen, QStringList& faults) {
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        if (!child) {
            faults
                << QStringLiteral("no child %1 under %2").arg(i).arg(root->text(QAccessible::Name));
            continue;
        }
        if (child->parent() != root || root->indexOfChild(child) != i)
            faults << QStringLiteral("%1 does not lead back to its parent")
                          .arg(child->text(QAccessible::Name));
        seen.insert(child->object());
        Walk(child, seen, faults);
    }
}

// What a hole holds: its name after its place ("3列 1行、グラス玉").
QString Content(QAccessibleInterface* hole) {
    return hole->text(QAccessible::Name).section(QStringLiteral("、"), 1);
}

QString Content(QAccessibleInterface* board, int row, int column) {
    QAccessibleInterface* cell = board->tableInterface()->cellAt(row, column);
    return cell ? Content(cell) : QStringLiteral("(no cell)");
}

void Press(QAccessibleInterface* iface) {
    QVERIFY(iface->actionInterface());
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

QAccessibleInterface* FindDescendant(QAccessibleInterface* root,
                                     const std::function<bool(QAccessibleInterface*)>& match) {
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        if (match(child)) return child;
        if (QAccessibleInterface* inner = FindDescendant(child, match)) return inner;
    }
    return nullptr;
}

// The news of a click that gave the focused hole `content`, `rest` after
// it: the readers that take the toolkit's announcement (Qt 6.8 on) say the
// focused hole's new content themselves, so the news leaves it out.
QStringList FocusedHoleNews(const QString& content, const QString& rest = {}) {
    QStringList words;
    if (QT_VERSION < QT_VERSION_CHECK(6, 8, 0)) words << content;
    if (!rest.isEmpty()) words << rest;
    if (words.isEmpty()) return {};
    return {QStringLiteral("news: ") + words.join(QStringLiteral("、"))};
}

// What assistive tools are told while a Heard lives: for every change of a
// cell's description, the cell's number and its description then; for every
// change of a label's name, the label's name then; and every piece of news
// announced, as "news: " and its words.
class Heard {
public:
    // As a screen reader does on a desktop, it turns accessibility on: the
    // offscreen platform has the toolkit's plain accessibility, off until
    // something listens.
    explicit Heard(bool toolActive = true) {
        lines().clear();
        previous_ = QAccessible::installUpdateHandler(&Note);
        Platform()->setActive(toolActive);
    }
    ~Heard() {
        Platform()->setActive(false);
        QAccessible::installUpdateHandler(previous_);
    }
    // Everything heard since the last Take().
    static QStringList Take() { return std::exchange(lines(), {}); }

private:
    static QStringList& lines() {
        static QStringList heard;
        return heard;
    }
    static void Note(QAccessibleEvent* event) {
        QAccessibleInterface* iface = event->accessibleInterface();
        if (!iface) return;
        if (event->type() == QAccessible::NameChanged)
            if (const auto* cell = qobject_cast<ImageCell*>(event->object()))
                lines() << QString::number(cell->Index()) + QLatin1Char(' ') + Content(iface);
        // A label tells of its own new text, and from Qt 6.8 on even while no
        // tool listens (the bridge then drops it): heard only with a tool.
        if (event->type() == QAccessible::NameChanged && qobject_cast<QLabel*>(event->object()) &&
            QAccessible::isActive())
            lines() << iface->text(QAccessible::Name);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (event->type() == QAccessible::Announcement)
            lines() << QStringLiteral("news: ") +
                           static_cast<QAccessibleAnnouncementEvent*>(event)->message();
#else
        if (event->type() == QAccessible::ObjectShow && iface->role() == QAccessible::Notification)
            lines() << QStringLiteral("news: ") + iface->text(QAccessible::Name);
#endif
    }
    static QPlatformAccessibility* Platform() {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }
    QAccessible::UpdateHandler previous_ = nullptr;
};

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        SetUpAppFonts();
        InstallAccessibility();
    }
    void init() {
        window_ = std::make_unique<MainWindow>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanup() { window_.reset(); }

    void clientAreaListsWhatAPlayerSees_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("board");
        QTest::newRow("start-up") << QStringList{} << "あと 32個"
                                  << "イギリスタイプの盤";
        QTest::newRow("French") << QStringList{"french"} << "あと 36個"
                                << "フランスタイプの盤";
        QTest::newRow("Spanish") << QStringList{"spanish"} << "あと 15個"
                                 << "スペインタイプの盤";
        QTest::newRow("Spanish, then English") << QStringList{"spanish", "english"} << "あと 32個"
                                               << "イギリスタイプの盤";
    }
    void clientAreaListsWhatAPlayerSees() {
        QFETCH(QStringList, steps);
        QFETCH(QString, caption);
        QFETCH(QString, board);
        for (const QString& step : steps) Run(*window_, step);
        // Top to bottom, left to right: the count, the board, Initialize, Exit.
        const QStringList want{Line(QAccessible::StaticText, caption),
                               Line(QAccessible::Grouping, board, caption),
                               Line(QAccessible::Button, QStringLiteral("Initialize")),
                               Line(QAccessible::Button, QStringLiteral("Exit"))};
        QCOMPARE(Listing(Iface(window_->ClientArea())), want);
    }

    void boardIsATableOfItsHoles_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("board");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("holes");
        QTest::newRow("English") << QStringList{} << int(quorvel::BoardType::English) << 7 << 33;
        QTest::newRow("French") << QStringList{"french"} << int(quorvel::BoardType::French) << 7
                                << 37;
        // After the French board, whose inner corners are holes, they are
        // plain wood again and no cells.
        QTest::newRow("French, then English")
            << QStringList{"french", "english"} << int(quorvel::BoardType::English) << 7 << 33;
        QTest::newRow("Spanish") << QStringList{"spanish"} << int(quorvel::BoardType::Spanish) << 4
                                 << 16;
    }
    void boardIsATableOfItsHoles() {
        QFETCH(QStringList, steps);
        QFETCH(int, board);
        QFETCH(int, side);
        QFETCH(int, holes);
        for (const QString& step : steps) Run(*window_, step);
        QAccessibleInterface* table = Board(*window_);
        QVERIFY(table);
        const QStringList want = FreshCells(static_cast<quorvel::BoardType>(board));
        QCOMPARE(want.size(), holes);
        QCOMPARE(Listing(table), want);
        QVERIFY(!table->state().invisible);
        // A group to a screen reader, which reads a table's whole row on
        // every step up or down; a table to an automation tool.
        QCOMPARE(table->role(), QAccessible::Grouping);
        QCOMPARE(table->tableInterface()->rowCount(), side);
        QCOMPARE(table->tableInterface()->columnCount(), side);

        for (int i = 0; i < table->childCount(); ++i) {
            QAccessibleInterface* cell = table->child(i);
            const QString name = cell->text(QAccessible::Name);
            QVERIFY2(!cell->state().invisible, qPrintable(name));
            QVERIFY2(!cell->state().focusable, qPrintable(name));
            QCOMPARE(cell->actionInterface()->actionNames(),
                     QStringList{QAccessibleActionInterface::pressAction()});
            QCOMPARE(cell->actionInterface()->localizedActionName(
                         QAccessibleActionInterface::pressAction()),
                     QStringLiteral("押す"));
            // No table cell, and the table's row and column are the name's,
            // counted from 0.
            QVERIFY2(!cell->tableCellInterface(), qPrintable(name));
            const QStringList place =
                name.section(QStringLiteral("、"), 0, 0).split(QLatin1Char(' '));
            QCOMPARE(place.size(), 2);
            const int column = place[0].chopped(1).toInt();
            const int row = place[1].chopped(1).toInt();
            QCOMPARE(table->tableInterface()->cellAt(row, column), cell);
            QCOMPARE(cell->parent(), table);
            // Where the tool finds it is where the player sees it.
            auto* widget = qobject_cast<ImageCell*>(cell->object());
            QVERIFY(widget);
            QCOMPARE(cell->rect(), QRect(widget->mapToGlobal(QPoint(0, 0)), QSize(32, 32)));
            QCOMPARE(table->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
        }
        // The corners of the playing square are no holes on any board but
        // the Spanish one.
        QCOMPARE(table->tableInterface()->cellAt(0, 0) == nullptr, side == 7);
    }

    void onlyWhatIsShownCanBeReached_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("shown");
        QTest::newRow("English") << QStringList{} << "Image1";
        QTest::newRow("Spanish") << QStringList{"spanish"} << "Image2";
    }
    void onlyWhatIsShownCanBeReached() {
        QFETCH(QStringList, steps);
        QFETCH(QString, shown);
        for (const QString& step : steps) Run(*window_, step);

        std::set<QObject*> seen;
        QStringList faults;
        Walk(Iface(window_.get()), seen, faults);
        QCOMPARE(faults, QStringList{});

        QList<QWidget*> hidden;
        for (const char* name :
             {"Label1", "Text1", "Command3", "Command4", "ball", "ball2", "ball3", "ball4"})
            hidden << window_->ClientArea()->findChild<QWidget*>(QLatin1String(name));
        const char* other = shown == QLatin1String("Image1") ? "Image2" : "Image1";
        for (ImageCell* cell : Cells(*window_, other)) hidden << cell;
        for (QWidget* widget : hidden) {
            QVERIFY(widget);
            const QString what = widget->objectName();
            QVERIFY2(!seen.count(widget), qPrintable(what + " is reachable"));
            QAccessibleInterface* iface = Iface(widget);
            QVERIFY2(iface->state().invisible, qPrintable(what));
            const QStringList actions =
                iface->actionInterface() ? iface->actionInterface()->actionNames() : QStringList{};
            QVERIFY2(actions.isEmpty(),
                     qPrintable(what + " can be acted on: " + actions.join(',')));
            QVERIFY2(!iface->editableTextInterface(), qPrintable(what + " can be written"));
        }
        // Plain wood and the border of the grid in play are no cells either.
        for (ImageCell* cell : Cells(*window_, qPrintable(shown)))
            if (seen.count(cell) == 0)
                QVERIFY2(Iface(cell)->actionInterface()->actionNames().isEmpty(),
                         qPrintable(QString::number(cell->Index())));
    }

    void recordPanelCannotBePressedOrWritten() {
        // Even a tool that got hold of the hidden controls can neither save
        // nor edit the record through them.
        auto* save = window_->ClientArea()->findChild<QPushButton*>(QStringLiteral("Command3"));
        auto* record = window_->ClientArea()->findChild<QWidget*>(QStringLiteral("Text1"));
        QSignalSpy clicked(save, &QPushButton::clicked);
        {
            // Should the press get through, its save writes here and its
            // message is closed.
            quorvel::ScratchDir scratch;
            ModalWatch watch([](QWidget* modal) { modal->close(); }, 400);
            if (QAccessibleActionInterface* actions = Iface(save)->actionInterface())
                actions->doAction(QAccessibleActionInterface::pressAction());
            QTest::qWait(500);  // a button's press clicks from a timer
        }
        QCOMPARE(clicked.count(), 0);
        Iface(record)->setText(QAccessible::Value, QStringLiteral("( 1, 1)-( 1, 3)"));
        QVERIFY(Iface(record)->text(QAccessible::Value).isEmpty());
        QCOMPARE(window_->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->toPlainText(),
                 QString());
    }

    void pressingCellsPlaysLikeClicking() {
        // (5, 3), "3列 1行", can jump down into the centre (5, 5), "3列 3行".
        HOLE_AT(from, 1, 3);
        HOLE_AT(to, 3, 3);
        QAccessibleInterface* board = fromBoard;
        QAccessibleInterface* count =
            Iface(window_->ClientArea()->findChild<QWidget*>(QStringLiteral("Label2")));
        QCOMPARE(from->text(QAccessible::Name), QStringLiteral("3列 1行、グラス玉"));
        QCOMPARE(to->text(QAccessible::Name), QStringLiteral("3列 3行、空き穴"));

        Press(from);
        QTRY_COMPARE(window_->PlayedGame().State().selection.Kind(),
                     quorvel::SelectionState::Selected);
        QCOMPARE(Content(from), QStringLiteral("持ち上げたグラス玉"));

        Press(to);
        QTRY_COMPARE(window_->PlayedGame().State().Remaining(), 31);
        QCOMPARE(Content(from), QStringLiteral("空き穴"));
        QCOMPARE(Content(board, 2, 3), QStringLiteral("空き穴"));
        QCOMPARE(Content(to), QStringLiteral("グラス玉"));
        QCOMPARE(window_->PlayedGame().State().record, std::string("( 3, 1)-( 3, 3)\r\n"));
        QCOMPARE(count->text(QAccessible::Name), QStringLiteral("あと 31個"));

        // The restart puts every hole back as it was.
        Run(*window_, QStringLiteral("init"));
        QCOMPARE(Listing(board), FreshCells(quorvel::BoardType::English));
        QCOMPARE(count->text(QAccessible::Name), QStringLiteral("あと 32個"));
    }

    // A pick-up, a jump and a put-back by the mouse, the focus on the board
    // (a click moves it to the hole): each cell that changes is announced
    // once, with what it then holds, and so is the new count.
    void everyChangeOfAHoleAndOfTheCountIsAnnounced() {
        const Heard heard;
        QVERIFY(QAccessible::isActive());
        Cells(*window_, "Image1")[38]->setFocus();
        Heard::Take();
        Run(*window_, QStringLiteral("click 38"));
        QCOMPARE(Heard::Take(), QStringList{QStringLiteral("38 持ち上げたグラス玉")} +
                                    FocusedHoleNews(QStringLiteral("持ち上げたグラス玉")));
        Run(*window_, QStringLiteral("click 60"));
        QCOMPARE(Heard::Take(),
                 QStringList({QStringLiteral("38 空き穴"), QStringLiteral("60 グラス玉"),
                              QStringLiteral("49 空き穴"), QStringLiteral("あと 31個")}) +
                     FocusedHoleNews(QStringLiteral("グラス玉"), QStringLiteral("あと 31個")));
        // (3, 4), which could jump right into (5, 4), picked up and put back.
        Run(*window_, QStringLiteral("click 47"));
        Run(*window_, QStringLiteral("click 47"));
        QCOMPARE(Heard::Take(), QStringList{QStringLiteral("47 持ち上げたグラス玉")} +
                                    FocusedHoleNews(QStringLiteral("持ち上げたグラス玉")) +
                                    QStringList{QStringLiteral("47 グラス玉")} +
                                    FocusedHoleNews(QStringLiteral("グラス玉")));
        // A click beside the holes reaches none and says nothing.
        Run(*window_, QStringLiteral("click 0"));
        QCOMPARE(Heard::Take(), QStringList{});
    }

    // A refused click changes nothing on the board and says why.
    void aRefusedClickSaysWhy_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("said");
        // (5, 5), the centre, is empty; (4, 2) cannot jump at the start;
        // (5, 3) picked up, (7, 5) is another marble and (5, 6) no landing.
        QTest::newRow("empty hole") << QStringList{} << 60 << "グラス玉がありません";
        QTest::newRow("no jump open") << QStringList{} << 26 << "跳べる先がありません";
        QTest::newRow("another marble")
            << QStringList{"click 38"} << 62 << "ほかの玉を持ち上げています";
        QTest::newRow("no landing")
            << QStringList{"click 38", "click 60", "click 47"} << 38 << "ここへは跳べません";
    }
    void aRefusedClickSaysWhy() {
        QFETCH(QStringList, before);
        QFETCH(int, k);
        QFETCH(QString, said);
        const Heard heard;
        for (const QString& step : before) Run(*window_, step);
        Cells(*window_, "Image1")[k]->setFocus();
        Heard::Take();
        Run(*window_, QStringLiteral("click %1").arg(k));
        QCOMPARE(Heard::Take(), QStringList{QStringLiteral("news: ") + said});
    }

    // Space on the focused hole: its new description, and the news. A reader
    // that takes announcements speaks the focused hole's description itself,
    // so the news leaves the content out; the older one hears it in the news.
    void aPressOnTheFocusedHoleSaysItsContentOnce() {
        const Heard heard;
        ImageCell* cell = Cells(*window_, "Image1")[38];
        cell->setFocus();
        QVERIFY(cell->hasFocus());
        Heard::Take();
        QTest::keyClick(cell, Qt::Key_Space);
        QCOMPARE(Heard::Take(), QStringList{QStringLiteral("38 持ち上げたグラス玉")} +
                                    FocusedHoleNews(QStringLiteral("持ち上げたグラス玉")));
    }

    // Onto the board from Exit: a reader that takes announcements leaves the
    // board's name and count out of what it says of a hole, so they are
    // told; moving on the board tells nothing.
    void theFocusComingOntoTheBoardTellsItsNameWhereTheReaderWouldNot() {
        const Heard heard;
        const std::vector<ImageCell*> cells = Cells(*window_, "Image1");
        window_->findChild<QWidget*>(QStringLiteral("Command1"))->setFocus();
        Heard::Take();
        cells[26]->setFocus();
        QVERIFY(cells[26]->hasFocus());
        QStringList want;
        if (QT_VERSION >= QT_VERSION_CHECK(6, 8, 0))
            want << QStringLiteral("news: イギリスタイプの盤、あと 32個");
        QCOMPARE(Heard::Take(), want);
        cells[27]->setFocus();
        QCOMPARE(Heard::Take(), QStringList{});
    }

    // The Spanish board's name and count when it is chosen, then its opening
    // click with the count it leaves.
    void theSpanishOpeningIsHeardWithItsCount() {
        const Heard heard;
        QStringList shown = Run(*window_, QStringLiteral("spanish"));
        QVERIFY2(Heard::Take().contains(QStringLiteral("news: スペインタイプの盤、あと 15個")),
                 qPrintable(shown.join(u'|')));
        Run(*window_, QStringLiteral("click 18"));
        QCOMPARE(Heard::Take(), (QStringList{QStringLiteral("18 空き穴"),
                                             QStringLiteral("news: 空き穴、あと 15個")}));
    }

    // With no tool listening nothing is announced, and the opening message
    // says what it has always said.
    void withoutAToolNothingIsTold() {
        const Heard heard(false);
        QCOMPARE(QAccessible::isActive(), false);
        QStringList seen;
        for (const char* step : {"click 38", "click 60", "click 26", "spanish", "click 18"})
            seen << Run(*window_, QLatin1String(step));
        const QStringList told = Heard::Take();
        QVERIFY2(told.isEmpty(), qPrintable(told.join(QStringLiteral(" | "))));
        QCOMPARE(seen, QStringList{QStringLiteral("message: ") +
                                   QString::fromUtf8(quorvel::kOpeningMessage)});
    }

    void withAToolTheOpeningMessageSaysSpace() {
        const Heard heard;
        const QString message = QStringLiteral(
            "はじめにとるグラス玉を矢印キーで選び、スペースキーを押してからゲーム開始です。");
        QCOMPARE(Run(*window_, QStringLiteral("spanish")),
                 QStringList{QStringLiteral("message: ") + message});
        // A reader that takes announcements reads the message's window before
        // its text reaches it: the text is told once the message is up.
        QCOMPARE(Heard::Take().contains(QStringLiteral("news: ") + message),
                 QT_VERSION >= QT_VERSION_CHECK(6, 8, 0));
    }

    // The words of every kind of news, written out.
    void newsWords_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("tile");
        QTest::addColumn<int>("remaining");
        QTest::addColumn<bool>("deadEnd");
        QTest::addColumn<bool>("contentSaid");
        QTest::addColumn<QString>("said");
        using A = quorvel::ClickAnswer;
        using T = quorvel::Tile;
        QTest::newRow("pick-up") << int(A::PickedUp) << int(T::PickedUpMarble) << 32 << false
                                 << false << "持ち上げたグラス玉";
        QTest::newRow("put back") << int(A::PutBack) << int(T::Marble) << 32 << false << false
                                  << "グラス玉";
        QTest::newRow("jump") << int(A::Jumped) << int(T::Marble) << 9 << false << false
                              << "グラス玉、あと 9個";
        QTest::newRow("dead end") << int(A::Jumped) << int(T::Marble) << 2 << true << false
                                  << "グラス玉、あと 2個、もう跳べる玉がありません";
        QTest::newRow("first off") << int(A::FirstMarbleOff) << int(T::Hole) << 15 << false << false
                                   << "空き穴、あと 15個";
        QTest::newRow("first off, stuck") << int(A::FirstMarbleOff) << int(T::Hole) << 15 << true
                                          << false << "空き穴、あと 15個、もう跳べる玉がありません";
        // The reader says the focused hole's content itself.
        QTest::newRow("pick-up, content said")
            << int(A::PickedUp) << int(T::PickedUpMarble) << 32 << false << true << "";
        QTest::newRow("jump, content said")
            << int(A::Jumped) << int(T::Marble) << 9 << false << true << "あと 9個";
        QTest::newRow("dead end, content said") << int(A::Jumped) << int(T::Marble) << 2 << true
                                                << true << "あと 2個、もう跳べる玉がありません";
        QTest::newRow("refused, content said") << int(A::NoJumpOpen) << int(T::Marble) << 32
                                               << false << true << "跳べる先がありません";
    }
    void newsWords() {
        QFETCH(int, answer);
        QFETCH(int, tile);
        QFETCH(int, remaining);
        QFETCH(bool, deadEnd);
        QFETCH(bool, contentSaid);
        QFETCH(QString, said);
        const quorvel::ClickNews news{38,
                                      quorvel::Grid::Cross,
                                      static_cast<quorvel::ClickAnswer>(answer),
                                      static_cast<quorvel::Tile>(tile),
                                      remaining,
                                      deadEnd};
        QCOMPARE(ClickNewsWords(news, contentSaid), said);
    }

    void pickUpByMouseIsHeardAndPutBackByPress() {
        Run(*window_, QStringLiteral("click 38"));
        HOLE_AT(cell, 1, 3);
        QCOMPARE(Content(cell), QStringLiteral("持ち上げたグラス玉"));
        Press(cell);
        QTRY_COMPARE(Content(cell), QStringLiteral("グラス玉"));
        QCOMPARE(window_->PlayedGame().State().selection.Kind(), quorvel::SelectionState::Idle);
    }

    void aPressWhileADialogIsOpenIsRefused() {
        HOLE_AT(cell, 1, 3);
        bool pressed = false;
        ModalWatch watch([&](QWidget* modal) {
            Press(cell);
            QTest::qWait(50);
            pressed = true;
            modal->close();
        });
        window_->findChild<QAction*>(QStringLiteral("Menu_Help_Version"))->trigger();
        QVERIFY(pressed);
        QTest::qWait(50);
        QCOMPARE(window_->PlayedGame().State().selection.Kind(), quorvel::SelectionState::Idle);
        QCOMPARE(Content(cell), QStringLiteral("グラス玉"));
    }

    void spanishOpeningMessageIsAnAlertWithItsText() {
        QString seen;
        ModalWatch watch([&](QWidget* modal) {
            QAccessibleInterface* box = Iface(modal);
            seen = Line(box->role(), box->text(QAccessible::Name), box->text(QAccessible::Value));
            modal->close();
        });
        window_->findChild<QAction*>(QStringLiteral("MENU_OPT_SPAIN"))->trigger();
        QCOMPARE(seen, Line(QAccessible::AlertMessage, QStringLiteral("Quorvel"),
                            QString::fromUtf8(quorvel::kOpeningMessage)));
        // The opening click, by a press, takes the marble off.
        HOLE_AT(corner, 0, 0);
        QCOMPARE(corner->text(QAccessible::Name), QStringLiteral("0列 0行、グラス玉"));
        Press(corner);
        QTRY_COMPARE(Content(corner), QStringLiteral("空き穴"));
    }

    void aboutDialogNamesItsPicture() {
        QStringList seen;
        ModalWatch watch([&](QWidget* modal) {
            QAccessibleInterface* about = Iface(modal);
            seen << Line(about->role(), about->text(QAccessible::Name)) << Listing(about);
            modal->close();
        });
        window_->findChild<QAction*>(QStringLiteral("Menu_Help_Version"))->trigger();
        QCOMPARE(seen,
                 (QStringList{
                     Line(QAccessible::Dialog, QStringLiteral("About Quorvel")),
                     Line(QAccessible::Graphic, QStringLiteral("Quorvel のアイコン")),
                     Line(QAccessible::StaticText, QStringLiteral("Quorvel  Ver 1.0")),
                     Line(QAccessible::StaticText, QStringLiteral("© 2026 The Quorvel developers")),
                     Line(QAccessible::Button, QStringLiteral("Ok"))}));
    }

    void victoryDialogSaysWhatItShows() {
        VictoryDialog victory(window_.get());
        QAccessibleInterface* dialog = Iface(&victory);
        QCOMPARE(Line(dialog->role(), dialog->text(QAccessible::Name)),
                 Line(QAccessible::Dialog, QStringLiteral("やったね！！")));
        QCOMPARE(Listing(dialog),
                 (QStringList{Line(QAccessible::Graphic, QStringLiteral("Congratulation")),
                              Line(QAccessible::Button, QStringLiteral("OK"))}));
    }

    void helpTextCanBeRead() {
        QTemporaryDir folder;
        HelpViewer viewer;
        const HelpPage page =
            PrepareHelpPage(QStringLiteral("<html><body><a name=\"contents\"></a><h1>目次</h1>"
                                           "<p>グラス玉を跳び越えさせます。</p></body></html>"));
        QVERIFY(page.ok);
        viewer.ShowContents(folder.filePath(QStringLiteral("pelq.hlp")), page);
        QAccessibleInterface* window = Iface(&viewer);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Quorvel ヘルプ"));
        QAccessibleInterface* text = FindDescendant(
            window, [](QAccessibleInterface* i) { return i->textInterface() != nullptr; });
        QVERIFY(text);
        QVERIFY(text->state().readOnly);
        const QString read =
            text->textInterface()->text(0, text->textInterface()->characterCount());
        QVERIFY2(read.contains(QStringLiteral("目次")) &&
                     read.contains(QStringLiteral("グラス玉を跳び越えさせます。")),
                 qPrintable(read));
    }

private:
    std::unique_ptr<MainWindow> window_;
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
