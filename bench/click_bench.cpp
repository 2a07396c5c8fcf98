// A click, end to end: from a real button event (XTest) at a board cell to
// the repaint of that cell reaching the screen (a DAMAGE event over the cell,
// then the cell's pixels read back and found changed). Picks up the marble
// at (5, 3) of the English board and puts it back, over and over.
//
// click_bench --game PATH [--floor PATH] [--pairs 1000] [--warmup 20]
//             [--rounds 4] [--game-colours 300] [--floor-colours 4] [--cpus "all CPUs"]
//             [--listener PATH] [--listening-rounds 16]
//
// With --listener (an assistive tool that listens on the accessibility
// bus, bench/at_listener.py), the game runs with its accessibility bridge
// on, in rounds with that tool listening and without it, and the game's own
// CPU time per click of each is compared: what the listening costs.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/extensions/Xdamage.h>

#include "game.h"
#include "game_driver.h"
#include "launch.h"
#include "options.h"
#include "recording_view.h"
#include "stats.h"

namespace {

using namespace bench;

// The board's design in pixels (15 twips each): the client area is 334
// pixels high under the menu bar, and cell 38 of the 11-wide grid, (5, 3),
// lies at 2040, 1080 twips with 480 twips to a side.
constexpr int kClientHeight = 334;
constexpr int kCellLeft = 136;
constexpr int kCellTop = 72;
constexpr int kCellSide = 32;
// A picked-up marble is much darker than a marble; the brightness of the
// whole cell moves by far more than this either way.
constexpr double kChange = 10;

// With an assistive tool listening, a click may cost the game this much
// more than the same tool costs a bare window for the same announcement.
constexpr double kListeningRatio = 1.25;

struct Rect {
    int x, y, w, h;
    bool Meets(const XRectangle& r) const {
        return r.x < x + w && x < r.x + r.width && r.y < y + h && y < r.y + r.height;
    }
};

bool IsWood(std::uint32_t p) {
    const int r = p >> 16 & 0xff, g = p >> 8 & 0xff, b = p & 0xff;
    return r >= 150 && r <= 180 && g >= 125 && g <= 155 && b >= 55 && b <= 90;
}

// The top of the client area in window coordinates: the first row of the
// wood background near the window's right edge, where no control lies.
int FindClientTop(XSession& x, Window w, int width, int height) {
    const Pixels column = x.Grab(w, width - 5, 0, 1, height);
    for (int y = 0; y < column.height; ++y)
        if (IsWood(column.at(0, y))) return y;
    return height - kClientHeight;
}

struct Click {
    double ms = 0;
    long damagedPixels = 0;  // everything the click repainted, not only the cell
};

class Clicker {
public:
    Clicker(XSession& x, const Started& game) : x_(x), w_(game.window) {
        const int top = FindClientTop(x, w_, game.width, game.height);
        if (top != game.height - kClientHeight)
            std::printf("  note: the client area starts %d px down, the window height says %d\n",
                        top, game.height - kClientHeight);
        top_ = top;
        Aim(5, 3);
        // The window's repaints keep coming from the DAMAGE object that
        // watched it start; a second one would report every repaint twice.
    }

