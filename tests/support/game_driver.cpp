/*
 * Plays a Game by cell clicks and searches for jumps that bring a board down to a wanted number of
 * marbles. For the search, Prepare packs the board into a 64-bit position and lists the jumps as
 * masks, then Win tries them depth first. The path it leaves holds coordinates in the order
 * ClickJump takes them.
 */
#include "game_driver.h"

#include <cstdint>
#include <unordered_set>

#include "recording_view.h"

namespace quorvel {

GameState FreshState(BoardType type) {
    RecordingView view;
    Game game(view);
    game.Restart(type);
    return game.State();
}

int CountMarbles(const GameState& state) {
    const int w = GridWidthOf(state.boardType);
    int n = 0;
    for (int r = 0; r < w; ++r)
        for (int c = 0; c < w; ++c) n += state.board.At(c, r) == CellState::Marble;
    return n;
}

void ClickJump(Game& game, int fromCol, int fromRow, int toCol, int toRow) {
    const BoardType type = game.State().boardType;
    const int w = GridWidthOf(type);
    game.CellClick(fromCol + w * fromRow, GridOf(type));
    game.CellClick(toCol + w * toRow, GridOf(type));
}

namespace {

// The playing area of every layout fits the 7 x 7 square of columns and
// rows 2..8; a position is a bit per cell of it.
constexpr int kSide = 7;
using Bits = std::uint64_t;

// Cell (2, 2) is bit 0, the centre (5, 5) is 3 * 7 + 3 = 24 and (8, 8) is 48, so the square fits
// into 64 bits.
int Bit(int col, int row) { return (row - 2) * kSide + (col - 2); }

struct Jump {
    Bits from, over, to;
    Move move;
};

struct Search {
    std::vector<Jump> jumps;
    std::unordered_set<Bits> dead;  // positions known not to lead to the goal
    long nodes = 0;
    long limit = 0;
    int goal = 1;
    std::vector<Move> path;
};

void Prepare(const GameState& start, Search& s, Bits& position) {
    const Board& b = start.board;
    // The range is tested before At is called, since a jump's target may lie two cells outside the
    // square.
    auto playing = [&](int c, int r) {
        return c >= 2 && c <= 8 && r >= 2 && r <= 8 && b.At(c, r) != CellState::OffBoard;
    };
    position = 0;
    for (int r = 2; r <= 8; ++r)
        for (int c = 2; c <= 8; ++c) {
            if (!playing(c, r)) continue;
            if (b.At(c, r) == CellState::Marble) position |= Bits{1} << Bit(c, r);
            const int dc[] = {0, 0, -1, 1}, dr[] = {-1, 1, 0, 0};
            for (int d = 0; d < 4; ++d) {
                const int oc = c + dc[d], orow = r + dr[d], tc = c + 2 * dc[d], tr = r + 2 * dr[d];
                if (!playing(oc, orow) || !playing(tc, tr)) continue;
                s.jumps.push_back({Bits{1} << Bit(c, r),
                                   Bits{1} << Bit(oc, orow),
                                   Bits{1} << Bit(tc, tr),
                                   {c, r, tc, tr}});
            }
        }
}

bool Win(Search& s, Bits pos) {
    if (__builtin_popcountll(pos) == s.goal) return true;
    // Positions already known as dead do not use up the limit. Once it is passed, each new
    // position short of the goal fails at once and the search unwinds.
    if (s.dead.count(pos) || ++s.nodes > s.limit) return false;
    for (const Jump& j : s.jumps) {
        if ((pos & j.from) && (pos & j.over) && !(pos & j.to)) {
            s.path.push_back(j.move);
            // A jump clears two bits and sets one, so the recursion goes no deeper than the number
            // of marbles at the start.
            if (Win(s, (pos & ~j.from & ~j.over) | j.to)) return true;
            s.path.pop_back();
        }
    }
    s.dead.insert(pos);
    return false;
}

}  // namespace

std::vector<Move> FindGameDownTo(const GameState& start, int marblesLeft, long nodeLimit) {
    Search s;
    s.limit = nodeLimit;
    s.goal = marblesLeft;
    Bits pos;
    Prepare(start, s, pos);
    return Win(s, pos) ? s.path : std::vector<Move>{};
}

}  // namespace quorvel
