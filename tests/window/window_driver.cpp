/*
 * Plays steps on the main window through its object names and pixel positions, and turns what the
 * board shows into text. Run takes a step string, decides whether a modal window must be dealt
 * with meanwhile, and hands the step to Perform, which triggers a menu action, presses a button or
 * clicks a cell. A cell click goes from cell number through the design tables to a point, and then
 * to whatever widget lies there. Diagram and ShownGrid read the board back through Cells, which
 * puts a grid's cells in index order.
 */
#include "window_driver.h"

#include <algorithm>
#include <array>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "main_window.h"
#include "image_cell.h"
#include "modal_watch.h"

namespace window_test {
namespace {

// The design tables in pixels (the twips of the design divided by 15).
constexpr std::array<int, 11> kPosition11{8, 24, 40, 72, 104, 136, 168, 200, 232, 272, 288};
// Paired with the positions by index: entry 2 starts at 40 and is 32 long, so it ends at 72, where
// entry 3 starts.
constexpr std::array<int, 11> kExtent11{9, 9, 32, 32, 32, 32, 32, 32, 32, 9, 9};
constexpr std::array<int, 8> kPosition8{56, 72, 88, 120, 152, 184, 224, 240};
constexpr std::array<int, 8> kExtent8{9, 9, 32, 32, 32, 32, 9, 9};

// A copied Qt picture keeps its source's cache key until one of them is changed, so equal keys
// mean the cell shows the holder's own picture. Equal pixels loaded separately would give '?'.
char TileChar(const MainWindow& window, const ImageCell* cell) {
    if (cell->Picture().isNull()) return '-';
    static const std::array<std::pair<const char*, char>, 4> holders{
        {{"ball", 'o'}, {"ball2", '@'}, {"ball3", '.'}, {"ball4", '#'}}};
    for (const auto& [name, mark] : holders) {
        const auto* holder = window.findChild<ImageCell*>(QLatin1String(name));
        if (holder && holder->Picture().cacheKey() == cell->Picture().cacheKey()) return mark;
    }
    return '?';
}

void Trigger(MainWindow& window, const char* item) {
    window.findChild<QAction*>(QLatin1String(item))->trigger();
}

void Press(MainWindow& window, const char* button) {
    QTest::mouseClick(window.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
}

// Whether a step is one that opens a modal window and waits for it.
bool OpensModal(const MainWindow& window, const QString& step) {
    if (step == QLatin1String("spanish") || step == QLatin1String("about")) return true;
    const bool restart = step == QLatin1String("init") || step == QLatin1String("menu-init");
    // Depends on the board in play before the step, so it has to be asked before Perform.
    return restart && window.PlayedGame().State().boardType == quorvel::BoardType::Spanish;
}

void Perform(MainWindow& window, const QString& step) {
    if (step == QLatin1String("english"))
        Trigger(window, "MENU_OPT_ENG");
    else if (step == QLatin1String("spanish"))
        Trigger(window, "MENU_OPT_SPAIN");
    else if (step == QLatin1String("french"))
        Trigger(window, "MENU_OPT_FRANCE");
    else if (step == QLatin1String("menu-init"))
        Trigger(window, "Menu_Option_Init");
    else if (step == QLatin1String("init"))
        Press(window, "Command2");
    else if (step == QLatin1String("help"))
        Trigger(window, "MenuHelpHelp");
    else if (step == QLatin1String("about"))
        Trigger(window, "Menu_Help_Version");
    else if (step.startsWith(QLatin1String("click ")))
        ClickCell(window, step.mid(6).toInt());
    else
        qFatal("unknown step %s", qPrintable(step));
}

}  // namespace

// One table serves both directions, as the grids are square. For width 11, cell 27 is column 5,
// row 2, which gives x 136, y 40 and a size of 32 by 32.
QRect ExpectedCellRect(int width, int k) {
    const int col = k % width;
    const int row = k / width;
    if (width == 11)
        return QRect(kPosition11[col], kPosition11[row], kExtent11[col], kExtent11[row]);
    return QRect(kPosition8[col], kPosition8[row], kExtent8[col], kExtent8[row]);
}

std::vector<ImageCell*> Cells(const MainWindow& window, const char* grid) {
    std::vector<ImageCell*> cells;
    for (ImageCell* cell : window.ClientArea()->findChildren<ImageCell*>(
             QLatin1String(grid), Qt::FindDirectChildrenOnly))
        cells.push_back(cell);
    // Callers use the position in the vector as the cell number, which child order alone would not
    // guarantee.
    std::sort(cells.begin(), cells.end(),
              [](const ImageCell* a, const ImageCell* b) { return a->Index() < b->Index(); });
    return cells;
}

QString Diagram(const MainWindow& window, const char* grid) {
    const std::vector<ImageCell*> cells = Cells(window, grid);
    const int width = grid == QLatin1String("Image1") ? 11 : 8;
    QString diagram;
    for (int k = 0; k < static_cast<int>(cells.size()); ++k) {
        if (k > 0 && k % width == 0) diagram += QLatin1Char('/');
        diagram += QLatin1Char(TileChar(window, cells[k]));
    }
    return diagram;
}

const char* ShownGrid(const MainWindow& window) {
    // isVisible is also false while a surrounding widget is hidden, so the window must be shown
    // for "Image1" to be the answer.
    return Cells(window, "Image1").front()->isVisible() ? "Image1" : "Image2";
}

QWidget* ClickAt(MainWindow& window, QPoint at) {
    QWidget* client = window.ClientArea();
    QWidget* target = client->childAt(at);
    // childAt finds no child on bare background; the client area itself then takes the click.
    if (!target) target = client;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(client, at));
    return target;
}

QWidget* PressAndRelease(MainWindow& window, QPoint pressAt, QPoint releaseAt) {
    QWidget* client = window.ClientArea();
    QWidget* target = client->childAt(pressAt);
    QWindow* native = window.windowHandle();
    // The native window expects window coordinates, hence mapTo. The target was looked up first
    // because the press may change what lies there.
    QTest::mousePress(native, Qt::LeftButton, Qt::NoModifier, client->mapTo(&window, pressAt));
    QTest::mouseRelease(native, Qt::LeftButton, Qt::NoModifier, client->mapTo(&window, releaseAt));
    return target ? target : client;
}

void ClickCell(MainWindow& window, int k) {
    const int width = ShownGrid(window) == QLatin1String("Image1") ? 11 : 8;
    ClickAt(window, ExpectedCellRect(width, k).center());
}

QStringList Run(MainWindow& window, const QString& step) {
    QStringList seen;
    // Notes the window before closing it, since closing may destroy it.
    auto close = [&seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box && box->objectName() == QLatin1String("MessageBox")) {
            seen << QStringLiteral("message: ") + box->text();
            box->button(QMessageBox::Ok)->click();
        } else {
            seen << modal->objectName();
            modal->close();
        }
    };
    // Help brings up a message of the viewer's own only when the file cannot
    // be shown; any other step either surely opens a window or surely not.
    if (step == QLatin1String("help")) {
        ModalWatch watch(close, 300);
        Perform(window, step);
        // Keeps events running for longer than the 300 given to the watch, so a message that
        // appears after Perform has returned is still noted.
        QTest::qWait(350);
    } else if (OpensModal(window, step)) {
        // The watch has to exist before the step, because Perform does not return until the modal
        // window is closed.
        ModalWatch watch(close);
        Perform(window, step);
    } else {
        Perform(window, step);
    }
    return seen;
}

}  // namespace window_test
