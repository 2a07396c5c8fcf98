// Which picture each cell of the board shows.
#pragma once

#include <optional>

#include "board.h"

namespace quorvel {

// The four tile pictures a cell can be given, named after their holders:
// a marble, the picked-up marble, a hole, plain wood.
enum class Tile { Marble, PickedUpMarble, Hole, PlainWood };

// Whether (col, row) is plain wood on a board of `type`: no hole of its own,
// but a hole of another board drawn on the same grid, so it may still show
// that board's marble or hole until it is covered. On the English board
// these are the four inner corners of the French one.
bool IsPlainWood(BoardType type, int col, int row);

// The tile cell k of the grid of `type` (k = col + width * row) shows on
// `board` with the marble at `pickedUp`, if any, picked up: a marble, the
// picked-up marble, a hole, plain wood, or none for a cell that keeps
// whatever it showed. k outside the grid: none. Every cell the game paints
// or draws takes its tile from here.
std::optional<Tile> TileOfCell(BoardType type, const Board& board, std::optional<GridCell> pickedUp,
                               int k);

}  // namespace quorvel
