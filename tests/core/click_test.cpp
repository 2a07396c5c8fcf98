#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game.h"
#include "game_driver.h"
#include "game_seam.h"
#include "recording_view.h"
#include "text_rules.h"

namespace quorvel {
namespace {

using Paint = RecordingView::Paint;
using S = SelectionState;

struct IndexCase {
    int k;
    Grid grid;
    int col, row;
};

// The column is the remainder and the row the quotient: 38 on the 11-wide grid is 3 * 11 + 5, so
// (5, 3), while 28 on the 8-wide grid is 3 * 8 + 4, so (4, 3).
TEST(CellIndexTest, IndexTurnsIntoColumnAndRow) {
    // Where k / width ends in a half the row is still the whole quotient.
    const IndexCase cases[] = {{38, Grid::Cross, 5, 3},  {49, Grid::Cross, 5, 4},
                               {60, Grid::Cross, 5, 5},  {120, Grid::Cross, 10, 10},
                               {18, Grid::Square, 2, 2}, {28, Grid::Square, 4, 3},
                               {36, Grid::Square, 4, 4}, {44, Grid::Square, 4, 5}};
    for (const IndexCase& c : cases)
        EXPECT_EQ(CellOfIndex(c.k, c.grid), (GridCell{c.col, c.row})) << "k=" << c.k;
}

// One click from a prepared situation: the clicks before it set the scene.
struct ClickCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters and
    // digits.
    const char* name;
    BoardType type;
    std::vector<int> holes;   // cells (as indices) emptied on the fresh board
    std::vector<int> before;  // clicks on the board's own grid, in order
    int k;                    // the click under test
    S selectionAfter;
    std::vector<Paint> paints;  // exactly what the click paints
    // True only when a cell switches between marble and hole. Picking up or putting back repaints
    // a cell but leaves the board as it was.
    bool boardChanges;
};

class ClickTableTest : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ClickTableTest, DoesWhatTheRulesSayAndNothingElse) {
    const ClickCase& c = GetParam();
    const int w = GridWidthOf(c.type);
    GameState start = FreshState(c.type);
    for (int k : c.holes) start.board.Set(k % w, k / w, CellState::Hole);
    RecordingView view;
    Game game = test_seam::GameSeam::From(view, start);
    for (int k : c.before) game.CellClick(k, GridOf(c.type));

    const Board board = game.State().board;
    const int remaining = game.State().Remaining();
    const std::string caption = view.caption;
    const std::string record = view.record;
    const std::optional<GridCell> picked = game.State().selection.PickedUp();
    const S selBefore = game.State().selection.Kind();
    view.ClearLog();

    game.CellClick(c.k, GridOf(c.type));

    EXPECT_EQ(game.State().selection.Kind(), c.selectionAfter);
    EXPECT_EQ(view.paints, c.paints);
    EXPECT_EQ(game.State().board != board, c.boardChanges);
    // Only a jump moves the count and the record, and no case here jumps.
    EXPECT_EQ(game.State().Remaining(), remaining);
    EXPECT_EQ(view.caption, caption);
    EXPECT_EQ(view.record, record);
    EXPECT_EQ(view.victoryDialogs, 0);
    // A marble is picked up exactly while the selection says so: a held one
    // stays where it was, a new one is the marble clicked.
    const std::optional<GridCell> held = game.State().selection.PickedUp();
    EXPECT_EQ(held.has_value(), c.selectionAfter == S::Selected);
    if (held) {
        const GridCell clicked{c.k % w, c.k / w};
        EXPECT_EQ(*held, selBefore == S::Selected ? *picked : clicked);
    }
}

