// A click, end to end: from a real button event (XTest) at a board cell to
// the repaint of that cell reaching the screen (a DAMAGE event over the cell,
// then the cell's pixels read back and found changed). Picks up the marble
// at (5, 3) of the English board and puts it back, over and over.
//
// click_bench --game PATH [--floor PATH] [--pairs 1000] [--warmup 20]
//             [--rounds 4] [--game-colours 300] [--floor-colours 4] [--cpus "all CPUs"]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <X11/extensions/Xdamage.h>

#include "launch.h"
#include "options.h"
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
        cell_ = {kCellLeft, top + kCellTop, kCellSide, kCellSide};
        Window child;
        XTranslateCoordinates(x.display(), w_, x.root(), cell_.x + kCellSide / 2,
                              cell_.y + kCellSide / 2, &centreX_, &centreY_, &child);
        // The window's repaints keep coming from the DAMAGE object that
        // watched it start; a second one would report every repaint twice.
    }

    // One click on the cell; `darker` says which way its brightness must go.
    Click Once(int n, bool darker) {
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
            if (darker ? after < before - kChange : after > before + kChange) {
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
    int centreX_ = 0, centreY_ = 0;
    std::vector<Click> clicks_;
    // BENCH_TRACE set: every repaint of a click is shown on stderr.
    bool trace_ = std::getenv("BENCH_TRACE") != nullptr;
    Clock::time_point sent_;
};

}  // namespace

namespace {

// Picks and put-backs on a freshly started program; ends the program.
// Also leaves the program's own CPU time per click (all its threads) in
// `cpuPerClickMs`.
std::vector<Click> MeasureClicks(XSession& x, const std::string& program, int minColours, int pairs,
                                 int warmup, double& cpuPerClickMs) {
    const Started started = StartToFirstFrame(x, {program}, {minColours}, std::chrono::seconds(20));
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

}  // namespace

int main(int argc, char** argv) {
    const Options options(argc, argv);
    const int pairs = options.Number("pairs", 1000);
    const int warmup = options.Number("warmup", 20);
    const int rounds = std::max(1, options.Number("rounds", 4));
    const std::string game = options.Text("game");
    const std::string floor = options.Text("floor");
    // Where the X server, the program and this benchmark may run, as the
    // runner set it up; named in the output and in the target line.
    const std::string cpus = options.Text("cpus", "all CPUs");
    const std::string target = "a click repainted within 2 ms at p99 (" + cpus + ")";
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
                const auto clicks = MeasureClicks(x, subject.program, subject.minColours,
                                                  (pairs + rounds - 1) / rounds, warmup, cpuMs);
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
