// Helpers that play the game as the window's commands would, without one.
#pragma once

#include <string>
#include <vector>

#include "game.h"

namespace quorvel {

// The state the game's own restart of `type` leaves, for a test to change a
// few cells of before it plays on from there.
GameState FreshState(BoardType type);

// Number of Marble cells in the used grid of the board in play.
int CountMarbles(const GameState& state);

// One jump by cell coordinates, as two clicks: pick up (fromCol, fromRow),
// land on (toCol, toRow).
void ClickJump(Game& game, int fromCol, int fromRow, int toCol, int toRow);

// A jump as board coordinates, from and to.
struct Move {
    int fromCol, fromRow, toCol, toRow;
};

// Depth-first search for a sequence of jumps from the position in play that
// leaves `marblesLeft` marbles; empty when none is found within `nodeLimit`
// positions.
std::vector<Move> FindGameDownTo(const GameState& start, int marblesLeft,
                                 long nodeLimit = 20000000);

// A game from the position in play down to one marble (empty: none found).
inline std::vector<Move> FindWinningGame(const GameState& start, long nodeLimit = 20000000) {
    return FindGameDownTo(start, 1, nodeLimit);
}

}  // namespace quorvel
