// A GameView that remembers what the game showed, for tests without a display.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "game_view.h"

namespace quorvel {

class RecordingView : public GameView {
public:
    struct Paint {
        int width;
        int k;
        Tile tile;
        bool operator==(const Paint& o) const {
            return width == o.width && k == o.k && tile == o.tile;
        }
    };

    void PaintCell(int width, int k, Tile tile) override;
    void SetCountCaption(const std::string& caption) override;
    std::string RecordText() const override { return record; }
    void SetRecordText(const std::string& text) override { record = text; }
    void SetRecordCaret(std::size_t position) override { caret = position; }
    void ShowVictoryDialog() override;

    // What the last caption said, and how many times each call happened.
    std::string caption;
    std::string record;
    std::size_t caret = 0;
    int victoryDialogs = 0;
    std::string captionAtVictory;

    // Every paint in order since the last ClearLog(); `tiles` keeps the
    // last tile each cell of the 11 and 8 wide grids was given (-1: none).
    std::vector<Paint> paints;
    std::array<int, 121> tiles11;
    std::array<int, 64> tiles8;

    RecordingView() { tiles11.fill(-1); tiles8.fill(-1); }
    void ClearLog() { paints.clear(); }
};

}  // namespace quorvel
