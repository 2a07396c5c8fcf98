// The one way in to the game's steps for tests and benchmarks: a game that
// goes on from a position set up by hand, and the steps a restart and a jump
// are made of, each on its own. The window plays only through Restart and
// CellClick.
#pragma once

#include "game.h"

namespace quorvel::test_seam {

class GameSeam {
public:
    // A game that goes on from `start`, shown through `view`, which must
    // outlive it.
    static Game From(GameView& view, const GameState& start) { return Game(view, start); }

    static void SetUpBoard(Game& game) { game.SetUpBoard(); }

    static void AppendMoveRecord(Game& game, int fromCol, int fromRow, int toCol, int toRow) {
        game.AppendMoveRecord(fromCol, fromRow, toCol, toRow);
    }
};

}  // namespace quorvel::test_seam
