#include "launch.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <X11/extensions/Xdamage.h>

namespace bench {

namespace {

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const bool quiet = std::getenv("BENCH_CHILD_OUTPUT") == nullptr;
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (quiet) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
        }
        for (const std::string& setting : env) putenv(const_cast<char*>(setting.c_str()));
        execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

// Fails the start with the child ended, so no run leaves a window behind.
[[noreturn]] void Fail(pid_t pid, const std::string& why) {
    TerminateAndReap(pid);
    throw std::runtime_error(why);
}

}  // namespace

Started StartToFirstFrame(XSession& x, const std::vector<std::string>& argv,
                          const FirstFrameRule& rule, std::chrono::milliseconds timeout,
                          const std::vector<std::string>& env) {
    Display* dpy = x.display();
    // The child must not inherit the connection the benchmark watches through.
    fcntl(ConnectionNumber(dpy), F_SETFD, FD_CLOEXEC);
    x.DiscardEvents();

    Started started;
    const Clock::time_point forked = Clock::now();
    started.pid = Spawn(argv, env);
    const Clock::time_point deadline = forked + timeout;

    // BENCH_TRACE=1 shows every frame of the program's window on the way.
    const bool trace = std::getenv("BENCH_TRACE") != nullptr;
    XEvent event;
    for (;;) {
        int status = 0;
        if (waitpid(started.pid, &status, WNOHANG) == started.pid)
            throw std::runtime_error(argv[0] + " ended before showing its window");
        if (Clock::now() >= deadline)
            Fail(started.pid, argv[0] + " showed no frame with more than " +
                                  std::to_string(rule.minColours) + " colours in time");
        // Short waits, so a child that dies before it has a window is noticed.
        if (!x.NextEvent(event, std::min(deadline, Clock::now() + std::chrono::milliseconds(50))))
            continue;
        if (event.type == CreateNotify && event.xcreatewindow.parent == x.root() &&
            !event.xcreatewindow.override_redirect) {
            // Every new top-level window is watched from its creation on, so
            // not one frame of the program's window can be missed; those of
            // the window manager are told apart below by their owner.
            XDamageCreate(dpy, event.xcreatewindow.window, XDamageReportRawRectangles);
            continue;
        }
        if (!x.IsDamage(event)) continue;
        const Clock::time_point arrived = Clock::now();
        const auto& d = reinterpret_cast<XDamageNotifyEvent&>(event);
        const Window w = d.drawable;
        if (x.WindowPid(w) != started.pid) continue;
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(dpy, w, &attributes) || attributes.map_state != IsViewable)
            continue;
        const Pixels frame = x.Grab(w, 0, 0, attributes.width, attributes.height);
        if (frame.rgb.empty()) continue;
        const int colours = DistinctColours(frame);
        if (trace)
            std::fprintf(stderr,
                         "  trace: %.2f ms damage %dx%d+%d+%d, window %dx%d shows %d colours\n",
                         MsBetween(forked, arrived), d.area.width, d.area.height, d.area.x,
                         d.area.y, attributes.width, attributes.height, colours);
        if (colours <= rule.minColours) continue;
        started.window = w;
        started.firstFrameMs = MsBetween(forked, arrived);
        started.colours = colours;
        started.width = attributes.width;
        started.height = attributes.height;
        return started;
    }
}

long TerminateAndReap(pid_t pid) {
    if (pid <= 0) return 0;
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    const auto giveUp = Clock::now() + std::chrono::seconds(2);
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) return usage.ru_maxrss;
        if (done < 0) return 0;
        if (Clock::now() > giveUp) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            return usage.ru_maxrss;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

Usage ReadUsage(pid_t pid) {
    Usage usage;
    const std::string base = "/proc/" + std::to_string(pid);
    {
        std::ifstream stat(base + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        // The command name may hold blanks and brackets; fields count from
        // the last ')'. utime and stime are fields 14 and 15, threads 20.
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        for (int n = 3; fields >> field; ++n) {
            if (n == 14 || n == 15) usage.cpuTicks += std::stol(field);
            if (n == 20) usage.threads = std::stoi(field);
        }
    }
    // /proc/PID/status counts the main thread only; the toolkit has threads
    // of its own, so every task is read.
    if (DIR* tasks = opendir((base + "/task").c_str())) {
        while (dirent* task = readdir(tasks)) {
            if (task->d_name[0] == '.') continue;
            std::ifstream status(base + "/task/" + task->d_name + "/status");
            std::string line;
            while (std::getline(status, line)) {
                std::istringstream words(line);
                std::string key;
                long value = 0;
                words >> key >> value;
                if (key == "voluntary_ctxt_switches:") usage.voluntarySwitches += value;
                if (key == "nonvoluntary_ctxt_switches:") usage.involuntarySwitches += value;
            }
            std::ifstream schedstat(base + "/task/" + task->d_name + "/schedstat");
            double onCpuNs = 0, waitingNs = 0;
            if (schedstat >> onCpuNs >> waitingNs) {
                usage.onCpuMs += onCpuNs / 1e6;
                usage.waitingMs += waitingNs / 1e6;
            }
        }
        closedir(tasks);
    }
    // Each library the program has loaded, by its file: what the start-up
    // waited for the loader to find, map and relocate.
    {
        std::ifstream maps(base + "/maps");
        std::set<std::string> libraries;
        for (std::string line; std::getline(maps, line);) {
            const auto path = line.find('/');
            if (path == std::string::npos || line.find(".so", path) == std::string::npos) continue;
            libraries.insert(line.substr(path));
        }
        usage.libraries = static_cast<int>(libraries.size());
        for (const std::string& library : libraries)
            if (library.find("/imageformats/") != std::string::npos) usage.imagePlugins = true;
    }
    return usage;
}

}  // namespace bench