    // The clicks after this go to cell (col, row) of the 11-wide grid.
    void Aim(int col, int row) {
        cell_ = {kCellLeft + (col - 5) * kCellSide, top_ + kCellTop + (row - 3) * kCellSide,
                 kCellSide, kCellSide};
        Window child;
        XTranslateCoordinates(x_.display(), w_, x_.root(), cell_.x + kCellSide / 2,
                              cell_.y + kCellSide / 2, &centreX_, &centreY_, &child);
    }
    // One click on the cell; `darker` says which way its brightness must go.
    Click Once(int n, bool darker) { return Once(n, darker ? kDarker : kBrighter); }
    enum Change { kDarker, kBrighter, kEither };
    Click Once(int n, Change change) {
        // Consecutive clicks land 12 px apart, so none pairs up with the one
        // before into a double click.
        x_.MovePointer(centreX_ + (n % 2 ? 6 : -6), centreY_);
        const long settled = Settle();
        if (!clicks_.empty()) clicks_.back().damagedPixels += settled;
        const double before = MeanBrightness(Cell());

        Click click;
        const Clock::time_point sent = Clock::now();
        sent_ = sent;
        x_.ClickLeft();
        const Clock::time_point deadline = sent + std::chrono::seconds(1);
        XEvent event;
        while (x_.NextEvent(event, deadline)) {
            if (!x_.IsDamage(event)) continue;
            const auto& d = reinterpret_cast<XDamageNotifyEvent&>(event);
            if (d.drawable != w_) continue;
            const Clock::time_point arrived = Clock::now();
            click.damagedPixels += static_cast<long>(d.area.width) * d.area.height;
            if (trace_)
                std::fprintf(stderr, "  trace: click %d +%.3f ms damage %dx%d+%d+%d\n", n,
                             MsBetween(sent, arrived), d.area.width, d.area.height, d.area.x,
                             d.area.y);
            if (!cell_.Meets(d.area)) continue;
            const double after = MeanBrightness(Cell());
            const bool darkened = after < before - kChange;
            const bool brightened = after > before + kChange;
            if (change == kDarker     ? darkened
                : change == kBrighter ? brightened
                                      : darkened || brightened) {
                click.ms = MsBetween(sent, arrived);
                clicks_.push_back(click);
                return click;
            }
        }
        throw std::runtime_error("click " + std::to_string(n) +
                                 ": the cell did not change within 1 s");
    }

    // The last click's trailing repaints are counted before they are lost.
    void Finish() {
        if (!clicks_.empty()) clicks_.back().damagedPixels += Settle();
    }
    const std::vector<Click>& clicks() const { return clicks_; }
    void Forget() { clicks_.clear(); }

private:
    Pixels Cell() { return x_.Grab(w_, cell_.x, cell_.y, cell_.w, cell_.h); }

    // Waits until the window has been quiet for 5 ms; returns the pixels
    // damaged meanwhile.
    long Settle() {
        XSync(x_.display(), False);
        long pixels = 0;
        XEvent event;
        while (x_.NextEvent(event, Clock::now() + std::chrono::milliseconds(5)))
            if (x_.IsDamage(event) && reinterpret_cast<XDamageNotifyEvent&>(event).drawable == w_) {
                const auto& a = reinterpret_cast<XDamageNotifyEvent&>(event).area;
                pixels += static_cast<long>(a.width) * a.height;
                if (trace_)
                    std::fprintf(
                        stderr, "  trace: later damage %dx%d+%d+%d, %.3f ms after the last click\n",
                        a.width, a.height, a.x, a.y,
                        clicks_.empty() ? 0.0 : MsBetween(sent_, Clock::now()));
            }
        return pixels;
    }

    XSession& x_;
    Window w_;
    Rect cell_{};
    int top_ = 0;
    int centreX_ = 0, centreY_ = 0;
    std::vector<Click> clicks_;
    // BENCH_TRACE set: every repaint of a click is shown on stderr.
    bool trace_ = std::getenv("BENCH_TRACE") != nullptr;
    Clock::time_point sent_;
};

}  // namespace

