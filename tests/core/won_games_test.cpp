#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "game.h"
#include "game_driver.h"
#include "history_file.h"
#include "recording_view.h"
#include "scratch_dir.h"
#include "read_whole_file.h"

namespace quorvel {
namespace {

// Plays `moves` by clicks and checks the victory dialog comes once, after the
// caption shows 1, and that the finished board then refuses every click.
void PlayToTheEnd(Game& game, RecordingView& view, const std::vector<Move>& moves) {
    const int w = GridWidthOf(game.State().boardType);
    for (const Move& m : moves) {
        EXPECT_EQ(view.victoryDialogs, 0);
        ClickJump(game, m.fromCol, m.fromRow, m.toCol, m.toRow);
    }
    EXPECT_EQ(view.victoryDialogs, 1);
    EXPECT_EQ(view.captionAtVictory, "あと 1個");
    EXPECT_EQ(game.State().Remaining(), 1);
    EXPECT_EQ(CountMarbles(game.State()), 1);

    const Board finished = game.State().board;
    view.ClearLog();
    for (int k = 0; k < w * w; ++k) game.CellClick(k, GridOf(game.State().boardType));
    EXPECT_TRUE(view.paints.empty());
    EXPECT_EQ(game.State().board, finished);
    EXPECT_EQ(view.victoryDialogs, 1);
}

std::size_t LineCount(const std::string& record) {
    return static_cast<std::size_t>(std::count(record.begin(), record.end(), '\n'));
}

TEST(WonGameTest, EnglishGameWinsIn31JumpsAndSaves529Bytes) {
    RecordingView view;
    Game game(view);
    game.Restart(BoardType::English);
    const std::vector<Move> moves = FindWinningGame(game.State());
    ASSERT_EQ(moves.size(), 31u);
    PlayToTheEnd(game, view, moves);
    EXPECT_EQ(LineCount(view.record), 31u);

    ScratchDir dir;
    const SaveResult saved = SaveHistoryFile(view.record);
    ASSERT_TRUE(saved.saved) << saved.message;
    EXPECT_EQ(ReadWholeFile("pelq.hst").size(), 529u);
}

TEST(WonGameTest, SpanishGameWinsIn14JumpsAndSaves240Bytes) {
    RecordingView view;
    Game game(view);
    // Try the opening removals in turn; the 4 x 4 square is not solvable
    // from every one of them.
    std::vector<Move> moves;
    int opening = -1;
    for (int k : {18, 19, 20, 21, 26, 27, 28, 29, 34, 35, 36, 37, 42, 43, 44, 45}) {
        game.Restart(BoardType::Spanish);
        game.CellClick(k, Grid::Square);
        moves = FindWinningGame(game.State());
        if (!moves.empty()) {
            opening = k;
            break;
        }
    }
    ASSERT_NE(opening, -1);
    ASSERT_EQ(moves.size(), 14u);
    PlayToTheEnd(game, view, moves);
    EXPECT_EQ(LineCount(view.record), 14u);

    ScratchDir dir;
    ASSERT_TRUE(SaveHistoryFile(view.record).saved);
    EXPECT_EQ(ReadWholeFile("pelq.hst").size(), 240u);
}

// Colour the cells by (column + row) mod 3 and by (column - row) mod 3: a
// jump always touches one cell of each colour, taking a marble off two and
// putting one on the third, so it flips the parity of every colour's count.
// The parities of the pairwise sums therefore never change.
std::array<int, 6> ColourParities(const GameState& s) {
    int sum[3] = {0, 0, 0}, diff[3] = {0, 0, 0};
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 11; ++c)
            if (s.board.At(c, r) == CellState::Marble) {
                ++sum[(c + r) % 3];
                ++diff[(c - r + 33) % 3];
            }
    return {(sum[0] + sum[1]) & 1,   (sum[1] + sum[2]) & 1,   (sum[0] + sum[2]) & 1,
            (diff[0] + diff[1]) & 1, (diff[1] + diff[2]) & 1, (diff[0] + diff[2]) & 1};
}

// The French board with its centre empty cannot be brought down to one
// marble: no single marble on any of its holes keeps the start's colour
// parities. The best game stops at two marbles, after 34 jumps.
TEST(WonGameTest, FrenchBoardEndsAtTwoMarblesAtBest) {
    RecordingView view;
    Game game(view);
    game.Restart(BoardType::French);
    const GameState start = game.State();
    const std::array<int, 6> startParities = ColourParities(start);
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 11; ++c) {
            if (start.board.At(c, r) == CellState::OffBoard) continue;
            GameState last = start;
            for (int rr = 0; rr < 11; ++rr)
                for (int cc = 0; cc < 11; ++cc)
                    if (last.board.At(cc, rr) != CellState::OffBoard)
                        last.board.Set(cc, rr,
                                       cc == c && rr == r ? CellState::Marble : CellState::Hole);
            EXPECT_NE(ColourParities(last), startParities) << "one marble at " << c << "," << r;
        }

    const std::vector<Move> moves = FindGameDownTo(start, 2);
    ASSERT_EQ(moves.size(), 34u);
    for (const Move& m : moves) {
        ClickJump(game, m.fromCol, m.fromRow, m.toCol, m.toRow);
        EXPECT_EQ(ColourParities(game.State()), startParities);
    }
    EXPECT_EQ(game.State().Remaining(), 2);
    EXPECT_EQ(CountMarbles(game.State()), 2);
    EXPECT_EQ(view.caption, "あと 2個");
    EXPECT_EQ(view.victoryDialogs, 0);
    EXPECT_EQ(LineCount(view.record), 34u);

    ScratchDir dir;
    ASSERT_TRUE(SaveHistoryFile(view.record).saved);
    EXPECT_EQ(ReadWholeFile("pelq.hst").size(), 17u * 34 + 2);
}

}  // namespace
}  // namespace quorvel
