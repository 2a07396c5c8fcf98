// The windows as an assistive tool finds them: the board in play as a table
// of its holes, named by column and row and described by what they hold,
// pressed like a click; the hidden controls out of reach; the dialogs and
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

QAccessibleInterface* Board(const MainWindow& window) {
    QAccessibleInterface* area = Iface(window.ClientArea());
    for (int i = 0; i < area->childCount(); ++i)
        if (area->child(i)->role() == QAccessible::Table) return area->child(i);
    return nullptr;
}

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
            lines << Line(QAccessible::Cell, QStringLiteral("%1列 %2行").arg(col - 2).arg(row - 2),
                          c == 'O' ? QStringLiteral("グラス玉") : QStringLiteral("空き穴"));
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

QString Description(QAccessibleInterface* board, int row, int column) {
    QAccessibleInterface* cell = board->tableInterface()->cellAt(row, column);
    return cell ? cell->text(QAccessible::Description) : QStringLiteral("(no cell)");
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

// What assistive tools are told while a Heard lives: for every change of a
// cell's description, the cell's number and its description then; for every
// change of a label's name, the label's name then.
class Heard {
public:
    // As a screen reader does on a desktop, it turns accessibility on: the
    // offscreen platform has the toolkit's plain accessibility, off until
    // something listens.
    Heard() {
        lines().clear();
        previous_ = QAccessible::installUpdateHandler(&Note);
        Platform()->setActive(true);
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
        if (event->type() == QAccessible::DescriptionChanged)
            if (const auto* cell = qobject_cast<ImageCell*>(event->object()))
                lines() << QString::number(cell->Index()) + QLatin1Char(' ') +
                               iface->text(QAccessible::Description);
        if (event->type() == QAccessible::NameChanged && qobject_cast<QLabel*>(event->object()))
            lines() << iface->text(QAccessible::Name);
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
                               Line(QAccessible::Table, board),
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
            // The table's row and column are the name's, counted from 0.
            QAccessibleTableCellInterface* place = cell->tableCellInterface();
            QVERIFY(place);
            QCOMPARE(QStringLiteral("%1列 %2行").arg(place->columnIndex()).arg(place->rowIndex()),
                     name);
            QCOMPARE(table->tableInterface()->cellAt(place->rowIndex(), place->columnIndex()),
                     cell);
            QCOMPARE(place->table(), table);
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
        QAccessibleInterface* board = Board(*window_);
        // (5, 3), "3列 1行", can jump down into the centre (5, 5), "3列 3行".
        QAccessibleInterface* from = board->tableInterface()->cellAt(1, 3);
        QAccessibleInterface* to = board->tableInterface()->cellAt(3, 3);
        QAccessibleInterface* count =
            Iface(window_->ClientArea()->findChild<QWidget*>(QStringLiteral("Label2")));
        QCOMPARE(from->text(QAccessible::Name), QStringLiteral("3列 1行"));
        QCOMPARE(to->text(QAccessible::Name), QStringLiteral("3列 3行"));

        Press(from);
        QTRY_COMPARE(window_->PlayedGame().State().selection, quorvel::SelectionState::Selected);
        QCOMPARE(from->text(QAccessible::Description), QStringLiteral("持ち上げたグラス玉"));

        Press(to);
        QTRY_COMPARE(window_->PlayedGame().State().remaining, 31);
        QCOMPARE(from->text(QAccessible::Description), QStringLiteral("空き穴"));
        QCOMPARE(Description(board, 2, 3), QStringLiteral("空き穴"));
        QCOMPARE(to->text(QAccessible::Description), QStringLiteral("グラス玉"));
        QCOMPARE(window_->PlayedGame().State().record, std::string("( 3, 1)-( 3, 3)\r\n"));
        QCOMPARE(count->text(QAccessible::Name), QStringLiteral("あと 31個"));

        // The restart puts every hole back as it was.
        Run(*window_, QStringLiteral("init"));
        QCOMPARE(Listing(board), FreshCells(quorvel::BoardType::English));
        QCOMPARE(count->text(QAccessible::Name), QStringLiteral("あと 32個"));
    }

    // A pick-up, a jump and a put-back by the mouse: each cell that changes
    // is announced once, with what it then holds, and so is the new count.
    void everyChangeOfAHoleAndOfTheCountIsAnnounced() {
        const Heard heard;
        QVERIFY(QAccessible::isActive());
        Run(*window_, QStringLiteral("click 38"));
        QCOMPARE(Heard::Take(), QStringList{QStringLiteral("38 持ち上げたグラス玉")});
        Run(*window_, QStringLiteral("click 60"));
        QCOMPARE(Heard::Take(),
                 (QStringList{QStringLiteral("38 空き穴"), QStringLiteral("60 グラス玉"),
                              QStringLiteral("49 空き穴"), QStringLiteral("あと 31個")}));
        // (3, 4), which could jump right into (5, 4), picked up and put back.
        Run(*window_, QStringLiteral("click 47"));
        Run(*window_, QStringLiteral("click 47"));
        QCOMPARE(Heard::Take(), (QStringList{QStringLiteral("47 持ち上げたグラス玉"),
                                             QStringLiteral("47 グラス玉")}));
        // A refused click changes nothing and says nothing.
        Run(*window_, QStringLiteral("click 0"));
        QCOMPARE(Heard::Take(), QStringList{});
    }

    void pickUpByMouseIsHeardAndPutBackByPress() {
        Run(*window_, QStringLiteral("click 38"));
        QAccessibleInterface* cell = Board(*window_)->tableInterface()->cellAt(1, 3);
        QCOMPARE(cell->text(QAccessible::Description), QStringLiteral("持ち上げたグラス玉"));
        Press(cell);
        QTRY_COMPARE(cell->text(QAccessible::Description), QStringLiteral("グラス玉"));
        QCOMPARE(window_->PlayedGame().State().selection, quorvel::SelectionState::Idle);
    }

    void aPressWhileADialogIsOpenIsRefused() {
        QAccessibleInterface* cell = Board(*window_)->tableInterface()->cellAt(1, 3);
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
        QCOMPARE(window_->PlayedGame().State().selection, quorvel::SelectionState::Idle);
        QCOMPARE(cell->text(QAccessible::Description), QStringLiteral("グラス玉"));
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
        QAccessibleInterface* corner = Board(*window_)->tableInterface()->cellAt(0, 0);
        QCOMPARE(corner->text(QAccessible::Name), QStringLiteral("0列 0行"));
        Press(corner);
        QTRY_COMPARE(corner->text(QAccessible::Description), QStringLiteral("空き穴"));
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