const int k38 = 38;  // (5, 3): can jump down over (5, 4) into the centre
// (4, 4) with holes at (4, 6), (2, 4), (3, 4), (6, 6), (4, 7): it can jump down
// over (4, 5), and each other hole is a wrong landing place.
const std::vector<int> kAround48 = {70, 46, 47, 72, 81};
// The last three cases need the hole at 70, since a marble without a jump cannot be picked up and
// 48 has no other. From (4, 4), 46 is two cells left but 47 between them is empty, 72 is two
// across and two down, and 81 is three down.
INSTANTIATE_TEST_SUITE_P(
    StateTable, ClickTableTest,
    ::testing::Values(
        ClickCase{"OffBoardWhileIdle", BoardType::English, {}, {}, 24, S::Idle, {}, false},
        ClickCase{"ThinBorderCellWhileIdle", BoardType::English, {}, {}, 0, S::Idle, {}, false},
        ClickCase{
            "OffBoardWhileSelected", BoardType::English, {}, {k38}, 36, S::Selected, {}, false},
        ClickCase{
            "OffBoardWhileChoosingFirst", BoardType::Spanish, {}, {}, 0, S::ChooseFirst, {}, false},
        ClickCase{"OpeningClickTakesAMarbleOff",
                  BoardType::Spanish,
                  {},
                  {},
                  18,
                  S::Idle,
                  {{18, Grid::Square, Tile::Hole}},
                  true},
        ClickCase{"PickUpAMarbleThatCanJump",
                  BoardType::English,
                  {},
                  {},
                  k38,
                  S::Selected,
                  {{k38, Grid::Cross, Tile::PickedUpMarble}},
                  false},
        ClickCase{"MarbleWithNoJumpIsRefused", BoardType::English, {}, {}, 26, S::Idle, {}, false},
        ClickCase{"HoleWhileIdleIsRefused", BoardType::English, {}, {}, 60, S::Idle, {}, false},
        ClickCase{"PutBack",
                  BoardType::English,
                  {},
                  {k38},
                  k38,
                  S::Idle,
                  {{k38, Grid::Cross, Tile::Marble}},
                  false},
        ClickCase{"PickUpAgainAfterPutBack",
                  BoardType::English,
                  {},
                  {k38, k38},
                  k38,
                  S::Selected,
                  {{k38, Grid::Cross, Tile::PickedUpMarble}},
                  false},
        // (7, 5) could jump too, yet the first marble stays picked up.
        ClickCase{
            "OtherMarbleThatCouldJump", BoardType::English, {}, {k38}, 62, S::Selected, {}, false},
        ClickCase{"OtherMarble", BoardType::English, {}, {k38}, 26, S::Selected, {}, false},
        ClickCase{"HoleWithNoMarbleBetweenIsRefused",
                  BoardType::English,
                  kAround48,
                  {48},
                  46,
                  S::Selected,
                  {},
                  false},
        ClickCase{"DiagonalHoleIsRefused",
                  BoardType::English,
                  kAround48,
                  {48},
                  72,
                  S::Selected,
                  {},
                  false},
        ClickCase{"HoleThreeAwayIsRefused",
                  BoardType::English,
                  kAround48,
                  {48},
                  81,
                  S::Selected,
                  {},
                  false}),
    [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

TEST(ClickTest, FirstEnglishMovePaintsThreeCellsRecordsAndCounts) {
    RecordingView view;
    Game game(view);
    game.Restart(BoardType::English);

    game.CellClick(38, Grid::Cross);
    EXPECT_EQ(view.paints, (std::vector<Paint>{{38, Grid::Cross, Tile::PickedUpMarble}}));
    view.ClearLog();

    game.CellClick(60, Grid::Cross);
    // From, landing, then the marble jumped over, in that order.
    EXPECT_EQ(view.paints, (std::vector<Paint>{{38, Grid::Cross, Tile::Hole},
                                               {60, Grid::Cross, Tile::Marble},
                                               {49, Grid::Cross, Tile::Hole}}));
    EXPECT_EQ(view.record, "( 3, 1)-( 3, 3)\r\n");
    EXPECT_EQ(view.caret, view.record.size() - 1);
    EXPECT_EQ(view.caption, "あと 31個");
    EXPECT_EQ(game.State().Remaining(), 31);
    EXPECT_EQ(game.State().selection.Kind(), S::Idle);
    EXPECT_EQ(game.State().board.At(5, 3), CellState::Hole);
    EXPECT_EQ(game.State().board.At(5, 4), CellState::Hole);
    EXPECT_EQ(game.State().board.At(5, 5), CellState::Marble);
}

TEST(ClickTest, JumpsInAllFourDirections) {
    struct Dir {
        int from, to, over;
        const char* line;
    };
    // From a fresh English board the centre can be reached from four sides.
    const Dir dirs[] = {{38, 60, 49, "( 3, 1)-( 3, 3)"},
                        {82, 60, 71, "( 3, 5)-( 3, 3)"},
                        {58, 60, 59, "( 1, 3)-( 3, 3)"},
                        {62, 60, 61, "( 5, 3)-( 3, 3)"}};
    // Each direction gets its own game, because a jump fills the centre that the next one has to
    // land in. The cell jumped over is the mean of the two indices, such as (38 + 60) / 2 = 49.
    for (const Dir& d : dirs) {
        RecordingView view;
        Game game(view);
        game.Restart(BoardType::English);
        game.CellClick(d.from, Grid::Cross);
        game.CellClick(d.to, Grid::Cross);
        EXPECT_EQ(view.tiles11[d.over], static_cast<int>(Tile::Hole)) << d.line;
        EXPECT_EQ(view.record, std::string(d.line) + "\r\n");
    }
}

TEST(ClickTest, ClickFromTheHiddenGridOrOutsideItReachesNoCell) {
    struct Stray {
        BoardType type;
        int k;
        Grid grid;
    };
    // The Spanish board keeps a French board's leftovers in columns 8..10: a
    // stray 11-wide click there must not play on them.
    const Stray strays[] = {{BoardType::Spanish, 5 + 11 * 5, Grid::Cross},
                            {BoardType::Spanish, 8 + 11 * 5, Grid::Cross},
                            {BoardType::English, 18, Grid::Square},
                            {BoardType::English, -1, Grid::Cross},
                            {BoardType::English, 121, Grid::Cross},
                            {BoardType::Spanish, 64, Grid::Square},
                            {BoardType::Spanish, -1, Grid::Square}};
    for (const Stray& s : strays) {
        RecordingView view;
        Game game(view);
        game.Restart(BoardType::French);
        game.Restart(s.type);
        const GameState before = game.State();
        game.CellClick(s.k, s.grid);
        EXPECT_TRUE(view.paints.empty()) << s.k << "/" << static_cast<int>(s.grid);
        EXPECT_EQ(game.State().board, before.board);
        EXPECT_EQ(game.State().selection.Kind(), before.selection.Kind());
    }
}

TEST(ClickTest, SpanishOpeningThenThePickUp) {
    RecordingView view;
    Game game(view);
    game.Restart(BoardType::Spanish);
    game.CellClick(0, Grid::Square);  // outside the square: still waiting
    EXPECT_EQ(game.State().selection.Kind(), S::ChooseFirst);
    game.CellClick(18, Grid::Square);
    EXPECT_EQ(game.State().board.At(2, 2), CellState::Hole);
    EXPECT_EQ(view.caption, "あと 15個");
    EXPECT_EQ(view.record, "");
    game.CellClick(34, Grid::Square);  // (2, 4) jumps up over (2, 3) into (2, 2)
    EXPECT_EQ(game.State().selection.Kind(), S::Selected);
    EXPECT_EQ(CountMarbles(game.State()), 15);
}

TEST(ClickTest, DeadEndRefusesEveryClickSilently) {
    GameState start = FreshState(BoardType::Spanish);
    // Two lone marbles apart from each other: no jump is open anywhere.
    for (int r = 2; r <= 5; ++r)
        for (int c = 2; c <= 5; ++c) start.board.Set(c, r, CellState::Hole);
    start.board.Set(2, 2, CellState::Marble);
    start.board.Set(5, 5, CellState::Marble);
    start.selection = Selection::Idle();
    RecordingView view;
    Game game = test_seam::GameSeam::From(view, start);
    const GameState before = game.State();
    for (int k = 0; k < 64; ++k) game.CellClick(k, Grid::Square);
    EXPECT_TRUE(view.paints.empty());
    EXPECT_EQ(game.State().board, before.board);
    EXPECT_EQ(game.State().selection.Kind(), S::Idle);
    EXPECT_EQ(view.victoryDialogs, 0);
}

}  // namespace
}  // namespace quorvel
