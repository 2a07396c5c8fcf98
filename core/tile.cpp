#include "tile.h"

namespace quorvel {

bool IsPlainWood(BoardType type, int col, int row) {
    const Layout& own = LayoutOf(type);
    if (IsPlayingCell(own, col, row)) return false;
    for (BoardType other : kBoardTypes) {
        const Layout& layout = LayoutOf(other);
        if (layout.gridWidth == own.gridWidth && IsPlayingCell(layout, col, row)) return true;
    }
    return false;
}

std::optional<Tile> DrawnTile(BoardType type, const Board& board, int k) {
    const int w = GridWidthOf(type);
    if (k < 0 || k >= w * w) return std::nullopt;
    const int col = k % w;
    const int row = k / w;
    switch (board.at(col, row)) {
    case CellState::Marble:
        return Tile::ball;
    case CellState::Hole:
        return Tile::ball3;
    case CellState::OffBoard:
        break;
    }
    if (IsPlainWood(type, col, row)) return Tile::ball4;
    return std::nullopt;
}

}  // namespace quorvel
