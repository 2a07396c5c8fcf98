// A connection to the X server that the window benchmarks watch the game
// through: DAMAGE for "what reached the screen", XTest for real input.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <X11/Xlib.h>

namespace bench {

using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point from, Clock::time_point to);

// Pixels of a window rectangle as 0xRRGGBB, row by row.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;
    std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

int DistinctColours(const Pixels& pixels);

// Mean of (r + g + b) / 3 over the pixels, 0..255.
double MeanBrightness(const Pixels& pixels);

class XSession {
public:
    // Opens $DISPLAY and checks for DAMAGE and XTest; throws std::runtime_error.
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    Display* display() const { return display_; }
    Window root() const { return root_; }
    int screenWidth() const;
    int screenHeight() const;

    // True for a DamageNotify event.
    bool IsDamage(const XEvent& event) const;

    // The next event, waiting until `deadline`; false when none came.
    bool NextEvent(XEvent& event, Clock::time_point deadline);

    // Throws away every event that has arrived so far.
    void DiscardEvents();

    // A rectangle of a viewable window; empty pixels when it cannot be read
    // (the window is gone, unmapped or partly off the screen).
    Pixels Grab(Window window, int x, int y, int width, int height);

    // The window's _NET_WM_PID, or 0.
    long WindowPid(Window window);

    // Real pointer input, as a mouse would send it.
    void MovePointer(int x, int y);
    void ClickLeft();

private:
    Display* display_ = nullptr;
    Window root_ = 0;
    int damageEventBase_ = 0;
    unsigned long netWmPid_ = 0;
};

}  // namespace bench
