#include "board.h"

namespace quorvel {
namespace {

// With first above last, the range test in IsPlayingCell fails for every column.
constexpr MarbleSpan kNone{1, 0};

constexpr Layout kEnglish{
    Grid::Cross,
    32,
    true,
    {{kNone, kNone, {4, 6}, {4, 6}, {2, 8}, {2, 8}, {2, 8}, {4, 6}, {4, 6}, kNone, kNone}}};

// The English cross plus the four inner corners (3, 3), (7, 3), (3, 7), (7, 7).
constexpr Layout kFrench{
    Grid::Cross,
    36,
    true,
    {{kNone, kNone, {4, 6}, {3, 7}, {2, 8}, {2, 8}, {2, 8}, {3, 7}, {4, 6}, kNone, kNone}}};

// All 16 holes start filled; the count already leaves out the marble that the
// opening click takes off.
constexpr Layout kSpanish{
    Grid::Square,
    15,
    false,
    {{kNone, kNone, {2, 5}, {2, 5}, {2, 5}, {2, 5}, kNone, kNone, kNone, kNone, kNone}}};

}  // namespace

const Layout& LayoutOf(BoardType type) {
    switch (type) {
    case BoardType::Spanish: return kSpanish;
    case BoardType::French: return kFrench;
    case BoardType::English:
    default: return kEnglish;
    }
}

bool IsPlayingCell(const Layout& layout, int col, int row) {
    if (row < 0 || row >= WidthOf(layout.grid)) return false;
    const MarbleSpan span = layout.rows[row];
    return col >= span.first && col <= span.last;
}

int GridWidthOf(BoardType type) { return WidthOf(GridOf(type)); }

Grid GridOf(BoardType type) { return LayoutOf(type).grid; }

int WidthOf(Grid grid) { return grid == Grid::Square ? 8 : 11; }

GridCell CellOfIndex(int k, Grid grid) {
    const int width = WidthOf(grid);
    // For k = 25, the cross grid gives (3, 2) and the square grid (1, 3).
    return {k % width, k / width};
}

GridCell NextHole(BoardType type, GridCell from, Step step) {
    // The holes of every row and every column of a layout lie side by side,
    // so the neighbour that way is the next hole or there is none.
    const int dc = step == Step::Left ? -1 : step == Step::Right ? 1 : 0;
    const int dr = step == Step::Up ? -1 : step == Step::Down ? 1 : 0;
    const GridCell next{from.col + dc, from.row + dr};
    return IsPlayingCell(LayoutOf(type), next.col, next.row) ? next : from;
}

}  // namespace quorvel
