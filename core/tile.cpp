/*
 * Picks a cell's picture from the board's state first; only an OffBoard cell is looked up in the
 * plain wood map. That map depends on the layouts alone, not on the game in progress, so it is
 * filled on the first call and kept.
 */
#include "tile.h"

#include <array>

namespace quorvel {

namespace {

bool FindPlainWood(BoardType type, int col, int row) {
    const Layout& own = LayoutOf(type);
    if (IsPlayingCell(own, col, row)) return false;
    for (BoardType other : kBoardTypes) {
        const Layout& layout = LayoutOf(other);
        if (layout.grid == own.grid && IsPlayingCell(layout, col, row)) return true;
    }
    return false;
}

// Worked out once from the layouts: a board drawing asks for every cell.
using WoodMap = std::array<std::array<bool, Board::kSize * Board::kSize>, 3>;

// The board type's number is the first index, so the types must number 0 to 2.
WoodMap MapPlainWood() {
    WoodMap map{};
    for (BoardType type : kBoardTypes)
        for (int row = 0; row < Board::kSize; ++row)
            for (int col = 0; col < Board::kSize; ++col)
                map[static_cast<int>(type)][row * Board::kSize + col] =
                    FindPlainWood(type, col, row);
    return map;
}

}  // namespace

bool IsPlainWood(BoardType type, int col, int row) {
    static const WoodMap map = MapPlainWood();
    // Checked before indexing: column -1 of row 1 would otherwise read the last cell of row 0.
    if (col < 0 || row < 0 || col >= Board::kSize || row >= Board::kSize) return false;
    return map[static_cast<int>(type)][row * Board::kSize + col];
}

std::optional<Tile> TileOfCell(BoardType type, const Board& board, std::optional<GridCell> pickedUp,
                               int k) {
    const int w = GridWidthOf(type);
    if (k < 0 || k >= w * w) return std::nullopt;
    const GridCell cell = CellOfIndex(k, GridOf(type));
    switch (board.At(cell.col, cell.row)) {
    case CellState::Marble:
        // An empty pickedUp equals no cell, and one that names a hole changes nothing, as only
        // marbles are compared.
        if (pickedUp == cell) return Tile::PickedUpMarble;
        return Tile::Marble;
    case CellState::Hole: return Tile::Hole;
    case CellState::OffBoard: break;
    }
    if (IsPlainWood(type, cell.col, cell.row)) return Tile::PlainWood;
    return std::nullopt;
}

}  // namespace quorvel
