// The rules in-process: one click of each kind and the set-up of each
// board, on the game with the recording window double (no toolkit).
//
// Each iteration first puts back what the previous one changed (a few
// assignments, or one copy of the 200-byte state for the jump), so every
// click meets the same position; that restoring is inside the figures.
#include <benchmark/benchmark.h>

#include "game.h"
#include "game_driver.h"
#include "recording_view.h"

namespace {

using quorvel::BoardType;
using quorvel::Game;
using quorvel::RecordingView;
using quorvel::SelectionState;

constexpr int kWidth = 11;
constexpr int kFirstMarble = 38;  // (5, 3): jumps down over (5, 4)
constexpr int kCentre = 60;       // (5, 5): the English board's hole

struct EnglishGame {
    RecordingView view;
    Game game{view};
    EnglishGame() { quorvel::StartBoard(game, BoardType::English); }
    void PickUpFirst() {
        game.state().selection = SelectionState::Selected;
        game.state().selCol = 5;
        game.state().selRow = 3;
    }
};

void CellClickPickUp(benchmark::State& state) {
    EnglishGame g;
    for (auto _ : state) {
        g.game.state().selection = SelectionState::Idle;
        g.view.ClearLog();
        g.game.CellClick(kFirstMarble, kWidth);
        benchmark::ClobberMemory();
    }
    if (g.game.state().selection != SelectionState::Selected) state.SkipWithError("no pick-up");
}

void CellClickPutBack(benchmark::State& state) {
    EnglishGame g;
    for (auto _ : state) {
        g.PickUpFirst();
        g.view.ClearLog();
        g.game.CellClick(kFirstMarble, kWidth);
        benchmark::ClobberMemory();
    }
    if (g.game.state().selection != SelectionState::Idle) state.SkipWithError("no put-back");
}

void CellClickJump(benchmark::State& state) {
    EnglishGame g;
    g.PickUpFirst();
    const quorvel::GameState before = g.game.state();
    for (auto _ : state) {
        g.game.state() = before;
        g.view.record.clear();
        g.view.ClearLog();
        g.game.CellClick(kCentre, kWidth);
        benchmark::ClobberMemory();
    }
    if (g.game.state().remaining != before.remaining - 1) state.SkipWithError("no jump");
}

void CellClickRefused(benchmark::State& state) {
    EnglishGame g;
    for (auto _ : state) {
        // A hole while no marble is picked up: nothing changes.
        g.game.CellClick(kCentre, kWidth);
        benchmark::ClobberMemory();
    }
    if (!g.view.paints.empty()) state.SkipWithError("a refused click painted");
}

void SetUpBoard(benchmark::State& state, BoardType type) {
    RecordingView view;
    Game game(view);
    game.state().boardType = type;
    for (auto _ : state) {
        view.ClearLog();
        game.SetUpBoard();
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

BENCHMARK_MAIN();
