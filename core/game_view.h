// What the game orders the window it is shown in to do. The game never draws
// or opens anything itself, and asks the window nothing: every order carries
// all the window needs to carry it out, so a window (or a test double) never
// reads the game back.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "board.h"
#include "tile.h"

namespace quorvel {

// A whole board to draw: the board in play, the grid that shows it, and the
// tile of every cell of that grid (k = col + width * row; none: the cell
// keeps its picture).
struct BoardDrawing {
    BoardType board;
    Grid grid;
    std::vector<std::optional<Tile>> tiles;
};

// What a click on a hole came to. The board shows it at a glance; a player
// who cannot see it is told.
enum class ClickAnswer {
    PickedUp,         // the marble can jump and is picked up
    PutBack,          // the picked-up marble is put down again
    Jumped,           // the picked-up marble jumped into this hole
    FirstMarbleOff,   // the Spanish board's opening click took this marble off
    EmptyHole,        // refused: no marble here, and none is picked up
    NoJumpOpen,       // refused: this marble has no jump open
    AnotherPickedUp,  // refused: another marble is picked up
    NoLandingHere,    // refused: the picked-up marble cannot land in this hole
};

// A click on hole k of `grid` and what it came to: the tile the hole shows
// now, the count after it (`remaining`), and whether the board is left at a
// dead end, with two or more marbles and no jump open.
struct ClickNews {
    int k;
    Grid grid;
    ClickAnswer answer;
    Tile tile;
    int remaining;
    bool deadEnd;
};

class GameView {
public:
    virtual ~GameView() = default;

    // Give cell k of `grid` a tile; k is always in 0 .. width * width - 1.
    // The same (k, grid) as Game::CellClick.
    virtual void PaintCell(int k, Grid grid, Tile tile) = 0;

    // Show the grid of the drawing, hide the other one, and give every cell
    // of the shown grid the drawing's tile for it.
    virtual void DrawBoard(const BoardDrawing& drawing) = 0;

    // Replace the caption of the count label (UTF-8).
    virtual void SetCountCaption(const std::string& caption) = 0;

    // Show the move record: its whole text, byte for byte (CR LF line ends),
    // with the caret at byte `caret` (0 .. text length).
    virtual void ShowRecord(const std::string& text, std::size_t caret) = 0;

    // Show a message with an OK button modally; returns once it is closed.
    virtual void ShowMessage(const std::string& text) = 0;

    // Open the victory dialog modally; returns once the player has closed it.
    virtual void ShowVictoryDialog() = 0;

    // Tell what a click on a hole came to, once the click's paints, record
    // and caption are ordered and before any dialog it opens. Clicks that
    // reach no hole are not told.
    virtual void TellClick(const ClickNews& news) = 0;
};

}  // namespace quorvel
