// Starting a window program under the benchmark's eye and ending it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "x_session.h"

namespace bench {

// When the first frame counts as "the real content": more than
// `minColours` distinct colours in the whole top-level window.
struct FirstFrameRule {
    int minColours = 1;
};

struct Started {
    pid_t pid = 0;
    Window window = 0;          // the program's top-level window
    double firstFrameMs = 0;    // from just before fork() to the damage event
    int colours = 0;            // distinct colours in that frame
    int width = 0, height = 0;  // of the window
};

// Forks and execs `argv` (the child's output goes to /dev/null unless
// BENCH_CHILD_OUTPUT is set), with `env` ("NAME=value") added to the
// child's environment, and waits until its top-level window (found
// by _NET_WM_PID among the root's new children) shows a frame that passes
// `rule`. The window's DAMAGE object (raw rectangles) stays, so later
// repaints keep arriving as DamageNotify events. BENCH_TRACE set: every
// frame on the way is shown on stderr. Throws std::runtime_error, with the child killed and reaped,
// when the child dies or no such frame comes within `timeout`.
Started StartToFirstFrame(XSession& x, const std::vector<std::string>& argv,
                          const FirstFrameRule& rule, std::chrono::milliseconds timeout,
                          const std::vector<std::string>& env = {});

// SIGTERM (SIGKILL after two seconds), then reaps the child; returns its
// peak resident set size in KiB (ru_maxrss of wait4).
long TerminateAndReap(pid_t pid);

// CPU time and context switches of a live process, all threads summed.
struct Usage {
    long cpuTicks = 0;  // utime + stime, in clock ticks
    long voluntarySwitches = 0;
    long involuntarySwitches = 0;
    int threads = 0;
    double onCpuMs = 0;         // from schedstat: time run on a CPU ...
    double waitingMs = 0;       // ... and time spent runnable, waiting for one
    int libraries = 0;          // shared libraries and plugins mapped
    bool imagePlugins = false;  // an image format plugin among them
};
Usage ReadUsage(pid_t pid);

}  // namespace bench
