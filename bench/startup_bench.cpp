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

// The game's first frame against the bare window's, and its peak memory
// above it, at each scale.
constexpr double kStartRatio = 1.05;
constexpr double kExtraMiB = 3.0;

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
    int libraries = 0;
    bool imagePlugins = false;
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
    s.libraries = atFirstFrame.libraries;
    s.imagePlugins = atFirstFrame.imagePlugins;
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
    std::printf("  %-16s %d libraries mapped at its first frame%s\n", "", s.libraries,
                s.imagePlugins ? ", image format plugins among them" : "");
}

// The game against the baseline at one scale: first frame and peak memory.
void Judge(const Subject& baseline, const Subject& game, const char* scale) {
    const Summary base = Summarise(baseline.startMs);
    const Summary g = Summarise(game.startMs);
    const double ratio = g.median / base.median;
    char name[120], detail[200];
    std::snprintf(name, sizeof name, "start-up at %s <= %.2f x baseline at %s", scale, kStartRatio,
                  scale);
    std::snprintf(detail, sizeof detail, "game %.1f ms / baseline %.1f ms = %.3f (medians)",
                  g.median, base.median, ratio);
    PrintVerdict(name, ratio <= kStartRatio, detail);
    const Summary baseRss = Summarise(baseline.rssMiB);
    const Summary gRss = Summarise(game.rssMiB);
    const double extra = gRss.median - baseRss.median;
    std::snprintf(name, sizeof name, "peak RSS at %s <= baseline at %s + %.0f MiB", scale, scale,
                  kExtraMiB);
    std::snprintf(detail, sizeof detail,
                  "game %.2f MiB - baseline %.2f MiB = %+.2f MiB (medians); libraries %d vs %d",
                  gRss.median, baseRss.median, extra, game.libraries, baseline.libraries);
    PrintVerdict(name, extra <= kExtraMiB, detail);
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
    if (!haveGame) {
        PrintNotMeasured("start-up and peak RSS against the baseline",
                         "the game is not built (" + game + ")");
        return 0;
    }
    Judge(subjects[0], subjects[3], "1x");
    Judge(subjects[2], subjects[4], "2x");
    return 0;
}
