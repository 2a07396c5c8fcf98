/*
 * Sets up each board type on a real Game and compares the cells, the count, the caption and the
 * calls the view received with what that board should show. The parameterised test takes a new
 * Game for each type. Later tests restart, click or set up again on one Game, since what an
 * earlier board or a pending selection leaves behind matters to the next set-up. Results are read
 * from two sides: game.State() for the rules, RecordingView for what the player is told.
 */
#include <gtest/gtest.h>

#include "game.h"
#include "board_drawings.h"
#include "game_driver.h"
#include "game_seam.h"
#include "recording_view.h"

namespace quorvel {
namespace {

// Must use the same letters as the board drawings; whatever is neither marble nor hole becomes
// '-'.
char Symbol(CellState s) { return s == CellState::Marble ? 'O' : s == CellState::Hole ? '.' : '-'; }

struct FreshBoard {
    BoardType type;
    const std::vector<const char*>* rows;
    int width;
    int remaining;
    const char* caption;
    int marbles;
};

// Also supplies the suffix of the parameterised test names, so each result must be unique and made
// of letters or digits. The return after the switch serves English and gives every path a value.
std::string BoardName(BoardType type) {
    switch (type) {
    case BoardType::Spanish: return "Spanish";
    case BoardType::French: return "French";
    case BoardType::English: break;
    }
    return "English";
}

class FreshBoardTest : public ::testing::TestWithParam<FreshBoard> {};

TEST_P(FreshBoardTest, MatchesItsLayoutCountAndCaption) {
    const FreshBoard& want = GetParam();
    RecordingView view;
    // Old text put in beforehand, so the empty record checked below has to come from the game.
    view.record = "stale";
    Game game(view);
    game.Restart(want.type);

    for (int r = 0; r < want.width; ++r) {
        std::string row;
        for (int c = 0; c < want.width; ++c) row += Symbol(game.State().board.At(c, r));
        EXPECT_EQ(row, (*want.rows)[r]) << "row " << r;
    }
    EXPECT_EQ(GridWidthOf(want.type), want.width);
    EXPECT_EQ(game.State().Remaining(), want.remaining);
    EXPECT_EQ(CountMarbles(game.State()), want.marbles);
    EXPECT_EQ(view.caption, want.caption);
    EXPECT_EQ(view.record, "");
    EXPECT_TRUE(view.paints.empty()) << "a restart paints no single cell: it draws the board";
    // The view is attached from construction on, so this one drawing covers the constructor and
    // Restart together.
    EXPECT_EQ(view.boardDrawings, 1);
}

INSTANTIATE_TEST_SUITE_P(
    AllBoards, FreshBoardTest,
    ::testing::Values(
        FreshBoard{BoardType::English, &kEnglishDrawing, 11, 32, "あと 32個", 32},
        FreshBoard{BoardType::French, &kFrenchDrawing, 11, 36, "あと 36個", 36},
        // 16 marbles, but the count already leaves out the one the opening click takes.
        FreshBoard{BoardType::Spanish, &kSpanishDrawing, 8, 15, "あと 15個", 16}),
    [](const ::testing::TestParamInfo<FreshBoard>& info) { return BoardName(info.param.type); });

TEST(LayoutTest, BoardTypeValuesAreFixed) {
    EXPECT_EQ(static_cast<int>(BoardType::English), 0);
    EXPECT_EQ(static_cast<int>(BoardType::Spanish), 1);
    EXPECT_EQ(static_cast<int>(BoardType::French), 2);
    EXPECT_EQ(static_cast<int>(CellState::OffBoard), -1);
    EXPECT_EQ(static_cast<int>(SelectionState::ChooseFirst), -1);
}

// A jump lands two cells away, so two spare rings keep its target inside the grid. With width 8
// the playing cells are 2 to 5, and 2 - 2 = 0 and 5 + 2 = 7 are both valid.
TEST(LayoutTest, EveryPlayingCellHasTwoRingsOfOffBoardRoom) {
    for (BoardType type : {BoardType::English, BoardType::French, BoardType::Spanish}) {
        RecordingView view;
        Game game(view);
        game.Restart(type);
        const int w = GridWidthOf(type);
        for (int r = 0; r < w; ++r)
            for (int c = 0; c < w; ++c) {
                if (game.State().board.At(c, r) == CellState::OffBoard) continue;
                EXPECT_TRUE(c >= 2 && c <= w - 3 && r >= 2 && r <= w - 3)
                    << "type " << static_cast<int>(type) << " cell " << c << "," << r;
            }
    }
}

TEST(LayoutTest, SpanishSetUpLeavesCellsBeyondItsGridAlone) {
    RecordingView view;
    Game game(view);
    game.Restart(BoardType::French);
    // A copy, not a reference: the next restart changes the game's own board.
    const Board before = game.State().board;
    game.Restart(BoardType::Spanish);
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 11; ++c) {
            if (c >= 8 || r >= 8) {
                EXPECT_EQ(game.State().board.At(c, r), before.At(c, r));
            }
        }
}

// The 8 x 8 Spanish board is set up inside a grid where a larger board may
// have left marbles beyond it; the count is of the Spanish board's own 16
// marbles, less the one the opening click takes, whichever board came first.
TEST(LayoutTest, TheSpanishCountIsOfItsOwnMarblesAfterAnyBoard) {
    for (BoardType before : {BoardType::English, BoardType::French, BoardType::Spanish}) {
        SCOPED_TRACE(BoardName(before));
        RecordingView view;
        Game game(view);
        game.Restart(before);
        game.Restart(BoardType::Spanish);
        EXPECT_EQ(game.State().Remaining(), 15);
        // Cell 18 is column 2 + 8 * row 2.
        game.CellClick(18, Grid::Square);  // the opening click takes (2, 2) off
        EXPECT_EQ(game.State().Remaining(), 15);
        ASSERT_EQ(view.news.size(), 1u);
        EXPECT_EQ(view.news.back().remaining, 15);
        // Jumps over (2, 3) into the hole just opened, the first move that lowers the count.
        ClickJump(game, 2, 4, 2, 2);
        EXPECT_EQ(game.State().Remaining(), 14);
        EXPECT_EQ(view.caption, "あと 14個");
        EXPECT_EQ(view.news.back().remaining, 14);
    }
}

TEST(LayoutTest, SetUpMidGameRestartsButKeepsTheSelection) {
    RecordingView view;
    Game game(view);
    game.Restart(BoardType::English);
    ClickJump(game, 5, 3, 5, 5);
    // (7, 4) can now jump left over (6, 4) into the emptied (5, 4).
    game.CellClick(7 + 11 * 4, Grid::Cross);
    ASSERT_EQ(game.State().selection.Kind(), SelectionState::Selected);

    // Copied after the jump, so the inequality below shows that the set-up really changed the
    // cells.
    const Board mid = game.State().board;
    // Runs the set-up step directly instead of through Restart, with a marble still picked up.
    test_seam::GameSeam::SetUpBoard(game);
    EXPECT_NE(game.State().board, mid);
    EXPECT_EQ(game.State().Remaining(), 32);
    EXPECT_EQ(view.caption, "あと 32個");
    EXPECT_EQ(view.record, "");
    EXPECT_EQ(game.State().selection.Kind(), SelectionState::Selected);
    EXPECT_EQ(game.State().selection.PickedUp(), (GridCell{7, 4}));
}

}  // namespace
}  // namespace quorvel
