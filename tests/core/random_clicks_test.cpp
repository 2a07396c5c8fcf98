#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "game.h"
#include "game_driver.h"
#include "recording_view.h"
#include "text_rules.h"

namespace quorvel {
namespace {

// Many thousands of random clicks and restarts on all three boards, with the
// game's invariants checked after every single click.
TEST(RandomClicksTest, InvariantsHoldAfterEveryClick) {
    std::mt19937 rng(20261220);
    RecordingView view;
    Game game(view);
    const BoardType types[] = {BoardType::English, BoardType::Spanish, BoardType::French};

    long clicks = 0, jumps = 0, wins = 0;
    for (int round = 0; round < 600; ++round) {
        const BoardType type = types[rng() % 3];
        StartBoard(game, type);
        const int w = GridWidthOf(type);
        Board layout = game.state().board;  // which cells are OffBoard must never change
        bool fresh = type == BoardType::Spanish;
        int jumpsSinceSetUp = 0;
        view.victoryDialogs = 0;

        for (int i = 0; i < 400; ++i) {
            // Mostly cells of the used grid, sometimes anything at all.
            const int k = rng() % 8 == 0 ? static_cast<int>(rng() % 150) - 3 : static_cast<int>(rng() % (w * w));
            const int width = rng() % 16 == 0 ? 19 - w : w;
            const int before = game.state().remaining;
            const bool wasChoosing = game.state().selection == SelectionState::ChooseFirst;
            game.CellClick(k, width);
            ++clicks;
            if (wasChoosing && game.state().selection != SelectionState::ChooseFirst) fresh = false;
            if (game.state().remaining != before) {
                ASSERT_EQ(game.state().remaining, before - 1);
                ++jumpsSinceSetUp;
                ++jumps;
            }

            const GameState& s = game.state();
            for (int r = 0; r < w; ++r)
                for (int c = 0; c < w; ++c)
                    ASSERT_EQ(s.board.at(c, r) == CellState::OffBoard,
                              layout.at(c, r) == CellState::OffBoard);
            ASSERT_EQ(CountMarbles(s), s.remaining + (fresh ? 1 : 0));
            ASSERT_EQ(std::count(view.record.begin(), view.record.end(), '\n'), jumpsSinceSetUp);
            ASSERT_EQ(view.record.size(), 17u * jumpsSinceSetUp);
            ASSERT_EQ(view.caption, CountCaption(s.remaining));
            ASSERT_LE(view.victoryDialogs, 1);
            ASSERT_EQ(view.victoryDialogs == 1, s.remaining == 1);
            if (s.selection == SelectionState::Selected)
                ASSERT_EQ(s.board.at(s.selCol, s.selRow), CellState::Marble);
        }
        wins += view.victoryDialogs;
    }
    // The clicks must really have played: without jumps the checks prove little.
    EXPECT_GT(jumps, 1000);
    RecordProperty("clicks", static_cast<int>(clicks));
    RecordProperty("wins", static_cast<int>(wins));
}

}  // namespace
}  // namespace quorvel
