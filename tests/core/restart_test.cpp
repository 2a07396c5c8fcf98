// The restart as one sequence, and the tiles a drawing of the board gives
// every cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game.h"
#include "game_driver.h"
#include "recording_view.h"
#include "tile.h"

namespace quorvel {
namespace {

// Notes each order with what the game held when it came.
class OrderView : public RecordingView {
public:
    const Game* game = nullptr;
    std::vector<std::string> log;

    void DrawBoard(const BoardDrawing& drawing) override {
        RecordingView::DrawBoard(drawing);
        log.push_back("draw " + Marbles() + Selection());
    }
    void ShowMessage(const std::string& text) override {
        RecordingView::ShowMessage(text);
        log.push_back("message" + Selection());
    }
    void SetCountCaption(const std::string& text) override {
        RecordingView::SetCountCaption(text);
        log.push_back("caption " + text);
    }
    void ShowRecord(const std::string& text, std::size_t at) override {
        RecordingView::ShowRecord(text, at);
        log.push_back("record " + std::to_string(text.size()));
    }

private:
    std::string Marbles() const { return std::to_string(CountMarbles(game->State())); }
    std::string Selection() const {
        return " selection " + std::to_string(static_cast<int>(game->State().selection.Kind()));
    }
};

struct RestartCase {
    const char* name;
    BoardType type;
    std::vector<std::string> log;
    SelectionState selectionAfter;
};

class RestartTest : public ::testing::TestWithParam<RestartCase> {};

// From a game with a marble picked up (selection 1): the set-up, the drawing
// of the new board and the message all come before the selection changes.
TEST_P(RestartTest, SetsUpDrawsTellsThenSelects) {
    const RestartCase& c = GetParam();
    OrderView view;
    Game game(view);
    view.game = &game;
    game.Restart(BoardType::English);
    game.CellClick(5 + 11 * 3, Grid::Cross);
    ASSERT_EQ(game.State().selection.Kind(), SelectionState::Selected);
    view.log.clear();

    game.Restart(c.type);
    EXPECT_EQ(view.log, c.log);
    EXPECT_EQ(game.State().boardType, c.type);
    EXPECT_EQ(game.State().selection.Kind(), c.selectionAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, RestartTest,
    ::testing::Values(RestartCase{"English",
                                  BoardType::English,
                                  {"caption あと 32個", "record 0", "draw 32 selection 1"},
                                  SelectionState::Idle},
                      RestartCase{"French",
                                  BoardType::French,
                                  {"caption あと 36個", "record 0", "draw 36 selection 1"},
                                  SelectionState::Idle},
                      RestartCase{"Spanish",
                                  BoardType::Spanish,
                                  {"caption あと 15個", "record 0", "draw 16 selection 1",
                                   "message selection 1"},
                                  SelectionState::ChooseFirst}),
    [](const ::testing::TestParamInfo<RestartCase>& info) { return std::string(info.param.name); });

TEST(RestartTest, OnlyTheSpanishBoardTellsHowToStart) {
    RecordingView view;
    Game game(view);
    for (BoardType type :
         {BoardType::English, BoardType::French, BoardType::Spanish, BoardType::Spanish})
        game.Restart(type);
    game.Restart();  // the board in play again: Spanish
    EXPECT_EQ(view.messages, std::vector<std::string>(
                                 3, "はじめにとるグラス玉をクリックしてからゲーム開始です。"));
}

// What a drawing gives each cell: 'o' marble, '@' picked-up marble, '.' hole,
// '#' plain wood, '-' none.
std::vector<std::string> Drawn(const std::vector<std::optional<Tile>>& tiles) {
    int w = 0;
    while (w * w < static_cast<int>(tiles.size())) ++w;
    std::vector<std::string> rows(w, std::string(w, '-'));
    for (int k = 0; k < w * w; ++k) {
        if (!tiles[k]) continue;
        const char symbols[] = {'o', '@', '.', '#'};
        rows[k / w][k % w] = symbols[static_cast<int>(*tiles[k])];
    }
    return rows;
}

// The tile of every cell of the grid of `state`'s board, as TileOfCell
// gives it with the state's own pick-up.
std::vector<std::optional<Tile>> TilesNow(const GameState& state) {
    const int w = GridWidthOf(state.boardType);
    std::vector<std::optional<Tile>> tiles;
    for (int k = 0; k < w * w; ++k)
        tiles.push_back(TileOfCell(state.boardType, state.board, state.selection.PickedUp(), k));
    return tiles;
}

TEST(BoardDrawingTest, FreshBoardsAsDrawnInTheRules) {
    // Only the English board has plain wood: the French board's inner corners.
    const std::vector<std::string> english = {
        "-----------", "-----------", "----ooo----", "---#ooo#---", "--ooooooo--", "--ooo.ooo--",
        "--ooooooo--", "---#ooo#---", "----ooo----", "-----------", "-----------"};
    const std::vector<std::string> french = {
        "-----------", "-----------", "----ooo----", "---ooooo---", "--ooooooo--", "--ooo.ooo--",
        "--ooooooo--", "---ooooo---", "----ooo----", "-----------", "-----------"};
    const std::vector<std::string> spanish = {"--------", "--------", "--oooo--", "--oooo--",
                                              "--oooo--", "--oooo--", "--------", "--------"};
    const struct {
        BoardType type;
        Grid grid;
        const std::vector<std::string>& rows;
    } cases[] = {{BoardType::English, Grid::Cross, english},
                 {BoardType::French, Grid::Cross, french},
                 {BoardType::Spanish, Grid::Square, spanish}};
    for (const auto& c : cases) {
        RecordingView view;
        Game game(view);
        game.Restart(c.type);
        EXPECT_EQ(view.drawing.board, c.type);
        EXPECT_EQ(view.drawing.grid, c.grid);
        EXPECT_EQ(Drawn(view.drawing.tiles), c.rows);
    }
}

TEST(BoardDrawingTest, ARestartWithAMarblePickedUpDrawsNoPickUp) {
    RecordingView view;
    Game game(view);
    game.Restart(BoardType::English);
    game.CellClick(5 + 11 * 3, Grid::Cross);  // picked up
    ASSERT_EQ(game.State().selection.Kind(), SelectionState::Selected);
    game.Restart();
    EXPECT_EQ(Drawn(view.drawing.tiles)[3], "---#ooo#---");
}

TEST(TileOfCellTest, FollowsTheBoardAndThePickUp) {
    RecordingView view;
    Game game(view);
    game.Restart(BoardType::English);
    ClickJump(game, 5, 3, 5, 5);
    game.CellClick(7 + 11 * 4, Grid::Cross);  // picked up
    ASSERT_EQ(game.State().selection.Kind(), SelectionState::Selected);
    const std::vector<std::string> rows = Drawn(TilesNow(game.State()));
    EXPECT_EQ(rows[3], "---#o.o#---");
    EXPECT_EQ(rows[4], "--ooo.o@o--");
    EXPECT_EQ(rows[5], "--ooooooo--");
    // Every cell a click painted shows what the function gives it now.
    for (const RecordingView::Paint& paint : view.paints)
        EXPECT_EQ(view.tiles11[paint.k], static_cast<int>(*TilesNow(game.State())[paint.k]));
}

// What a window must have drawn before it shows a board, read off the
// drawings above: English marbles, its centre hole and its plain wood;
// French marbles and its centre hole; the square board marbles only.
TEST(TilesOfRestartTest, EachBoardNeedsTheTilesOfItsFreshDrawing) {
    EXPECT_EQ(TilesOfRestart(BoardType::English),
              (std::vector<Tile>{Tile::Marble, Tile::Hole, Tile::PlainWood}));
    EXPECT_EQ(TilesOfRestart(BoardType::French), (std::vector<Tile>{Tile::Marble, Tile::Hole}));
    EXPECT_EQ(TilesOfRestart(BoardType::Spanish), std::vector<Tile>{Tile::Marble});
}

TEST(TileOfCellTest, CellsOutsideTheGridGetNothing) {
    const Board board = FreshState(BoardType::Spanish).board;
    EXPECT_FALSE(TileOfCell(BoardType::Spanish, board, std::nullopt, -1));
    EXPECT_FALSE(TileOfCell(BoardType::Spanish, board, std::nullopt, 64));
    EXPECT_TRUE(TileOfCell(BoardType::English, FreshState(BoardType::English).board, std::nullopt,
                           120) == std::nullopt);
}

}  // namespace
}  // namespace quorvel
