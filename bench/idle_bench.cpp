// Idle: with the window open and nothing happening, the program should use
// no CPU time and hardly ever wake up. Read from /proc over a quiet spell,
// the game beside the baseline window.
//
// idle_bench --game PATH --baseline PATH [--seconds 10] [--settle-ms 1000]
//            [--game-colours 300] [--baseline-colours 4]
#include <cstdio>
#include <exception>
#include <string>
#include <thread>

#include "launch.h"
#include "options.h"
#include "stats.h"

namespace {

using namespace bench;

// "A handful": a stray wake-up or two of the toolkit's threads is no fault.
constexpr long kHandful = 5;

struct Quiet {
    long ticks = 0;
    long voluntary = 0;
    long involuntary = 0;
    int threads = 0;
};

Quiet Measure(XSession& x, const std::vector<std::string>& argv, int minColours, int seconds,
              int settleMs) {
    const Started started = StartToFirstFrame(x, argv, {minColours}, std::chrono::seconds(20));
    // Whatever the program does just after its first frame is start-up, not
    // idling.
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    const Usage before = ReadUsage(started.pid);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const Usage after = ReadUsage(started.pid);
    TerminateAndReap(started.pid);
    return {after.cpuTicks - before.cpuTicks, after.voluntarySwitches - before.voluntarySwitches,
            after.involuntarySwitches - before.involuntarySwitches, after.threads};
}

void Print(const char* name, const Quiet& q) {
    std::printf(
        "  %-9s %ld CPU ticks, %ld voluntary + %ld involuntary context switches "
        "(%d threads)\n",
        name, q.ticks, q.voluntary, q.involuntary, q.threads);
}

}  // namespace

int main(int argc, char** argv) {
    const Options options(argc, argv);
    const int seconds = options.Number("seconds", 10);
    const int settleMs = options.Number("settle-ms", 1000);
    const std::string game = options.Text("game");
    const std::string baseline = options.Text("baseline");
    std::printf(
        "Idle: %d s with the window open and the pointer away from it, "
        "after %d ms to settle\n",
        seconds, settleMs);
    std::fflush(stdout);
    try {
        XSession x;
        x.MovePointer(x.screenWidth() - 1, x.screenHeight() - 1);
        Print("baseline",
              Measure(x, {baseline}, options.Number("baseline-colours", 4), seconds, settleMs));
        if (!IsProgram(game)) {
            PrintNotMeasured("idle at 0 CPU ticks", "the game is not built (" + game + ")");
            return 0;
        }
        const Quiet q = Measure(x, {game}, options.Number("game-colours", 300), seconds, settleMs);
        Print("game", q);
        char detail[160];
        std::snprintf(detail, sizeof detail, "%ld ticks over %d s", q.ticks, seconds);
        PrintVerdict("idle at 0 CPU ticks", q.ticks == 0, detail);
        std::snprintf(detail, sizeof detail, "%ld wake-ups over %d s (a handful: <= %ld)",
                      q.voluntary + q.involuntary, seconds, kHandful);
        PrintVerdict("idle wakes up a handful of times at most",
                     q.voluntary + q.involuntary <= kHandful, detail);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "idle_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
