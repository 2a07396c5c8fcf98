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
        Grid grid;
        Tile tile;
        bool operator==(const Paint& o) const {
            return k == o.k && grid == o.grid && tile == o.tile;
        }
    };

    void PaintCell(int k, Grid grid, Tile tile) override;
    void DrawBoard(const BoardDrawing& drawing) override;
    void SetCountCaption(const std::string& caption) override;
    void ShowRecord(const std::string& text, std::size_t shownCaret) override;
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowVictoryDialog() override;
    void TellClick(const ClickNews& told) override { news.push_back(told); }

    // What the last caption and the last record shown said, every message
    // shown, the last board drawing, and how many board drawings and victory
    // dialogs were ordered.
    std::string caption;
    std::string record;
    std::size_t caret = 0;
    std::vector<std::string> messages;
    BoardDrawing drawing{};
    int boardDrawings = 0;
    int victoryDialogs = 0;
    std::string captionAtVictory;
    // Every click told, in order.
    std::vector<ClickNews> news;

    // Every paint in order since the last ClearLog(); `tiles` keeps the
    // last tile each cell of the cross and the square grid was given, by a
    // paint or a drawing (-1: none).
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
