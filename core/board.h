// The board grid, its cell values and the three layouts.
#pragma once

#include <array>
#include <cstdint>

namespace quorvel {

enum class CellState : std::int8_t { OffBoard = -1, Hole = 0, Marble = 1 };

enum class BoardType : int { English = 0, Spanish = 1, French = 2 };

// The board a game starts on when the program opens.
inline constexpr BoardType kOpeningBoard = BoardType::English;

inline constexpr BoardType kBoardTypes[] = {BoardType::English, BoardType::Spanish,
                                            BoardType::French};

// Whether a marble is picked up: Idle, Selected, or (on a fresh Spanish
// board) waiting for the opening click that takes the first marble off.
enum class SelectionState : int { ChooseFirst = -1, Idle = 0, Selected = 1 };

// 12 x 12 cells addressed (column, row) from 0; a layout uses only the
// top-left 11 x 11 or 8 x 8 square. Every cell starts OffBoard, so a cell
// that no layout has written yet can never take part in a move.
class Board {
public:
    static constexpr int kSize = 12;

    Board() { cells_.fill(CellState::OffBoard); }

    // col, row: 0..11.
    CellState At(int col, int row) const { return cells_[Index(col, row)]; }
    void Set(int col, int row, CellState s) { cells_[Index(col, row)] = s; }

    bool operator==(const Board& o) const { return cells_ == o.cells_; }
    bool operator!=(const Board& o) const { return !(*this == o); }

private:
    static int Index(int col, int row) { return row * kSize + col; }
    std::array<CellState, kSize * kSize> cells_;
};

// One row of a layout: the marble columns first..last (none when first > last).
struct MarbleSpan {
    int first;
    int last;
};

// The window's two cell grids, named by their shape: the cross grid, 11 x 11,
// shows the English and the French boards; the square grid, 8 x 8, the
// Spanish one.
enum class Grid : int { Cross = 0, Square = 1 };

// The width of a grid, 11 or 8: the one place it is kept.
int WidthOf(Grid grid);

// A board type as data: the grid that shows it (whose top-left square the
// layout uses), the count that the set-up shows, the marble columns of every
// row and whether the centre (5, 5) is a hole.
struct Layout {
    Grid grid;
    int count;  // `remaining` right after the set-up
    bool centreHole;
    std::array<MarbleSpan, 11> rows;  // only the first WidthOf(grid) rows are used
};

// The layout of a board type; the reference lives for the whole program.
const Layout& LayoutOf(BoardType type);

// Whether (col, row) is a hole of the layout, marble or not. Any col and row.
bool IsPlayingCell(const Layout& layout, int col, int row);

// Width of the cell grid that shows a board type: 11 or 8.
int GridWidthOf(BoardType type);

// The grid that shows a board type.
Grid GridOf(BoardType type);

// A cell of a grid by its column and row, from 0 at the top left.
struct GridCell {
    int col;
    int row;

    bool operator==(const GridCell& o) const { return col == o.col && row == o.row; }
    bool operator!=(const GridCell& o) const { return !(*this == o); }
};

// Cell k = col + width * row of `grid`, k in 0 .. width * width - 1.
GridCell CellOfIndex(int k, Grid grid);

// The four ways the keyboard's cursor steps on a board.
enum class Step { Left, Right, Up, Down };

// The hole next to hole `from` of the board `type` in the direction `step`:
// `from` itself where no hole lies that way (the board's edge).
GridCell NextHole(BoardType type, GridCell from, Step step);

}  // namespace quorvel
