// The game: the window-level state and the procedures that play on it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "board.h"
#include "game_view.h"

namespace quorvel {

// Which click the board waits for, with the marble picked up if any: one
// value, so there is a picked-up cell exactly while a marble is picked up.
// A default Selection is Idle, which is what the state acts as until its
// first restart.
class Selection {
public:
    Selection() = default;
    static Selection Idle() { return Selection(SelectionState::Idle, {}); }
    // A fresh Spanish board: the opening click takes a marble off.
    static Selection ChooseFirst() { return Selection(SelectionState::ChooseFirst, {}); }
    static Selection Holding(GridCell marble) {
        return Selection(SelectionState::Selected, marble);
    }
    // The wait a restart of `type` leaves, ChooseFirst or Idle.
    static Selection AfterSetUp(BoardType type);

    // ChooseFirst, Idle or Selected (-1, 0, 1).
    SelectionState Kind() const { return kind_; }
    // The picked-up marble; none unless Kind() is Selected.
    std::optional<GridCell> PickedUp() const {
        if (kind_ != SelectionState::Selected) return std::nullopt;
        return cell_;
    }

    bool operator==(const Selection& o) const { return kind_ == o.kind_ && cell_ == o.cell_; }
    bool operator!=(const Selection& o) const { return !(*this == o); }

private:
    Selection(SelectionState kind, GridCell cell) : kind_(kind), cell_(cell) {}
    SelectionState kind_ = SelectionState::Idle;
    GridCell cell_{0, 0};  // only read while Selected
};

// Everything the main window holds for the life of the process. The values
// "not yet assigned" at start-up are represented by their defaults: nothing
// observes them before they are written. The marble count is not kept
// beside the board: Remaining() reads it off the board.
struct GameState {
    Board board;
    BoardType boardType = BoardType::English;
    Selection selection;
    // The move record, byte for byte (CR LF line ends), and the caret the
    // record box shows in it (0 .. record length).
    std::string record;
    std::size_t recordCaret = 0;

    // `remaining`: the marbles on the used grid, less the one a fresh
    // Spanish board's opening click is still to take off.
    int Remaining() const;
};

// Plays the rules on its GameState and shows the result through a GameView,
// which must outlive the Game. The window gives orders (Restart, CellClick)
// and is told all it shows; only the game reads and writes the state.
namespace test_seam {
class GameSeam;
}

class Game {
public:
    explicit Game(GameView& view) : view_(view) {}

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

private:
    // Tests and benchmarks start a game from a position of their own and try
    // the steps below one at a time; nothing else reaches them.
    friend class test_seam::GameSeam;

    // A game that goes on from `start`.
    Game(GameView& view, const GameState& start) : view_(view), state_(start) {}

    // Lays out a fresh board for boardType: every cell of the used grid,
    // the count caption, and an empty move record. Leaves `selection`
    // alone; draws nothing.
    void SetUpBoard();

    // Whether the marble at `cell`, a playing cell, has a jump open to it.
    bool CanMove(GridCell cell) const;

    // Whether the hole at `cell` is a landing hole for the picked-up marble
    // `from`.
    bool IsJumpTarget(GridCell from, GridCell cell) const;

    // Append "(fc,fr)-(tc,tr)" CR LF to the record, put its caret at the
    // record's length minus 1 and show it.
    void AppendMoveRecord(int fromCol, int fromRow, int toCol, int toRow);

    void Jump(GridCell from, GridCell to);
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
