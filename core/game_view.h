// What the game asks of the window it is shown in. The game never draws or
// opens anything itself; a window (or a test double) implements this.
#pragma once

#include <cstddef>
#include <string>

namespace quorvel {

// The four tile pictures a cell can be given, named after their holders.
enum class Tile { ball, ball2, ball3, ball4 };

class GameView {
public:
    virtual ~GameView() = default;

    // Give cell k of the grid `width` wide (11: Image1, 8: Image2) a tile.
    // k is always in 0 .. width * width - 1.
    virtual void PaintCell(int width, int k, Tile tile) = 0;

    // Replace the caption of the count label (UTF-8).
    virtual void SetCountCaption(const std::string& caption) = 0;

    // The move record box: its whole text, byte for byte as last written,
    // and its caret (selection start, 0 .. text length).
    virtual std::string RecordText() const = 0;
    virtual void SetRecordText(const std::string& text) = 0;
    virtual void SetRecordCaret(std::size_t position) = 0;

    // Open the victory dialog modally; returns once the player has closed it.
    virtual void ShowVictoryDialog() = 0;
};

}  // namespace quorvel
