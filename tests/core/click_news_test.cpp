// What the game tells of each click on a hole (for a player who cannot see
// the board), and where the keyboard's cursor goes on each board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game.h"
#include "game_driver.h"
#include "game_seam.h"
#include "recording_view.h"

namespace quorvel {
namespace {

using A = ClickAnswer;

struct NewsCase {
    const char* name;
    BoardType type;
    std::vector<int> before;  // clicks on the board's own grid, in order
    int k;                    // the click under test
    A answer;
    Tile tile;  // what the clicked hole shows afterwards
    int remaining;
};

// The English board with marbles at `marbles` only, the rest of its holes
// empty.
GameState EnglishWith(const std::vector<GridCell>& marbles) {
    GameState start = FreshState(BoardType::English);
    for (int row = 2; row <= 8; ++row)
        for (int col = 2; col <= 8; ++col)
            if (start.board.At(col, row) == CellState::Marble)
                start.board.Set(col, row, CellState::Hole);
    for (GridCell marble : marbles) start.board.Set(marble.col, marble.row, CellState::Marble);
    return start;
}

class ClickNewsTest : public ::testing::TestWithParam<NewsCase> {};

TEST_P(ClickNewsTest, TellsWhatTheClickCameTo) {
    const NewsCase& c = GetParam();
    RecordingView view;
    Game game(view);
    game.Restart(c.type);
    for (int k : c.before) game.CellClick(k, GridOf(c.type));
    view.news.clear();

    game.CellClick(c.k, GridOf(c.type));

    ASSERT_EQ(view.news.size(), 1u);
    const ClickNews& told = view.news.front();
    EXPECT_EQ(told.k, c.k);
    EXPECT_EQ(told.grid, GridOf(c.type));
    EXPECT_EQ(told.answer, c.answer);
    EXPECT_EQ(told.tile, c.tile);
    EXPECT_EQ(told.remaining, c.remaining);
    EXPECT_FALSE(told.deadEnd);
}

// English: 38 = (5, 3) jumps down into the centre 60 = (5, 5); 26 = (4, 2)
// has no jump open at the start; 62 = (7, 5) could jump too.
INSTANTIATE_TEST_SUITE_P(
    Answers, ClickNewsTest,
    ::testing::Values(
        NewsCase{"PickUp", BoardType::English, {}, 38, A::PickedUp, Tile::PickedUpMarble, 32},
        NewsCase{"PutBack", BoardType::English, {38}, 38, A::PutBack, Tile::Marble, 32},
        NewsCase{"Jump", BoardType::English, {38}, 60, A::Jumped, Tile::Marble, 31},
        NewsCase{"EmptyHole", BoardType::English, {}, 60, A::EmptyHole, Tile::Hole, 32},
        NewsCase{"MarbleWithNoJump", BoardType::English, {}, 26, A::NoJumpOpen, Tile::Marble, 32},
        NewsCase{
            "AnotherMarble", BoardType::English, {38}, 62, A::AnotherPickedUp, Tile::Marble, 32},
        // After the jump (5, 3) is a hole that the marble at (3, 4), picked up,
        // cannot reach.
        NewsCase{
            "NoLanding", BoardType::English, {38, 60, 47}, 38, A::NoLandingHere, Tile::Hole, 31},
        NewsCase{"FirstMarbleOff", BoardType::Spanish, {}, 18, A::FirstMarbleOff, Tile::Hole, 15},
        NewsCase{"FrenchPickUp", BoardType::French, {}, 38, A::PickedUp, Tile::PickedUpMarble, 36}),
    [](const ::testing::TestParamInfo<NewsCase>& info) { return std::string(info.param.name); });

TEST(ClickNewsTest, ClicksOutsideTheBoardAreNotTold) {
    RecordingView view;
    Game game(view);
    game.Restart(BoardType::English);
    for (int k : {0, 24, 36, 120, 121, -1}) game.CellClick(k, Grid::Cross);
    game.CellClick(18, Grid::Square);
    EXPECT_TRUE(view.news.empty());
}

TEST(ClickNewsTest, TheJumpIsToldAfterTheCaptionAndBeforeTheVictory) {
    // Two marbles at (5, 4) and (5, 5), the rest holes: one jump wins.
    GameState start = EnglishWith({{5, 4}, {5, 5}});

    class OrderView : public RecordingView {
    public:
        void ShowVictoryDialog() override {
            RecordingView::ShowVictoryDialog();
            newsAtVictory = static_cast<int>(news.size());
        }
        void TellClick(const ClickNews& told) override {
            RecordingView::TellClick(told);
            captionWhenTold = caption;
        }
        int newsAtVictory = -1;
        std::string captionWhenTold;
    } view;
    Game game = test_seam::GameSeam::From(view, start);
    game.CellClick(5 + 11 * 4, Grid::Cross);
    game.CellClick(5 + 11 * 6, Grid::Cross);
    ASSERT_EQ(view.news.size(), 2u);
    EXPECT_EQ(view.news[1].answer, A::Jumped);
    EXPECT_EQ(view.news[1].remaining, 1);
    // One marble left is a win, not a dead end.
    EXPECT_FALSE(view.news[1].deadEnd);
    EXPECT_EQ(view.captionWhenTold, "あと 1個");
    EXPECT_EQ(view.newsAtVictory, 2);
}

TEST(ClickNewsTest, AJumpThatLeavesNoJumpIsADeadEnd) {
    // Marbles at (5, 3), (5, 4) and far off at (2, 4): after (5, 3) jumps
    // to (5, 5) the two left cannot reach each other.
    GameState start = EnglishWith({{5, 3}, {5, 4}, {2, 4}});
    RecordingView view;
    Game game = test_seam::GameSeam::From(view, start);
    game.CellClick(5 + 11 * 3, Grid::Cross);
    EXPECT_FALSE(view.news.back().deadEnd);
    game.CellClick(5 + 11 * 5, Grid::Cross);
    ASSERT_EQ(view.news.size(), 2u);
    EXPECT_EQ(view.news[1].answer, A::Jumped);
    EXPECT_TRUE(view.news[1].deadEnd);
    EXPECT_EQ(view.news[1].remaining, 2);
    // A refused press afterwards tells its own refusal, not the dead end again.
    game.CellClick(2 + 11 * 4, Grid::Cross);
    EXPECT_EQ(view.news.back().answer, A::NoJumpOpen);
    EXPECT_FALSE(view.news.back().deadEnd);
}

// -- the keyboard's cursor --------------------------------------------------

struct StepCase {
    const char* name;
    BoardType type;
    GridCell from;
    Step step;
    GridCell to;
};

class NextHoleTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(NextHoleTest, GoesToTheNeighbouringHoleOrStays) {
    const StepCase& c = GetParam();
    EXPECT_EQ(NextHole(c.type, c.from, c.step), c.to);
}

// Grid cells, column then row; the English and French boards' holes lie in
// columns and rows 2 .. 8, the Spanish board's in 2 .. 5.
INSTANTIATE_TEST_SUITE_P(
    ThreeBoards, NextHoleTest,
    ::testing::Values(
        StepCase{"EnglishRight", BoardType::English, {4, 2}, Step::Right, {5, 2}},
        StepCase{"EnglishDown", BoardType::English, {5, 2}, Step::Down, {5, 3}},
        StepCase{"EnglishUp", BoardType::English, {5, 5}, Step::Up, {5, 4}},
        StepCase{"EnglishLeft", BoardType::English, {5, 5}, Step::Left, {4, 5}},
        StepCase{"EnglishTopEdge", BoardType::English, {4, 2}, Step::Up, {4, 2}},
        StepCase{"EnglishRightEdge", BoardType::English, {6, 2}, Step::Right, {6, 2}},
        StepCase{"EnglishCornerToTheLeft", BoardType::English, {4, 3}, Step::Left, {4, 3}},
        StepCase{"EnglishCornerAbove", BoardType::English, {3, 4}, Step::Up, {3, 4}},
        StepCase{"EnglishLeftEdge", BoardType::English, {2, 5}, Step::Left, {2, 5}},
        StepCase{"EnglishBottomEdge", BoardType::English, {6, 8}, Step::Down, {6, 8}},
        // The French board's inner corners are holes.
        StepCase{"FrenchIntoTheCorner", BoardType::French, {4, 3}, Step::Left, {3, 3}},
        StepCase{"FrenchCornerUp", BoardType::French, {3, 4}, Step::Up, {3, 3}},
        StepCase{"FrenchCornerEdge", BoardType::French, {3, 3}, Step::Up, {3, 3}},
        StepCase{"FrenchBottomCorner", BoardType::French, {7, 6}, Step::Down, {7, 7}},
        StepCase{"SpanishRight", BoardType::Spanish, {2, 2}, Step::Right, {3, 2}},
        StepCase{"SpanishDown", BoardType::Spanish, {5, 4}, Step::Down, {5, 5}},
        StepCase{"SpanishTopLeft", BoardType::Spanish, {2, 2}, Step::Left, {2, 2}},
        StepCase{"SpanishBottomRight", BoardType::Spanish, {5, 5}, Step::Down, {5, 5}},
        StepCase{"SpanishRightEdge", BoardType::Spanish, {5, 3}, Step::Right, {5, 3}}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel
