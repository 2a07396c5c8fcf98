// The game: the window-level state and the procedures that play on it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "board.h"
#include "game_view.h"

namespace quorvel {

// Everything the main window holds for the life of the process. The values
// "not yet assigned" at start-up are represented by their defaults: nothing
// observes them before they are written, except `selection`, which acts as
// Idle until first set.
struct GameState {
    Board board;
    BoardType boardType = BoardType::English;
    SelectionState selection = SelectionState::Idle;
    int selCol = 0;
    int selRow = 0;
    int remaining = 0;
    // The move record, byte for byte (CR LF line ends), and the caret the
    // record box shows in it (0 .. record length).
    std::string record;
    std::size_t recordCaret = 0;
};

// The marble a state has picked up, if any.
std::optional<GridCell> PickedUpOf(const GameState& state);

// Plays the rules on its GameState and shows the result through a GameView,
// which must outlive the Game. The window gives orders (Restart, CellClick)
// and is told all it shows; only the game reads and writes the state.
class Game {
public:
    explicit Game(GameView& view) : view_(view) {}
    // A game that goes on from `start`, as a test or a benchmark sets it up.
    Game(GameView& view, const GameState& start) : view_(view), state_(start) {}

    const GameState& State() const { return state_; }

    // The restart of the board `type` (the board-type commands; start-up
    // with the English board): boardType, SetUpBoard, the view's DrawBoard,
    // on the Spanish board the opening message, then `selection`.
    void Restart(BoardType type);
    // The restart of the board in play (Initialize).
    void Restart() { Restart(state_.boardType); }

    // One click on cell k of `grid`. A click from a grid that is not the one
    // in play, or with k outside 0 .. width*width-1, is refused like a click
    // that reaches no cell.
    void CellClick(int k, Grid grid);

    // The steps a restart and a click are made of, open so each can be
    // tried on its own.

    // Lays out a fresh board for boardType: every cell of the used grid,
    // `remaining`, the count caption, and an empty move record. Leaves
    // `selection`, `selCol` and `selRow` alone; draws nothing.
    void SetUpBoard();

    // Whether the marble at `cell`, a playing cell, has a jump open to it.
    bool CanMove(GridCell cell) const;

    // Whether the hole at `cell` is a landing hole for the marble at
    // (selCol, selRow).
    bool IsJumpTarget(GridCell cell) const;

    // Append "(fc,fr)-(tc,tr)" CR LF to the record, put its caret at the
    // record's length minus 1 and show it.
    void AppendMoveRecord(int fromCol, int fromRow, int toCol, int toRow);

private:
    void Jump(GridCell to);
    // Whether any marble on the board has a jump open.
    bool AnyJumpOpen() const;
    // Tells the view what the click on `cell`, a hole, came to.
    void Tell(GridCell cell, ClickAnswer answer);
    // Orders cell `cell` of the grid in play painted with the tile the state
    // now gives it.
    void PaintTileOf(GridCell cell);

    GameView& view_;
    GameState state_;
};

// The drawing of the board `type` freshly set up on `board`, as a restart
// orders it: a restart leaves no marble picked up.
BoardDrawing DrawingOf(BoardType type, const Board& board);

// The tiles, each once and in the order of Tile, that a restart of the board
// `type` has its view draw: what a window must have ready to show that
// board. Worked out on a game of its own, which nobody sees.
std::vector<Tile> TilesOfRestart(BoardType type);

}  // namespace quorvel
