// The game: the window-level state and the procedures that play on it.
#pragma once

#include <cstdint>
#include <string>

#include "board.h"
#include "game_view.h"

namespace quorvel {

enum class SelectionState : int { ChooseFirst = -1, Idle = 0, Selected = 1 };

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
    bool checkResult = false;
    int remaining = 0;
    std::int16_t curRow = 0;
    int curCol = 0;
};

// Plays the rules on a GameState and shows the result through a GameView.
// Both must outlive the Game.
class Game {
public:
    explicit Game(GameView& view) : view_(view) {}

    GameState& state() { return state_; }
    const GameState& state() const { return state_; }

    // Lays out a fresh board for state().boardType: every cell of the used
    // grid, `remaining`, the count caption, and an empty move record.
    // Leaves `selection`, `selCol`, `selRow` and `checkResult` alone.
    void SetUpBoard();

    // Leave in checkResult whether the marble at (curCol, curRow) has a jump
    // open to it. (curCol, curRow) must be a playing cell.
    void CanMove();

    // Leave in checkResult whether the hole at (curCol, curRow) is a landing
    // hole for the marble at (selCol, selRow).
    void IsJumpTarget();

    // One click on cell k of the grid `width` wide. A click from a grid that
    // is not the one in play, or with k outside 0 .. width*width-1, is
    // refused like a click that reaches no cell.
    void CellClick(int k, int width);

    // Append "(fc,fr)-(tc,tr)" CR LF to the record and put its caret at the
    // record's length minus 1.
    void AppendMoveRecord(int fromCol, int fromRow, int toCol, int toRow);

private:
    void Jump(int k, int width);

    GameView& view_;
    GameState state_;
};

// Width of the cell grid that shows a board type: 11 or 8.
int GridWidthOf(BoardType type);

// What a restart leaves in `selection` once its set-up is drawn (and, on the
// Spanish board, once the opening message is closed): the Spanish board waits
// for the marble to take off, the others for a pick-up.
SelectionState SelectionAfterSetUp(BoardType type);

}  // namespace quorvel
