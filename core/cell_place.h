// Where a cell lies on the board as the player counts: columns and rows
// numbered from 0 at the top-left square of the board's playing area, the
// way a player names a hole ("3列 5行") without knowing the grid behind it,
// and the way the move record and the help's solution count.
#pragma once

#include <optional>

#include "board.h"

namespace quorvel {

// The smallest rectangle of the used grid that holds every hole of a board
// type: its top-left cell (grid column and row from 0) and its size.
struct PlayingArea {
    int left;
    int top;
    int columns;
    int rows;
};

PlayingArea PlayingAreaOf(BoardType type);

// A column and a row, each counted from 0 within the playing area.
struct CellPlace {
    int column;
    int row;

    bool operator==(const CellPlace& o) const { return column == o.column && row == o.row; }
    bool operator!=(const CellPlace& o) const { return !(*this == o); }
};

// Where cell k of the grid of `type` (k = col + width * row) lies, or none
// when it is no hole of that board: off the board, plain wood, or k outside
// the grid.
std::optional<CellPlace> PlaceOfCell(BoardType type, int k);

}  // namespace quorvel