namespace {

// A program that says it is ready with one line on its standard output
// (the listening assistive tool); ended with SIGTERM when this goes.
class Helper {
public:
    explicit Helper(const std::string& path) {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        char line[64] = {};
        const ssize_t n = pid_ > 0 ? read(out[0], line, sizeof line - 1) : -1;
        close(out[0]);
        if (n <= 0) {
            Stop();
            throw std::runtime_error(path + " did not say it was ready");
        }
    }
    ~Helper() { Stop(); }
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;

private:
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
    pid_t pid_ = 0;
};

// Picks and put-backs on a freshly started program; ends the program.
// Also leaves the program's own CPU time per click (all its threads) in
// `cpuPerClickMs`.
std::vector<Click> MeasureClicksOf(XSession& x, const std::vector<std::string>& argv,
                                   int minColours, int pairs, int warmup, double& cpuPerClickMs,
                                   const std::vector<std::string>& env) {
    const Started started = StartToFirstFrame(x, argv, {minColours}, std::chrono::seconds(20), env);
    try {
        // The window manager's activation repaints the window once more.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        Clicker clicker(x, started);
        for (int n = 0; n < 2 * warmup; ++n) clicker.Once(n, n % 2 == 0);
        clicker.Forget();
        const Usage before = ReadUsage(started.pid);
        for (int n = 0; n < 2 * pairs; ++n) clicker.Once(n, n % 2 == 0);
        clicker.Finish();
        const Usage after = ReadUsage(started.pid);
        TerminateAndReap(started.pid);
        cpuPerClickMs = (after.onCpuMs - before.onCpuMs) / (2 * pairs);
        return clicker.clicks();
    } catch (...) {
        TerminateAndReap(started.pid);
        throw;
    }
}

Summary Report(const char* name, const std::vector<Click>& clicks, double cpuPerClickMs) {
    std::vector<double> picks, putBacks, all, damaged;
    for (std::size_t n = 0; n < clicks.size(); ++n) {
        (n % 2 == 0 ? picks : putBacks).push_back(clicks[n].ms);
        all.push_back(clicks[n].ms);
        damaged.push_back(static_cast<double>(clicks[n].damagedPixels));
    }
    std::printf("  %s\n", name);
    std::printf("    pick-up   %s\n", Describe(Summarise(picks), "ms").c_str());
    std::printf("    put-back  %s\n", Describe(Summarise(putBacks), "ms").c_str());
    std::printf("    all       %s\n", Describe(Summarise(all), "ms").c_str());
    const Summary area = Summarise(damaged);
    std::printf("    repainted per click: median %.0f px, max %.0f px (the cell is %d px)\n",
                area.median, area.max, kCellSide * kCellSide);
    std::printf("    its own CPU time per click: %.1f us (all threads)\n", cpuPerClickMs * 1000);
    std::fflush(stdout);
    return Summarise(all);
}

// A game on the English board played by real clicks down to two marbles
// (30 jumps, no victory), after pick-ups and put-backs on (5, 3); leaves
// the program's own CPU time per jump: per pick-up and landing, less a
// pick-up and a put-back's mean.
double MeasureJumps(XSession& x, const std::vector<std::string>& argv, int minColours,
                    const std::vector<quorvel::Move>& moves, const std::vector<std::string>& env) {
    const Started started = StartToFirstFrame(x, argv, {minColours}, std::chrono::seconds(20), env);
    try {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        Clicker clicker(x, started);
        int n = 0;
        for (; n < 40; ++n) clicker.Once(n, n % 2 == 0);
        const Usage beforeClicks = ReadUsage(started.pid);
        for (; n < 140; ++n) clicker.Once(n, n % 2 == 0);
        clicker.Finish();
        const Usage beforeJumps = ReadUsage(started.pid);
        for (const quorvel::Move& m : moves) {
            clicker.Aim(m.fromCol, m.fromRow);
            clicker.Once(n++, Clicker::kDarker);
            clicker.Aim(m.toCol, m.toRow);
            clicker.Once(n++, Clicker::kEither);
        }
        clicker.Finish();
        const Usage afterJumps = ReadUsage(started.pid);
        TerminateAndReap(started.pid);
        const double perClick = (beforeJumps.onCpuMs - beforeClicks.onCpuMs) / 100;
        return (afterJumps.onCpuMs - beforeJumps.onCpuMs) / static_cast<double>(moves.size()) -
               perClick;
    } catch (...) {
        TerminateAndReap(started.pid);
        throw;
    }
}

// The jumps of a game on the English board down to two marbles.
std::vector<quorvel::Move> EnglishGameDownToTwo() {
    quorvel::RecordingView view;
    quorvel::Game game(view);
    game.Restart(quorvel::BoardType::English);
    return quorvel::FindGameDownTo(game.State(), 2);
}

// The game's CPU per click with an assistive tool listening and without,
// beside the same for the floor window announcing each click as the game
// does: the floor's extra is what the announcement itself costs, and the
// game's extra should be no more.
int CompareListening(const std::string& game, const std::string& listener, int pairs, int warmup,
                     int rounds, const Options& options) {
    const std::string floor = options.Text("floor");
    if (!IsProgram(floor)) {
        PrintNotMeasured("the game's CPU per click with a tool listening",
                         "the floor window is not built (" + floor + ")");
        return 0;
    }
    // The bridge is on in every run; only the listening differs.
    const std::vector<std::string> bridgeOn{"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"};
    struct Subject {
        const char* name;
        std::vector<std::string> argv;
        int minColours;
        bool listened;
        std::vector<double> cpuMs;   // per click, one a round
        std::vector<double> jumpMs;  // per jump, one a round
    };
    const std::vector<quorvel::Move> moves = EnglishGameDownToTwo();
    const int floorColours = options.Number("floor-colours", 4);
    const int gameColours = options.Number("game-colours", 300);
    std::vector<Subject> subjects{
        {"floor, announcing, no tool listening",
         {floor, "--announce"},
         floorColours,
         false,
         {},
         {}},
        {"floor, announcing, a tool listening", {floor, "--announce"}, floorColours, true, {}, {}},
        {"floor, as of a jump, no tool listening",
         {floor, "--announce-jump"},
         floorColours,
         false,
         {},
         {}},
        {"floor, as of a jump, a tool listening",
         {floor, "--announce-jump"},
         floorColours,
         true,
         {},
         {}},
        {"game, no tool listening", {game}, gameColours, false, {}, {}},
        {"game, a tool listening", {game}, gameColours, true, {}, {}}};
    std::printf(
        "A click with an assistive tool listening: the program's own CPU time (all threads) "
        "per click, %d pick-ups and %d put-backs in %d rounds of each\n",
        pairs, pairs, rounds);
    std::fflush(stdout);
    try {
        XSession x;
        for (int round = 0; round < rounds; ++round)
            for (std::size_t i = 0; i < subjects.size(); ++i) {
                Subject& s = subjects[round % 2 ? subjects.size() - 1 - i : i];
                std::optional<Helper> tool;
                if (s.listened) tool.emplace(listener);
                double cpuMs = 0;
                MeasureClicksOf(x, s.argv, s.minColours, (pairs + rounds - 1) / rounds, warmup,
                                cpuMs, bridgeOn);
                s.cpuMs.push_back(cpuMs);
                if (s.argv.front() == game)
                    s.jumpMs.push_back(MeasureJumps(x, s.argv, s.minColours, moves, bridgeOn));
            }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "click_bench: %s\n", e.what());
        return 1;
    }
    const auto median = [](const std::vector<double>& ms) {
        return ms.empty() ? 0.0 : 1000 * Summarise(ms).median;
    };
    for (const Subject& s : subjects) {
        std::printf("  %-40s %7.1f us per click", s.name, median(s.cpuMs));
        if (!s.jumpMs.empty()) std::printf(", %7.1f us per jump", median(s.jumpMs));
        std::printf(" (medians of %zu rounds)\n", s.cpuMs.size());
    }
    // The rounds with and without the tool taken in pairs, each pair as
    // close in time as the turns allow, and the median of their differences.
    const auto extra = [&subjects](std::size_t quiet, bool jumps) {
        const std::vector<double>& off = jumps ? subjects[quiet].jumpMs : subjects[quiet].cpuMs;
        const std::vector<double>& on =
            jumps ? subjects[quiet + 1].jumpMs : subjects[quiet + 1].cpuMs;
        std::vector<double> differences;
        for (std::size_t r = 0; r < on.size() && r < off.size(); ++r)
            differences.push_back(on[r] - off[r]);
        return differences.empty() ? 0.0 : 1000 * Summarise(differences).median;
    };
    const double floorClick = extra(0, false), floorJump = extra(2, false);
    const double gameClick = extra(4, false), gameJump = extra(4, true);
    std::printf(
        "  the tool's cost: a pick-up or put-back %+.1f us (floor %+.1f us), "
        "a jump %+.1f us (floor %+.1f us)\n",
        gameClick, floorClick, gameJump, floorJump);
    const auto judge = [](const char* what, double game, double floor) {
        char name[160], detail[200];
        std::snprintf(name, sizeof name,
                      "%s: extra CPU with a tool listening <= %.2f x the same announcement's in a "
                      "bare window",
                      what, kListeningRatio);
        const double ratio = floor > 0 ? game / floor : 0;
        std::snprintf(detail, sizeof detail, "game %+.1f us / floor %+.1f us = %.2f", game, floor,
                      ratio);
        PrintVerdict(name, floor > 0 && ratio <= kListeningRatio, detail);
    };
    judge("a pick-up or put-back", gameClick, floorClick);
    judge("a jump", gameJump, floorJump);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options(argc, argv);
    const int pairs = options.Number("pairs", 1000);
    const int warmup = options.Number("warmup", 20);
    const int rounds = std::max(1, options.Number("rounds", 4));
    // Listening, each round is one game started afresh, and the figure a
    // difference of two: 8 rounds of the same program gave ratios from 0.85
    // to 1.68 to the floor, 16 from 0.93 to 1.28.
    const int listeningRounds = std::max(1, options.Number("listening-rounds", 16));
    const std::string game = options.Text("game");
    const std::string floor = options.Text("floor");
    // Where the X server, the program and this benchmark may run, as the
    // runner set it up; named in the output and in the target line.
    const std::string cpus = options.Text("cpus", "all CPUs");
    const std::string target = "a click repainted within 2 ms at p99 (" + cpus + ")";
    const std::string listener = options.Text("listener", "");
    if (!listener.empty()) {
        if (IsProgram(game))
            return CompareListening(game, listener, pairs, warmup, listeningRounds, options);
        PrintNotMeasured("a click with an assistive tool listening",
                         "the game is not built (" + game + ")");
        return 0;
    }
    std::printf(
        "A click (%s): XTest button press and release on cell 38 (5, 3) to its repaint on "
        "the screen, %d pick-ups and %d put-backs in %d rounds\n",
        cpus.c_str(), pairs, pairs, rounds);
    std::fflush(stdout);
    if (!IsProgram(game)) {
        PrintNotMeasured(target, "the game is not built (" + game + ")");
        return 0;
    }

