#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "board_drawings.h"
#include "cell_place.h"

namespace quorvel {
namespace {

struct AreaCase {
    BoardType type;
    PlayingArea area;
};

std::string NameOf(BoardType type) {
    return type == BoardType::English  ? "English"
           : type == BoardType::French ? "French"
                                       : "Spanish";
}

void PrintTo(const AreaCase& c, std::ostream* os) { *os << NameOf(c.type); }

class PlayingAreaTest : public ::testing::TestWithParam<AreaCase> {};

TEST_P(PlayingAreaTest, IsTheSquareRoundEveryHole) {
    const AreaCase& want = GetParam();
    const PlayingArea area = PlayingAreaOf(want.type);
    EXPECT_EQ(area.left, want.area.left);
    EXPECT_EQ(area.top, want.area.top);
    EXPECT_EQ(area.columns, want.area.columns);
    EXPECT_EQ(area.rows, want.area.rows);
}

INSTANTIATE_TEST_SUITE_P(Boards, PlayingAreaTest,
                         ::testing::Values(AreaCase{BoardType::English, {2, 2, 7, 7}},
                                           AreaCase{BoardType::French, {2, 2, 7, 7}},
                                           AreaCase{BoardType::Spanish, {2, 2, 4, 4}}),
                         [](const auto& info) { return NameOf(info.param.type); });

// Every cell of every grid: a place exactly where the hand drawing has a
// hole, and that place counts from 0 at grid column and row 2, where the
// playing area of all three boards begins.
TEST(CellPlaceTest, EveryHoleAndOnlyHolesHaveAPlace) {
    for (BoardType type : {BoardType::English, BoardType::French, BoardType::Spanish}) {
        const auto& drawing = DrawingOf(type);
        const int width = static_cast<int>(drawing.size());
        for (int k = 0; k < width * width; ++k) {
            const int col = k % width;
            const int row = k / width;
            const std::optional<CellPlace> place = PlaceOfCell(type, k);
            SCOPED_TRACE(NameOf(type) + ", cell " + std::to_string(k));
            if (drawing[row][col] == '-') {
                EXPECT_FALSE(place.has_value());
            } else {
                ASSERT_TRUE(place.has_value());
                EXPECT_EQ(place->column, col - 2);
                EXPECT_EQ(place->row, row - 2);
            }
        }
    }
}

TEST(CellPlaceTest, SampleCellsAsAPlayerNamesThem) {
    struct Sample {
        BoardType type;
        int k;
        std::optional<CellPlace> place;
    };
    const Sample samples[] = {
        {BoardType::English, 60, CellPlace{3, 3}},  // the centre hole
        {BoardType::English, 26, CellPlace{2, 0}},  // the top arm's left hole, (4, 2)
        {BoardType::English, 94, CellPlace{4, 6}},  // the bottom arm's right hole, (6, 8)
        {BoardType::English, 46, CellPlace{0, 2}},  // the left arm's top hole, (2, 4)
        {BoardType::English, 36, std::nullopt},     // (3, 3): plain wood
        {BoardType::English, 24, std::nullopt},     // (2, 2): outside the cross
        {BoardType::English, 0, std::nullopt},      // the border
        {BoardType::French, 36, CellPlace{1, 1}},   // the inner corner (3, 3)
        {BoardType::French, 84, CellPlace{5, 5}},   // the inner corner (7, 7)
        {BoardType::Spanish, 18, CellPlace{0, 0}},  // (2, 2)
        {BoardType::Spanish, 45, CellPlace{3, 3}},  // (5, 5)
        {BoardType::Spanish, 60, std::nullopt},     // (4, 7): the border
        {BoardType::Spanish, 64, std::nullopt},     // beyond the 8 x 8 grid
        {BoardType::English, 121, std::nullopt},    // beyond the 11 x 11 grid
        {BoardType::English, -1, std::nullopt},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE("cell " + std::to_string(s.k));
        EXPECT_EQ(PlaceOfCell(s.type, s.k), s.place);
    }
}

}  // namespace
}  // namespace quorvel
