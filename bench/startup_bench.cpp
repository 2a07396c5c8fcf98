// Start-up and peak memory, the game beside the baseline window, in the same
// X server and the same rounds: from fork() to the first frame that shows the
// window's real content, and the peak resident set of each run.  The pair
// runs again at scale 2 (QT_SCALE_FACTOR=2, as on a high-density screen),
// where the game draws its pictures at the screen's resolution.
//
// startup_bench --game PATH --baseline PATH [--runs 25] [--warmup 3]
//               [--pause-ms 300] [--hold-ms 200]
//               [--game-colours 300] [--baseline-colours 4]
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "launch.h"
#include "options.h"
#include "stats.h"

namespace {

using namespace bench;

struct Subject {
    std::string name;
    std::vector<std::string> argv;
    FirstFrameRule rule;
    std::vector<std::string> env;
    std::vector<double> startMs;
    std::vector<double> rssMiB;
    std::vector<double> onCpuMs;
    std::vector<double> waitingMs;
    int colours = 0;
};

void RunOnce(XSession& x, Subject& s, bool counted, int holdMs) {
    const Started started = StartToFirstFrame(x, s.argv, s.rule, std::chrono::seconds(20), s.env);
    // Read at once, so it tells how much of the start-up was the program's
    // own work and how much waiting for a CPU the machine gave elsewhere.
    const Usage atFirstFrame = ReadUsage(started.pid);
    // Held open a moment, so work the program puts off until just after its
    // first frame still counts towards its peak memory.
    std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
    const long rssKiB = TerminateAndReap(started.pid);
    if (!counted) return;
    s.startMs.push_back(started.firstFrameMs);
    s.rssMiB.push_back(rssKiB / 1024.0);
    s.colours = started.colours;
    s.onCpuMs.push_back(atFirstFrame.onCpuMs);
    s.waitingMs.push_back(atFirstFrame.waitingMs);
}

void Report(const Subject& s) {
    std::printf("  %-16s start-up %s\n", s.name.c_str(),
                Describe(Summarise(s.startMs), "ms").c_str());
    std::printf("  %-16s peak RSS %s; %d colours in its first frame\n", "",
                Describe(Summarise(s.rssMiB), "MiB").c_str(), s.colours);
    std::printf(
        "  %-16s by its first frame: %.1f ms on a CPU, %.1f ms waiting for one "
        "(medians, all threads)\n",
        "", Summarise(s.onCpuMs).median, Summarise(s.waitingMs).median);
}

}  // namespace

int main(int argc, char** argv) {
    const Options options(argc, argv);
    const int runs = options.Number("runs", 25);
    const int warmup = options.Number("warmup", 3);
    const int pauseMs = options.Number("pause-ms", 300);
    const int holdMs = options.Number("hold-ms", 200);
    const std::string game = options.Text("game");
    const std::string baseline = options.Text("baseline");

    const FirstFrameRule baselineRule{options.Number("baseline-colours", 4)};
    const FirstFrameRule gameRule{options.Number("game-colours", 300)};
    const std::vector<std::string> scale2{"QT_SCALE_FACTOR=2"};
    std::vector<Subject> subjects;
    const auto add = [&subjects](const char* name, std::vector<std::string> argv,
                                 FirstFrameRule rule, std::vector<std::string> env = {}) {
        Subject s;
        s.name = name;
        s.argv = std::move(argv);
        s.rule = rule;
        s.env = std::move(env);
        subjects.push_back(std::move(s));
    };
    add("baseline", {baseline}, baselineRule);
    add("baseline (Latin)", {baseline, "--latin"}, baselineRule);
    add("baseline at 2x", {baseline}, baselineRule, scale2);
    const bool haveGame = IsProgram(game);
    if (haveGame) {
        add("game", {game}, gameRule);
        add("game at 2x", {game}, gameRule, scale2);
    }

    try {
        XSession x;
        std::printf("Start-up: fork to first frame with real content; peak RSS of the same runs\n");
        std::printf(
            "  %d counted runs of each after %d warm-up runs, %d ms idle between runs, "
            "window held %d ms before SIGTERM\n",
            runs, warmup, pauseMs, holdMs);
        std::fflush(stdout);
        for (int round = 0; round < warmup + runs; ++round) {
            // Taking turns, with the order reversed every round, spreads any
            // drift of the machine evenly over the programs compared.
            for (std::size_t i = 0; i < subjects.size(); ++i) {
                Subject& s = subjects[round % 2 ? subjects.size() - 1 - i : i];
                RunOnce(x, s, round >= warmup, holdMs);
                std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "startup_bench: %s\n", e.what());
        return 1;
    }

    for (const Subject& s : subjects) Report(s);
    const Summary base = Summarise(subjects[0].startMs);
    const Summary baseRss = Summarise(subjects[0].rssMiB);
    if (!haveGame) {
        PrintNotMeasured("start-up <= 1.10 x baseline", "the game is not built (" + game + ")");
        PrintNotMeasured("start-up at 2x <= 1.10 x baseline at 2x", "the game is not built");
        PrintNotMeasured("peak RSS <= baseline + 3 MiB", "the game is not built");
        return 0;
    }
    const Summary g = Summarise(subjects[3].startMs);
    const Summary gRss = Summarise(subjects[3].rssMiB);
    const double ratio = g.median / base.median;
    char detail[200];
    std::snprintf(detail, sizeof detail, "game %.1f ms / baseline %.1f ms = %.2f (medians)",
                  g.median, base.median, ratio);
    PrintVerdict("start-up <= 1.10 x baseline", ratio <= 1.10, detail);
    const Summary base2 = Summarise(subjects[2].startMs);
    const Summary g2 = Summarise(subjects[4].startMs);
    std::snprintf(detail, sizeof detail,
                  "game %.1f ms / baseline %.1f ms = %.2f (medians, QT_SCALE_FACTOR=2)", g2.median,
                  base2.median, g2.median / base2.median);
    PrintVerdict("start-up at 2x <= 1.10 x baseline at 2x", g2.median / base2.median <= 1.10,
                 detail);
    const double extra = gRss.median - baseRss.median;
    std::snprintf(detail, sizeof detail, "game %.1f MiB - baseline %.1f MiB = %+.2f MiB (medians)",
                  gRss.median, baseRss.median, extra);
    PrintVerdict("peak RSS <= baseline + 3 MiB", extra <= 3.0, detail);
    return 0;
}
