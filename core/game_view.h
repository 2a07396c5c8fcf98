// What the game orders the window it is shown in to do. The game never draws
// or opens anything itself, and asks the window nothing: every decision is
// the game's, and a window (or a test double) only carries it out.
#pragma once

#include <cstddef>
#include <string>

#include "tile.h"

namespace quorvel {

class GameView {
public:
    virtual ~GameView() = default;

    // Give cell k of the grid `width` wide (11: Image1, 8: Image2) a tile.
    // k is always in 0 .. width * width - 1. The same (k, width) order as
    // Game::CellClick.
    virtual void PaintCell(int k, int width, Tile tile) = 0;

    // Show the grid of the board in play, hide the other one, and give every
    // cell of the shown grid the tile DrawnTile names for it (a cell it names
    // none for keeps its picture).
    virtual void DrawBoard() = 0;

    // Replace the caption of the count label (UTF-8).
    virtual void SetCountCaption(const std::string& caption) = 0;

    // Show the move record: its whole text, byte for byte (CR LF line ends),
    // with the caret at byte `caret` (0 .. text length).
    virtual void ShowRecord(const std::string& text, std::size_t caret) = 0;

    // Show a message with an OK button modally; returns once it is closed.
    virtual void ShowMessage(const std::string& text) = 0;

    // Open the victory dialog modally; returns once the player has closed it.
    virtual void ShowVictoryDialog() = 0;
};

}  // namespace quorvel
