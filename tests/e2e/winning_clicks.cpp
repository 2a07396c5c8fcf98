// Prints the clicks of a won game for the end-to-end tests to play on the
// real window:
//   winning_clicks english|french|spanish|french-best
// (french-best: the French board down to its best end, two marbles and no
// jump left, for it cannot be won from its start). Output, one line each: "width W", then on the
// Spanish board "open K" (the marble its opening click takes off), then "jump FROM TO" per jump, as
// cell indices of the grid W wide. The game is replayed on the core before it is printed, so the
// tests never play a sequence the rules would refuse.
#include <cstdio>
#include <cstring>
#include <vector>

#include "game.h"
#include "game_driver.h"
#include "recording_view.h"

namespace {

using quorvel::BoardType;

bool EndsWith(BoardType type, int opening, const std::vector<quorvel::Move>& moves, int left) {
    quorvel::RecordingView view;
    quorvel::Game game(view);
    game.Restart(type);
    if (opening >= 0) game.CellClick(opening, quorvel::GridOf(type));
    for (const auto& m : moves) quorvel::ClickJump(game, m.fromCol, m.fromRow, m.toCol, m.toRow);
    if (left > 1)
        return game.State().Remaining() == left && view.victoryDialogs == 0 && !view.news.empty() &&
               view.news.back().deadEnd;
    return game.State().Remaining() == 1 && view.victoryDialogs == 1 &&
           view.captionAtVictory == view.caption;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s english|french|spanish|french-best\n", argv[0]);
        return 2;
    }
    BoardType type;
    int left = 1;
    if (!std::strcmp(argv[1], "french-best")) {
        type = BoardType::French;
        left = 2;
    } else if (!std::strcmp(argv[1], "english"))
        type = BoardType::English;
    else if (!std::strcmp(argv[1], "french"))
        type = BoardType::French;
    else if (!std::strcmp(argv[1], "spanish"))
        type = BoardType::Spanish;
    else {
        std::fprintf(stderr, "unknown board %s\n", argv[1]);
        return 2;
    }
    const int w = quorvel::GridWidthOf(type);

    // The Spanish board opens by taking off a marble of the player's choice;
    // not every choice can be won, so try them in index order.
    std::vector<int> openings = {-1};
    if (type == BoardType::Spanish) {
        openings.clear();
        for (int k = 0; k < w * w; ++k) openings.push_back(k);
    }
    for (int opening : openings) {
        quorvel::RecordingView view;
        quorvel::Game game(view);
        game.Restart(type);
        if (opening >= 0) {
            game.CellClick(opening, quorvel::GridOf(type));
            if (game.State().selection.Kind() != quorvel::SelectionState::Idle)
                continue;  // not a marble
        }
        const auto moves = quorvel::FindGameDownTo(game.State(), left);
        if (moves.empty() || !EndsWith(type, opening, moves, left)) continue;
        std::printf("width %d\n", w);
        if (opening >= 0) std::printf("open %d\n", opening);
        for (const auto& m : moves)
            std::printf("jump %d %d\n", m.fromCol + w * m.fromRow, m.toCol + w * m.toRow);
        return 0;
    }
    std::fprintf(stderr, "no game found that ends with %d marbles\n", left);
    return 1;
}
