#include "recording_view.h"

#include <stdexcept>

namespace quorvel {

void RecordingView::PaintCell(int k, int width, Tile tile) {
    // A paint outside the grid would be a fault of the game, not of the test.
    if ((width != 11 && width != 8) || k < 0 || k >= width * width)
        throw std::out_of_range("PaintCell outside its grid");
    paints.push_back({k, width, tile});
    (width == 11 ? tiles11[k] : tiles8[k]) = static_cast<int>(tile);
}

void RecordingView::SetCountCaption(const std::string& text) { caption = text; }

void RecordingView::ShowRecord(const std::string& text, std::size_t shownCaret) {
    record = text;
    caret = shownCaret;
}

void RecordingView::ShowVictoryDialog() {
    ++victoryDialogs;
    captionAtVictory = caption;
}

}  // namespace quorvel
