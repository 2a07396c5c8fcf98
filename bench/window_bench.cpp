// The board drawing of the real main window, in-process on the offscreen
// platform: the restart command (SetUpBoard followed by DrawBoard) on the
// English and French boards, and DrawBoard on the Spanish one, whose restart
// opens the opening message box and so cannot be timed in-process; and a
// click on a cell, from the mouse event to its repaint. Before
// each timed step every playing cell is given another tile, so DrawBoard
// really has every cell to change, as after a game played out.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include "app_fonts.h"
#include "main_window.h"
#include "image_cell.h"

namespace {

using quorvel::BoardType;
using quorvel::CellState;
using quorvel::Tile;

MainWindow* window = nullptr;

void Trigger(const char* item) {
    window->findChild<QAction*>(QString::fromLatin1(item))->trigger();
}

// Switches the board by its menu item; the Spanish board's opening message
// is closed as soon as it is up.
void ChooseBoard(const char* item) {
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    Trigger(item);
    QApplication::processEvents();
}

// Every playing cell shown with a tile that the board does not call for,
// and that painted, so the next step starts from a clean screen.
void Scramble() {
    const quorvel::GameState& s = window->PlayedGame().State();
    const int w = quorvel::GridWidthOf(s.boardType);
    for (int row = 0; row < w; ++row)
        for (int col = 0; col < w; ++col) {
            const CellState cell = s.board.At(col, row);
            if (cell != CellState::OffBoard)
                window->PaintCell(col + w * row, quorvel::GridOf(s.boardType),
                                  cell == CellState::Marble ? Tile::PickedUpMarble : Tile::Marble);
        }
    QApplication::processEvents();
}

// painted: the step's repaint is carried out too (to the offscreen
// backing store), not only asked for.
void Run(benchmark::State& state, const char* board, bool restart, bool painted) {
    ChooseBoard(board);
    // The drawing a restart of this board orders, as the game makes it.
    const quorvel::GameState& s = window->PlayedGame().State();
    const quorvel::BoardDrawing drawing = quorvel::DrawingOf(s.boardType, s.board);
    for (auto _ : state) {
        state.PauseTiming();
        Scramble();
        state.ResumeTiming();
        if (restart)
            Trigger("Menu_Option_Init");
        else
            window->DrawBoard(drawing);
        if (painted) QApplication::processEvents();
    }
}

void Restart(benchmark::State& state, const char* board) { Run(state, board, true, false); }
void RestartPainted(benchmark::State& state, const char* board) { Run(state, board, true, true); }
void DrawBoard(benchmark::State& state, const char* board) { Run(state, board, false, false); }
void DrawBoardPainted(benchmark::State& state, const char* board) {
    Run(state, board, false, true);
}

ImageCell* FindCell(const char* grid, int k) {
    for (ImageCell* cell : window->findChildren<ImageCell*>(QString::fromLatin1(grid)))
        if (cell->Index() == k) return cell;
    return nullptr;
}

// A left click as the toolkit delivers it to the cell, then the repaint it
// asks for carried out: picks up the marble at (5, 3) and puts it back by
// turns, so every click changes the cell.
void CellClickPainted(benchmark::State& state) {
    ChooseBoard("MENU_OPT_ENG");
    ImageCell* cell = FindCell("Image1", 38);
    const QPointF inside(16, 16);
    for (auto _ : state) {
        QMouseEvent press(QEvent::MouseButtonPress, inside, cell->mapToGlobal(inside),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, inside, cell->mapToGlobal(inside),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(cell, &press);
        QApplication::sendEvent(cell, &release);
        QApplication::processEvents();
    }
    if (window->PlayedGame().State().selection.Kind() == quorvel::SelectionState::Selected)
        Trigger("Menu_Option_Init");
}

}  // namespace

BENCHMARK(CellClickPainted);
BENCHMARK_CAPTURE(Restart, English, "MENU_OPT_ENG");
BENCHMARK_CAPTURE(Restart, French, "MENU_OPT_FRANCE");
BENCHMARK_CAPTURE(DrawBoard, English, "MENU_OPT_ENG");
BENCHMARK_CAPTURE(DrawBoard, Spanish, "MENU_OPT_SPAIN");
BENCHMARK_CAPTURE(DrawBoard, French, "MENU_OPT_FRANCE");
BENCHMARK_CAPTURE(RestartPainted, English, "MENU_OPT_ENG");
BENCHMARK_CAPTURE(RestartPainted, French, "MENU_OPT_FRANCE");
BENCHMARK_CAPTURE(DrawBoardPainted, Spanish, "MENU_OPT_SPAIN");

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetUpAppFonts();
    MainWindow form;
    form.show();
    QApplication::processEvents();
    window = &form;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
