/*
 * Checks how numbers and paths are turned into text, then how a game keeps its move record and
 * passes it to the view. The record tests set a Game on a RecordingView, add moves either straight
 * through GameSeam or by cell clicks, and compare what the view was last shown, in one test along
 * with the game's own state. Each recorded jump adds one line of fixed length.
 */
#include <gtest/gtest.h>

#include "game.h"
#include "game_driver.h"
#include "game_seam.h"
#include "recording_view.h"
#include "text_rules.h"

namespace quorvel {
namespace {

TEST(TextRulesTest, NumbersCarryOneBlankOrAMinusSign) {
    const std::pair<int, const char*> cases[] = {
        {0, " 0"}, {3, " 3"}, {32, " 32"}, {-4, "-4"}, {-12, "-12"}};
    for (const auto& [n, text] : cases) EXPECT_EQ(NumberToText(n), text);
    EXPECT_EQ(CountCaption(32), "あと 32個");
    EXPECT_EQ(CountCaption(1), "あと 1個");
}

TEST(TextRulesTest, FolderAndNameGetExactlyOneSeparator) {
    EXPECT_EQ(JoinFolderAndName("/home/player", '/', "PELQ.HST"), "/home/player/PELQ.HST");
    EXPECT_EQ(JoinFolderAndName("/", '/', "PELQ.HST"), "/PELQ.HST");
    EXPECT_EQ(JoinFolderAndName("/games/", '/', "PELQ.HLP"), "/games/PELQ.HLP");
}

TEST(MoveRecordTest, LinesAppendWithCrLfAndTheCaretSitsBeforeTheLastLf) {
    RecordingView view;
    Game game(view);
    test_seam::GameSeam::AppendMoveRecord(game, 3, 1, 3, 3);
    EXPECT_EQ(view.record, "( 3, 1)-( 3, 3)\r\n");
    // A line has 15 visible characters plus CR and LF, 17 in all, so the LF sits at index 16;
    // after two lines it is at 34 - 1 = 33.
    EXPECT_EQ(view.caret, 16u);
    test_seam::GameSeam::AppendMoveRecord(game, 0, 2, 2, 2);
    EXPECT_EQ(view.record, "( 3, 1)-( 3, 3)\r\n( 0, 2)-( 2, 2)\r\n");
    EXPECT_EQ(view.caret, 33u);
    EXPECT_EQ(view.record[view.caret], '\n');
}

TEST(MoveRecordTest, TheRecordIsTheGamesAndTheViewShowsIt) {
    // The game appends to its own record, whatever the view last showed.
    GameState start;
    start.record = "X\r\n";
    RecordingView view;
    view.record = "stale";
    Game game = test_seam::GameSeam::From(view, start);
    test_seam::GameSeam::AppendMoveRecord(game, 6, 6, 4, 6);
    EXPECT_EQ(game.State().record, "X\r\n( 6, 6)-( 4, 6)\r\n");
    EXPECT_EQ(game.State().recordCaret, 19u);
    EXPECT_EQ(view.record, "X\r\n( 6, 6)-( 4, 6)\r\n");
    EXPECT_EQ(view.caret, 19u);
}

TEST(MoveRecordTest, OnlyJumpsWriteAndEverySetUpEmpties) {
    RecordingView view;
    Game game(view);
    game.Restart(BoardType::Spanish);
    game.CellClick(18, Grid::Square);  // the opening removal is no jump
    EXPECT_EQ(view.record, "");
    game.CellClick(20, Grid::Square);  // (4, 2) picked up ...
    game.CellClick(20, Grid::Square);  // ... and put back
    EXPECT_EQ(view.record, "");
    // Clicks use grid cells and the record counts from the square's own corner, two cells in, so
    // (4, 2) to (2, 2) is written as (2, 0) to (0, 0).
    ClickJump(game, 4, 2, 2, 2);
    EXPECT_EQ(view.record, "( 2, 0)-( 0, 0)\r\n");

    for (BoardType next : {BoardType::Spanish, BoardType::English, BoardType::French}) {
        // Planted in the view alone, so that an empty record afterwards can only come from Restart
        // showing one.
        view.record = "( 2, 0)-( 0, 0)\r\n";
        game.Restart(next);
        EXPECT_EQ(view.record, "");
    }
}

}  // namespace
}  // namespace quorvel
