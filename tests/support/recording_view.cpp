/*
 * Takes the window's place and stores what the game asks it to show, for tests to look at
 * afterwards. PaintCell and DrawBoard keep the latest tile of each cell in one array per grid and
 * throw out_of_range on input that does not fit.
 */
#include "recording_view.h"

#include <stdexcept>

namespace quorvel {

void RecordingView::PaintCell(int k, Grid grid, Tile tile) {
    // A paint outside the grid would be a fault of the game, not of the test.
    const int width = WidthOf(grid);
    if ((grid != Grid::Cross && grid != Grid::Square) || k < 0 || k >= width * width)
        throw std::out_of_range("PaintCell outside its grid");
    paints.push_back({k, grid, tile});
    (grid == Grid::Cross ? tiles11[k] : tiles8[k]) = static_cast<int>(tile);
}

void RecordingView::DrawBoard(const BoardDrawing& shown) {
    const int width = WidthOf(shown.grid);
    if (static_cast<int>(shown.tiles.size()) != width * width)
        throw std::out_of_range("DrawBoard without a tile for every cell");
    ++boardDrawings;
    drawing = shown;
    int* tiles = shown.grid == Grid::Cross ? tiles11.data() : tiles8.data();
    // A cell given without a tile keeps the one recorded before.
    for (int k = 0; k < width * width; ++k)
        if (shown.tiles[k]) tiles[k] = static_cast<int>(*shown.tiles[k]);
}

void RecordingView::SetCountCaption(const std::string& text) { caption = text; }

void RecordingView::ShowRecord(const std::string& text, std::size_t shownCaret) {
    record = text;
    caret = shownCaret;
}

void RecordingView::ShowVictoryDialog() {
    ++victoryDialogs;
    // Copied now, because a later SetCountCaption overwrites caption.
    captionAtVictory = caption;
}

}  // namespace quorvel
