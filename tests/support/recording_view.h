// A GameView that remembers what the game ordered, for tests without a display.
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
        int k;
        int width;
        Tile tile;
        bool operator==(const Paint& o) const {
            return k == o.k && width == o.width && tile == o.tile;
        }
    };

    void PaintCell(int k, int width, Tile tile) override;
    void DrawBoard() override { ++boardDrawings; }
    void SetCountCaption(const std::string& caption) override;
    void ShowRecord(const std::string& text, std::size_t shownCaret) override;
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowVictoryDialog() override;

    // What the last caption and the last record shown said, every message
    // shown, and how many board drawings and victory dialogs were ordered.
    std::string caption;
    std::string record;
    std::size_t caret = 0;
    std::vector<std::string> messages;
    int boardDrawings = 0;
    int victoryDialogs = 0;
    std::string captionAtVictory;

    // Every paint in order since the last ClearLog(); `tiles` keeps the
    // last tile each cell of the 11 and 8 wide grids was given (-1: none).
    std::vector<Paint> paints;
    std::array<int, 121> tiles11;
    std::array<int, 64> tiles8;

    RecordingView() {
        tiles11.fill(-1);
        tiles8.fill(-1);
    }
    void ClearLog() { paints.clear(); }
};

}  // namespace quorvel
