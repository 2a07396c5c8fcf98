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

// The tile a fresh drawing of the board gives cell k of the grid of `type`
// (k = col + width * row): a marble, a hole, plain wood, or none for a cell
// that keeps whatever it showed. Never the picked-up marble: a drawing
// always follows a set-up. k outside the grid: none.
std::optional<Tile> DrawnTile(BoardType type, const Board& board, int k);

}  // namespace quorvel