    struct Subject {
        const char* name;
        std::string program;
        int minColours;
        std::vector<Click> clicks;
        double cpuMs = 0;
    };
    std::vector<Subject> subjects;
    if (IsProgram(floor))
        subjects.push_back({"floor (a bare window with one cell)",
                            floor,
                            options.Number("floor-colours", 4),
                            {},
                            0});
    subjects.push_back({"game", game, options.Number("game-colours", 300), {}, 0});
    try {
        XSession x;
        // Rounds taking turns, the order reversed every round, so that the
        // machine's changing load falls on both programs alike.
        for (int round = 0; round < rounds; ++round)
            for (std::size_t i = 0; i < subjects.size(); ++i) {
                Subject& subject = subjects[round % 2 ? subjects.size() - 1 - i : i];
                double cpuMs = 0;
                const auto clicks =
                    MeasureClicksOf(x, {subject.program}, subject.minColours,
                                    (pairs + rounds - 1) / rounds, warmup, cpuMs, {});
                subject.clicks.insert(subject.clicks.end(), clicks.begin(), clicks.end());
                subject.cpuMs += cpuMs / rounds;
            }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "click_bench: %s\n", e.what());
        return 1;
    }

    Summary floorSummary;
    for (const Subject& subject : subjects) {
        const Summary summary = Report(subject.name, subject.clicks, subject.cpuMs);
        if (&subject != &subjects.back()) floorSummary = summary;
    }
    const Summary s = Summarise([&] {
        std::vector<double> all;
        for (const Click& c : subjects.back().clicks) all.push_back(c.ms);
        return all;
    }());
    char detail[200];
    std::snprintf(detail, sizeof detail, "p99 %.2f ms, median %.2f ms over %d clicks", s.p99,
                  s.median, s.count);
    if (floorSummary.count > 0)
        std::snprintf(detail + std::strlen(detail), sizeof detail - std::strlen(detail),
                      " (bare window: p99 %.2f ms, median %.2f ms)", floorSummary.p99,
                      floorSummary.median);
    PrintVerdict(target, s.p99 <= 2.0, detail);
    return 0;
}
