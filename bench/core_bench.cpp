// The rules in-process: one click of each kind and the set-up of each
// board, on the game with the recording window double (no toolkit).
//
// Each click is made by a game made afresh from the same position (one copy
// of the 200-byte state), so every click meets the same position; that copy
// is inside the figures.
#include <benchmark/benchmark.h>

#include "game.h"
#include "game_seam.h"
#include "recording_view.h"

namespace {

using quorvel::BoardType;
using quorvel::Game;
using quorvel::RecordingView;

constexpr int kWidth = 11;
constexpr int kFirstMarble = 38;  // (5, 3): jumps down over (5, 4)
constexpr int kCentre = 60;       // (5, 5): the English board's hole

// The English board fresh, and with the marble at (5, 3) picked up.
quorvel::GameState Fresh() {
    RecordingView view;
    Game game(view);
    game.Restart(BoardType::English);
    return game.State();
}

quorvel::GameState PickedUp() {
    RecordingView view;
    Game game = quorvel::test_seam::GameSeam::From(view, Fresh());
    game.CellClick(kFirstMarble, quorvel::Grid::Cross);
    return game.State();
}

// One click from `start`, the game made afresh from it every iteration.
void ClickFrom(benchmark::State& state, const quorvel::GameState& start, int k) {
    RecordingView view;
    for (auto _ : state) {
        view.ClearLog();
        Game game = quorvel::test_seam::GameSeam::From(view, start);
        game.CellClick(k, quorvel::Grid::Cross);
        // DoNotOptimize takes a value it may change: a copy, not the game's own.
        auto selection = game.State().selection.Kind();
        benchmark::DoNotOptimize(selection);
        benchmark::ClobberMemory();
    }
}

void CellClickPickUp(benchmark::State& state) { ClickFrom(state, Fresh(), kFirstMarble); }
void CellClickPutBack(benchmark::State& state) { ClickFrom(state, PickedUp(), kFirstMarble); }
void CellClickJump(benchmark::State& state) { ClickFrom(state, PickedUp(), kCentre); }

void CellClickRefused(benchmark::State& state) {
    RecordingView view;
    Game game = quorvel::test_seam::GameSeam::From(view, Fresh());
    for (auto _ : state) {
        // A hole while no marble is picked up: nothing changes.
        game.CellClick(kCentre, quorvel::Grid::Cross);
        benchmark::ClobberMemory();
    }
    if (!view.paints.empty()) state.SkipWithError("a refused click painted");
}

void SetUpBoard(benchmark::State& state, BoardType type) {
    RecordingView view;
    quorvel::GameState start;
    start.boardType = type;
    Game game = quorvel::test_seam::GameSeam::From(view, start);
    for (auto _ : state) {
        view.ClearLog();
        quorvel::test_seam::GameSeam::SetUpBoard(game);
        benchmark::ClobberMemory();
    }
}

// The whole restart: set-up, the drawing order, the opening message.
void Restart(benchmark::State& state, BoardType type) {
    RecordingView view;
    Game game(view);
    for (auto _ : state) {
        view.messages.clear();
        game.Restart(type);
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(CellClickPickUp);
BENCHMARK(CellClickPutBack);
BENCHMARK(CellClickJump);
BENCHMARK(CellClickRefused);
BENCHMARK_CAPTURE(SetUpBoard, English, BoardType::English);
BENCHMARK_CAPTURE(SetUpBoard, Spanish, BoardType::Spanish);
BENCHMARK_CAPTURE(SetUpBoard, French, BoardType::French);
BENCHMARK_CAPTURE(Restart, English, BoardType::English);
BENCHMARK_CAPTURE(Restart, Spanish, BoardType::Spanish);

BENCHMARK_MAIN();
