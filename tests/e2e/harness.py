"""A private X desktop for driving the real game as a player would.

Desktop starts a session bus of its own, its own Xvfb on a free display and
an openbox window manager on it, and stops them by process id when it is
closed, whatever happened in between. Input goes in only through xdotool
(real pointer and key events); what comes back is what a player sees: the
managed windows with their titles and geometry, and screenshots of the whole
screen.
"""

import argparse
import contextlib
import ctypes
import ctypes.util
import glob
import math
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# Everything that waits scales by this factor, so a run under valgrind can
# give the program the time it needs without making the normal run slow.
SLOWDOWN = float(os.environ.get("QUORVEL_E2E_SLOWDOWN", "1"))

_PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


def _die_with_parent():
    # If the harness itself is killed (ctest timeout), the X server, the
    # window manager and the game go with it instead of lingering.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


class StepFailed(AssertionError):
    pass


def _read_line(fd, what, timeout, log):
    """The first line a starting program writes to `fd`, waiting at most
    `timeout` seconds; `log()` says why when none comes."""
    line = b""
    deadline = time.monotonic() + timeout * SLOWDOWN
    while not line.endswith(b"\n"):
        ready, _, _ = select.select([fd], [], [], max(0.0, deadline - time.monotonic()))
        chunk = os.read(fd, 256) if ready else b""
        if not chunk:
            raise StepFailed(f"{what} did not start: {log()}")
        line += chunk
    return line.decode().strip()


class _Xlib:
    """Just enough of libX11 for the harness to map a window of its own."""

    def __init__(self):
        lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        display, window = ctypes.c_void_p, ctypes.c_ulong
        signatures = {
            "XOpenDisplay": (display, [ctypes.c_char_p]),
            "XDefaultRootWindow": (window, [display]),
            "XCreateSimpleWindow": (window, [display, window, ctypes.c_int, ctypes.c_int,
                                             ctypes.c_uint, ctypes.c_uint, ctypes.c_uint,
                                             ctypes.c_ulong, ctypes.c_ulong]),
            "XStoreName": (ctypes.c_int, [display, window, ctypes.c_char_p]),
            "XMapWindow": (ctypes.c_int, [display, window]),
            "XDestroyWindow": (ctypes.c_int, [display, window]),
            "XSync": (ctypes.c_int, [display, ctypes.c_int]),
            "XCloseDisplay": (ctypes.c_int, [display]),
        }
        for name, (restype, argtypes) in signatures.items():
            function = getattr(lib, name)
            function.restype, function.argtypes = restype, argtypes
            setattr(self, name, function)


def wait_for(what, probe, timeout=5.0, interval=0.02):
    """Polls probe() until it returns something true and returns that."""
    deadline = time.monotonic() + timeout * SLOWDOWN
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise StepFailed(f"gave up after {timeout * SLOWDOWN:.1f} s waiting for {what}")
        time.sleep(interval)


class Screenshot:
    """The whole screen as 8-bit RGB, read from a binary PPM. On a scaled
    desktop pixel() and region() read device-independent pixels, each the
    mean of the device pixels it covers (scale x scale of them at a whole
    scale); device_pixel() reads the screen's own."""

    def __init__(self, ppm, scale=1):
        magic, width, height, maxval, rest = ppm.split(maxsplit=4)
        if magic != b"P6" or maxval != b"255":
            raise ValueError("unexpected screenshot format")
        self.width, self.height = int(width), int(height)
        self.data = rest[: self.width * self.height * 3]
        self.ppm = ppm
        self.scale = scale

    def device_pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i : i + 3])

    def pixel(self, x, y):
        if self.scale == 1:
            return self.device_pixel(x, y)
        if self.scale == int(self.scale):
            s = int(self.scale)
            x0, y0 = round(x * s), round(y * s)
            block = [self.device_pixel(x0 + i, y0 + j) for j in range(s) for i in range(s)]
            return tuple((sum(p[c] for p in block) + len(block) // 2) // len(block) for c in range(3))
        # At a fractional scale a pixel covers parts of the screen's pixels:
        # each counts by the part it covers.
        s = self.scale
        left, right, top, bottom = x * s, (x + 1) * s, y * s, (y + 1) * s
        acc, total = [0.0, 0.0, 0.0], 0.0
        for sy in range(int(top), math.ceil(bottom)):
            wy = min(sy + 1, bottom) - max(sy, top)
            for sx in range(int(left), math.ceil(right)):
                w = wy * (min(sx + 1, right) - max(sx, left))
                p = self.device_pixel(sx, sy)
                for c in range(3):
                    acc[c] += w * p[c]
                total += w
        return tuple(round(a / total) for a in acc)

    def region(self, x, y, w, h):
        """Rows of pixels of the rectangle, top row first."""
        return [[self.pixel(x + i, y + j) for i in range(w)] for j in range(h)]

    def save_png(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        subprocess.run(["convert", "ppm:-", "png:" + path], input=self.ppm, check=True)


class Window:
    """One managed top-level window: its X id, title and client rectangle."""

    def __init__(self, wid, title, x, y, width, height):
        self.wid, self.title = wid, title
        self.x, self.y, self.width, self.height = x, y, width, height

    def __repr__(self):
        return f"Window({self.wid:#x}, {self.title!r}, {self.width}x{self.height}+{self.x}+{self.y})"


class Desktop:
    """An Xvfb display with openbox, for the length of a `with` block."""

    kind = "x11"
    # Whether a window that the game asks to activate comes in front, as
    # well as taking the focus.
    raises_activated = True
    # Bits a pixel of the X server's screen.
    depth = 24

    def __init__(self, artifacts_dir, test_name, scale=1):
        self.artifacts_dir = artifacts_dir
        self.test_name = test_name
        # The desktop's scale (QT_SCALE_FACTOR): positions and sizes given
        # and read here are device-independent pixels, the screen's are
        # that many times finer.
        self.scale = scale
        self.scratch = tempfile.mkdtemp(prefix=f"quorvel-{test_name}-")
        runtime = os.path.join(self.scratch, "runtime")
        os.mkdir(runtime, 0o700)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.scratch,
            "XDG_RUNTIME_DIR": runtime,
            "LANG": "C.UTF-8",
            "QT_QPA_PLATFORM": "xcb",
        }
        if scale != 1:
            self.env["QT_SCALE_FACTOR"] = f"{scale:g}"
        self._procs = []  # started by us, stopped in reverse order
        self.wm_probes = 0

    # -- lifetime ---------------------------------------------------------

    def __enter__(self):
        try:
            self._start_session_bus()
            self._start_x()
            self._start_window_manager()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def spawn(self, argv, log_name, cwd=None, extra_env=None):
        """Starts a program on this display; its output goes to a log file."""
        env = dict(self.env, **(extra_env or {}))
        log = open(os.path.join(self.scratch, log_name), "wb")
        proc = subprocess.Popen(self.as_user(argv), env=env, cwd=cwd or self.scratch, stdin=subprocess.DEVNULL,
                                stdout=log, stderr=subprocess.STDOUT,
                                preexec_fn=_die_with_parent, start_new_session=True)
        log.close()
        self._procs.append(proc)
        return proc

    def as_user(self, argv):
        """argv as the desktop's user runs it: here whoever runs the tests."""
        return list(argv)

    def reachable(self, program):
        """`program` where the desktop's user can run it and read the help
        beside it: here, where it is."""
        return program

    def started_pids(self):
        return {p.pid for p in self._procs}

    def log(self, log_name):
        with open(os.path.join(self.scratch, log_name), "rb") as f:
            return f.read().decode("utf-8", "replace")

    def close(self):
        for proc in reversed(self._procs):
            stop_process(proc)
        self._procs.clear()
        shutil.rmtree(self.scratch, ignore_errors=True)

    def _start_session_bus(self):
        # A desktop session has a bus of its own. Without one the toolkit's
        # D-Bus library starts one tied to the display wherever dbus-x11 is
        # installed, and that bus outlives the game. This bus lives while the
        # keeper's standard input stays open: closing it, or the harness
        # dying, ends the keeper, and dbus-run-session then stops the bus.
        # It starts before the X server, so nothing on it runs with our
        # DISPLAY and passes for a process that the game left behind.
        log = open(os.path.join(self.scratch, "bus.log"), "wb")
        proc = subprocess.Popen(
            self.as_user(["dbus-run-session", "--", "sh", "-c",
                          'echo "$DBUS_SESSION_BUS_ADDRESS"; exec cat >/dev/null']),
            env=self.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=log,
            preexec_fn=_die_with_parent, start_new_session=True)
        log.close()
        self._procs.append(proc)
        address = _read_line(proc.stdout.fileno(), "the session bus", 10, lambda: self.log("bus.log"))
        proc.stdout.close()
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def _start_x(self):
        # The server picks a free display itself (-displayfd) and writes its
        # number once it accepts connections: no guessing, no race with the
        # other tests that start servers at the same moment.
        read_end, write_end = os.pipe()
        try:
            proc = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                 f"{round(1024 * self.scale)}x{round(768 * self.scale)}x{self.depth}",
                 "-nolisten", "tcp", "-noreset"],
                env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=open(os.path.join(self.scratch, "xvfb.log"), "wb"),
                pass_fds=(write_end,), preexec_fn=_die_with_parent, start_new_session=True)
            self._procs.append(proc)
            self.x_started = start_ticks(proc.pid)
            os.close(write_end)
            write_end = None
            number = _read_line(read_end, "Xvfb", 10, lambda: self.log("xvfb.log"))
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        self.display = ":" + number
        self.env["DISPLAY"] = self.display
        wait_for("the X server to answer",
                 lambda: self.query(["xdpyinfo"]) is not None, timeout=10)

    def _start_window_manager(self):
        self.spawn(["openbox", "--sm-disable"], "openbox.log")
        wait_for("openbox to claim the screen",
                 lambda: "window id" in (self.query(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]) or ""),
                 timeout=10)
        self._wait_until_windows_are_managed()

    def _wait_until_windows_are_managed(self):
        # openbox claims the screen before it has finished starting: where it
        # must first rescan a font folder whose cache is stale, that takes it
        # fifty milliseconds instead of seven, and a window mapped in that gap
        # is never managed nor shown. So a small window of our own is mapped,
        # and mapped anew while it stays unmanaged, until one appears in the
        # window list; it is gone from the list again before the game starts.
        xlib = _Xlib()
        dpy = xlib.XOpenDisplay(self.display.encode())
        if not dpy:
            raise StepFailed(f"cannot open {self.display} to probe the window manager")
        try:
            deadline = time.monotonic() + 10 * SLOWDOWN
            while True:
                self.wm_probes += 1
                probe = xlib.XCreateSimpleWindow(dpy, xlib.XDefaultRootWindow(dpy), 0, 0, 16, 16, 0, 0, 0)
                xlib.XStoreName(dpy, probe, b"window manager probe")
                xlib.XMapWindow(dpy, probe)
                xlib.XSync(dpy, 0)
                try:
                    wait_for("the probe window to be managed",
                             lambda: probe in self.client_ids() and self.window(probe), timeout=0.25)
                    managed = True
                except StepFailed:
                    managed = False
                xlib.XDestroyWindow(dpy, probe)
                xlib.XSync(dpy, 0)
                if managed:
                    break
                if time.monotonic() > deadline:
                    raise StepFailed(f"openbox managed none of {self.wm_probes} probe windows: "
                                     + self.log("openbox.log"))
            wait_for("the probe window to leave the window list", lambda: probe not in self.client_ids())
        finally:
            xlib.XCloseDisplay(dpy)
        if self.wm_probes > 1:
            print(f"openbox managed probe window {self.wm_probes}, not the ones before", flush=True)

    # -- reading the screen ----------------------------------------------

    def x_env(self):
        """The environment of an X client on the display the tests drive."""
        return self.env

    def query(self, argv):
        """Runs an X client and returns its output, or None if it failed."""
        done = subprocess.run(argv, env=self.x_env(), stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=20 * SLOWDOWN)
        if done.returncode != 0:
            return None
        return done.stdout.decode("utf-8", "replace")

    def client_ids(self):
        """Ids of the windows the window manager manages, in mapping order."""
        out = self.query(["xprop", "-root", "-notype", "_NET_CLIENT_LIST"]) or ""
        if "#" not in out:
            return []
        return [int(token.strip(), 16) for token in out.split("#", 1)[1].split(",") if token.strip()]

    def windows(self):
        """The top-level windows the window manager shows, in mapping order."""
        return [w for w in map(self.window, self.client_ids()) if w is not None]

    def top_level_report(self):
        """Every child of the root window, managed or not, one line each: what
        a wait for a window can tell about the windows it did not find."""
        managed = set(self.client_ids())
        out = self.query(["xwininfo", "-root", "-children"]) or ""
        lines = []
        for line in out.splitlines():
            words = line.split()
            if not words or not words[0].startswith("0x"):
                continue
            wid = int(words[0], 16)
            info = self.query(["xwininfo", "-id", str(wid)]) or ""
            state = next((l.split(":", 1)[1].strip() for l in info.splitlines() if "Map State:" in l), "gone")
            lines.append(f"  {line.strip()}  {state}{'  managed' if wid in managed else ''}")
        return "\n".join(lines) or "  none"

    def screen_report(self):
        """A line on what the screen shows, for a failure message."""
        try:
            shot = self.screenshot()
        except Exception as err:
            return f"no screenshot: {err}"
        # In the screen's pixels: pixel() counts in the desktop's.
        colours = {shot.device_pixel(x, y) for x in range(0, shot.width, 16) for y in range(0, shot.height, 16)}
        if len(colours) == 1:
            return f"the screen is one colour, {colours.pop()}: nothing is drawn"
        return f"{len(colours)} colours in a sample of the screen"

    def window(self, wid):
        """The window's title and client rectangle, or None once it is gone."""
        title = self.query(["xdotool", "getwindowname", str(wid)])
        info = self.query(["xwininfo", "-id", str(wid)])
        if title is None or info is None or "IsViewable" not in info:
            return None
        fields = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            fields[key] = value.strip()
        x, y, width, height = (self.logical(int(fields[k])) for k in (
            "Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))
        return Window(wid, title.rstrip("\n"), x, y, width, height)

    def logical(self, device):
        return device if self.scale == 1 else device / self.scale

    def device(self, x, y):
        """A point in device-independent pixels as whole screen pixels."""
        return round(x * self.scale), round(y * self.scale)

    def windows_titled(self, title):
        return [w for w in self.windows() if w.title == title]

    def wait_window(self, title, timeout=10.0, program=None):
        """The managed window titled `title`; when none comes, the failure
        says what the window list and the screen showed, and whether
        `program` (the process expected to open it) is still running."""
        try:
            return wait_for(f"a window titled {title!r}",
                            lambda: (self.windows_titled(title) or [None])[0], timeout)
        except StepFailed as err:
            status = program.poll() if program is not None else None
            running = "" if program is None else (
                "\nthe program is still running" if status is None else f"\nthe program ended with status {status}")
            raise StepFailed(f"{err}\nmanaged windows: {self.windows()}\n"
                             f"windows on the root:\n{self.top_level_report()}\n"
                             f"{self.screen_report()}{running}") from None

    def focused(self, window):
        """Whether `window` has the keyboard focus."""
        return (self.query(["xdotool", "getactivewindow"]) or "").strip() == str(window.wid)

    def wait_gone(self, window, timeout=5.0):
        wait_for(f"the window {window.title!r} to close", lambda: self.window(window.wid) is None, timeout)

    def frame_extents(self, window):
        """left, right, top, bottom: the window manager's frame around the client."""
        out = self.query(["xprop", "-id", str(window.wid), "-notype", "_NET_FRAME_EXTENTS"]) or ""
        if "=" not in out:
            return (0, 0, 0, 0)
        return tuple(int(v) for v in out.split("=", 1)[1].split(","))

    def title_bar(self, window, client_size=None):
        """The strip above the client area that the window manager's frame
        gives the title, as (x, y, width, height); `client_size` is the
        client area's size where a desktop cannot tell it."""
        left, right, top, _ = (self.logical(v) for v in self.frame_extents(window))
        return (window.x - left, window.y - top, window.width + left + right, top)

    def app_ids(self, window):
        """What the window says it is to the desktop: here its class
        (WM_CLASS, instance and class) and, where the toolkit sets it, its
        application id."""
        out = self.query(["xprop", "-id", str(window.wid), "-notype", "WM_CLASS", "_GTK_APPLICATION_ID"]) or ""
        ids = {}
        for line in out.splitlines():
            name, _, value = line.partition(" = ")
            if value:
                ids[name.strip()] = tuple(part.strip().strip('"') for part in value.split(","))
        return ids

    def expected_app_ids(self):
        """The names the game's windows must give: the class that the
        desktop entry's StartupWMClass names, and the entry's own name
        where the toolkit sets an application id (Qt 6.8 on)."""
        want = {"WM_CLASS": ("quorvel", "Quorvel")}
        if qt_version() >= (6, 8):
            want["_GTK_APPLICATION_ID"] = (DESKTOP_ENTRY,)
        return want

    def screenshot(self):
        done = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.x_env(),
                              capture_output=True, timeout=20 * SLOWDOWN)
        if done.returncode != 0:
            raise StepFailed("import failed: " + done.stderr.decode("utf-8", "replace"))
        return Screenshot(done.stdout, self.scale)

    # -- input --------------------------------------------------------------

    def xdotool(self, *args):
        subprocess.run(["xdotool", *[str(a) for a in args]], env=self.x_env(), check=True,
                       capture_output=True, timeout=20 * SLOWDOWN)

    def click(self, x, y):
        self.xdotool("mousemove", *self.device(x, y), "click", "--delay", "30", "1")

    def key(self, *keys):
        """Presses each key (xdotool syntax, such as alt+o) in turn."""
        self.xdotool("key", "--delay", "30", *keys)

    def drag(self, x0, y0, x1, y1, steps=8):
        """Holds the left button at (x0, y0), moves to (x1, y1) and lets go."""
        (x0, y0), (x1, y1) = self.device(x0, y0), self.device(x1, y1)
        args = ["mousemove", x0, y0, "mousedown", "1"]
        for i in range(1, steps + 1):
            args += ["mousemove", x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps,
                     "sleep", "0.02"]
        args += ["mouseup", "1"]
        self.xdotool(*args)

    # -- failing steps -----------------------------------------------------

    @contextlib.contextmanager
    def step(self, name):
        """A named step: when it fails, the screen is kept as
        <artifacts>/<test>-<step>.png before the failure goes on."""
        try:
            yield
        except BaseException as err:
            if getattr(err, "screen_kept", False):
                raise
            path = os.path.join(self.artifacts_dir, f"{self.test_name}-{name}.png")
            try:
                self.screenshot().save_png(path)
                print(f"screenshot of the failing step: {path}", flush=True)
            except Exception as shot_err:  # the display itself may be what failed
                print(f"no screenshot of the failing step: {shot_err}", flush=True)
            with contextlib.suppress(AttributeError):
                err.screen_kept = True
            raise
        if os.environ.get("QUORVEL_E2E_KEEP_SCREENS"):
            self.screenshot().save_png(
                os.path.join(self.artifacts_dir, "all", f"{self.test_name}-{name}.png"))


def stop_process(proc, grace=3.0):
    """Ends a process we started, by its id: one that reads from us is first
    let go by closing its input, then TERM, then KILL if it lingers."""
    if proc.stdin is not None:
        proc.stdin.close()
        with contextlib.suppress(subprocess.TimeoutExpired):
            proc.wait(grace * SLOWDOWN)
    if proc.poll() is not None:
        return
    with contextlib.suppress(ProcessLookupError):
        proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(grace * SLOWDOWN)
    except subprocess.TimeoutExpired:
        with contextlib.suppress(ProcessLookupError):
            proc.kill()
        proc.wait()


class Leftover(int):
    """A process id that shows its command line in a failure message."""

    def __repr__(self):
        try:
            with open(f"/proc/{int(self)}/cmdline", "rb") as f:
                command = f.read().replace(b"\0", b" ").decode("utf-8", "replace").strip()
        except OSError:
            command = "gone"
        return f"{int(self)} ({command})"


def descendants(pids):
    """`pids` and every live process descended from them."""
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    parents[int(entry)] = int(f.read().rsplit(")", 1)[1].split()[1])
            except OSError:
                continue
    found, todo = set(pids), list(pids)
    while todo:
        parent = todo.pop()
        children = [pid for pid, ppid in parents.items() if ppid == parent and pid not in found]
        found.update(children)
        todo += children
    return found


def start_ticks(pid):
    """When a process started, in clock ticks since boot."""
    with open(f"/proc/{pid}/stat") as f:
        return int(f.read().rsplit(")", 1)[1].split()[19])


def leftover_processes(sid, display, ours, since):
    """Ids of live processes that the game left: those in its session `sid`
    (it was started as a session of its own), and any other that runs on our
    `display` but is not one of `ours` (a helper that detached itself). Only
    those started at `since` (the X server's start) or later count: a
    process of an earlier server that had the same display number is none
    of the game's."""
    pids = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) in ours:
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            with open(f"/proc/{entry}/environ", "rb") as f:
                environ = f.read().split(b"\0")
        except OSError:
            continue
        # fields after the name: state ppid pgrp session ... starttime (20th)
        if fields[0] == "Z" or int(fields[19]) < since:
            continue
        if int(fields[3]) == sid or b"DISPLAY=" + display.encode() in environ:
            pids.append(Leftover(entry))
    return pids


# -- the game as a player sees it -------------------------------------------

TWIPS_PER_PIXEL = 15


def px(twips):
    """Twips to pixels; every position in the game's window is in twips."""
    return twips / TWIPS_PER_PIXEL


# Cell grids: left edges (= top edges) and extents of columns 0.., in twips,
# from the top-left corner of the board area (the client area under the menu
# bar). Width 11 is Image1 (English, French), width 8 is Image2 (Spanish).
GRIDS = {
    11: ([120, 360, 600, 1080, 1560, 2040, 2520, 3000, 3480, 4080, 4320],
         [135, 135, 480, 480, 480, 480, 480, 480, 480, 135, 135]),
    8: ([840, 1080, 1320, 1800, 2280, 2760, 3360, 3600],
        [135, 135, 480, 480, 480, 480, 135, 135]),
}

RING_BOX = (120, 360, 4335, 3855)        # Shape1: left, top, width, height
RING_RGB = (64, 0, 0)
COUNT_LABEL = (0, 0, 1575, 375)          # Label2
EXIT_BUTTON = (3120, 4440, 1215, 375)    # Command1
INITIALIZE_BUTTON = (1680, 4440, 1215, 375)  # Command2
VICTORY_OK = (2040, 1080, 1215, 375)     # Form4.Command1
ABOUT_OK = (1200, 1440, 975, 375)        # Form3.Command1

MAIN_TITLE = "Quorvel  Ver 1.0"
ABOUT_TITLE = "About Quorvel"
VICTORY_TITLE = "やったね！！"
MESSAGE_TITLE = "Quorvel"
HELP_TITLE = "Quorvel ヘルプ"

# The boards as set up, in the 32-pixel cells (columns and rows 2..8 of
# Image1, 2..5 of Image2): O marble, . hole, + plain wood, - no picture.
ENGLISH_START = """
    --OOO--
    -+OOO+-
    OOOOOOO
    OOO.OOO
    OOOOOOO
    -+OOO+-
    --OOO--
"""
# The English start with the marble at (5, 7) picked up: the game answers
# a click again once a dialog over it has closed.
PICKED_UP_BELOW = """
    --OOO--
    -+OOO+-
    OOOOOOO
    OOO.OOO
    OOOOOOO
    -+O*O+-
    --OOO--
"""
FRENCH_START = """
    --OOO--
    -OOOOO-
    OOOOOOO
    OOO.OOO
    OOOOOOO
    -OOOOO-
    --OOO--
"""
# The English board with (5, 3), the marble that can jump into the centre,
# picked up.
ENGLISH_PICKED_UP = """
    --OOO--
    -+O*O+-
    OOOOOOO
    OOO.OOO
    OOOOOOO
    -+OOO+-
    --OOO--
"""
SPANISH_START = """
    OOOO
    OOOO
    OOOO
    OOOO
"""

# Symbols of the board diagrams the tests expect, and the picture each names.
SYMBOLS = {"O": "ball", "*": "ball2", ".": "ball3", "+": "ball4", "-": None, "~": "wood"}
# Where the plain tile matches the background pixel for pixel, the screen
# cannot tell them apart; "~" then stands for either.
WOOD = "~"


def tidy(diagram):
    return "\n".join(line.strip() for line in diagram.strip().splitlines())


def diagrams_agree(want, seen):
    return len(want) == len(seen) and all(
        w == s or (s == WOOD and w in "+-") for w, s in zip(want, seen))


class Position:
    """What the board should show, kept as a diagram while jumps are played
    on it: a jump empties its start and the cell jumped over and fills the
    landing hole; the Spanish opening click empties one cell."""

    def __init__(self, diagram, width):
        self.width = width
        self.rows = [list(line.strip()) for line in diagram.strip().splitlines()]

    def _cell(self, k):
        return k // self.width - 2, k % self.width - 2  # the diagrams start at column and row 2

    def take_off(self, k):
        row, col = self._cell(k)
        self.rows[row][col] = "."

    def jump(self, k_from, k_to):
        self.take_off(k_from)
        self.take_off((k_from + k_to) // 2)
        row, col = self._cell(k_to)
        self.rows[row][col] = "O"

    def diagram(self):
        return "\n".join("".join(row) for row in self.rows)


def centre(rect):
    left, top, width, height = rect
    return px(left + width / 2), px(top + height / 2)


def read_bmp(path):
    """An uncompressed 8-bit (palette) or 24-bit BMP as rows of RGB, top first."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"BM":
        raise ValueError(f"{path}: not a BMP")
    offset = int.from_bytes(data[10:14], "little")
    header = int.from_bytes(data[14:18], "little")
    width = int.from_bytes(data[18:22], "little", signed=True)
    height = int.from_bytes(data[22:26], "little", signed=True)
    bits = int.from_bytes(data[28:30], "little")
    if int.from_bytes(data[30:34], "little") != 0 or bits not in (8, 24):
        raise ValueError(f"{path}: compressed or {bits}-bit BMP")
    colours = int.from_bytes(data[46:50], "little") or 256
    palette = [tuple(data[14 + header + 4 * i + 2 - c] for c in range(3)) for i in range(colours)]
    stride = (width * bits // 8 + 3) // 4 * 4
    rows = []
    for r in range(abs(height)):
        start = offset + stride * (abs(height) - 1 - r if height > 0 else r)
        line = data[start : start + stride]
        if bits == 8:
            rows.append([palette[b] for b in line[:width]])
        else:
            rows.append([(line[3 * i + 2], line[3 * i + 1], line[3 * i]) for i in range(width)])
    return rows


def difference(a, b, keep=None):
    """Mean absolute difference per channel between two equal-sized pictures,
    over the pixels (x, y) for which keep(x, y) holds (all when None)."""
    total = count = 0
    for y, (row_a, row_b) in enumerate(zip(a, b)):
        for x, (pa, pb) in enumerate(zip(row_a, row_b)):
            if (x + y) % 2 == 0 and (keep is None or keep(x, y)):  # half the pixels are plenty
                total += abs(pa[0] - pb[0]) + abs(pa[1] - pb[1]) + abs(pa[2] - pb[2])
                count += 3
    return total / max(count, 1)


def crop(rows, x, y, w, h):
    return [row[x : x + w] for row in rows[y : y + h]]


class GameWindow:
    """The running game: its process, its main window and its board."""

    def __init__(self, desktop, program, pictures_dir, wrapper=(), cwd=None):
        self.desktop = desktop
        self.tiles = {name: read_bmp(os.path.join(pictures_dir, name + ".bmp"))
                      for name in ("ball", "ball2", "ball3", "ball4")}
        self.background = read_bmp(os.path.join(pictures_dir, "background.bmp"))
        self.proc = desktop.spawn([*wrapper, desktop.reachable(program)], "game.log", cwd=cwd)
        self.window = desktop.wait_window(MAIN_TITLE, timeout=15, program=self.proc)
        self.board_top = self._find_board_top()

    # -- where things are on the screen

    def _find_board_top(self):
        """Height of the menu bar: where the background picture starts in the
        client area. A strip right of the count label is matched against the
        picture's top rows (the ring passes lower down)."""
        strip = crop(self.background, 110, 0, 190, 8)

        def probe():
            shot = self.desktop.screenshot()
            best = min(range(0, 80), key=lambda dy: difference(
                shot.region(self.window.x + 110, self.window.y + dy, 190, 8), strip))
            score = difference(shot.region(self.window.x + 110, self.window.y + best, 190, 8), strip)
            return (best,) if score < 2 else None

        return wait_for("the background picture under the menu bar", probe)[0]

    def screen_point(self, x, y):
        """Board-area pixels (floats allowed) to whole screen pixels."""
        return self.window.x + int(x), self.window.y + self.board_top + int(y)

    def cell_rect(self, col, row, width):
        left, extent = GRIDS[width]
        return (left[col], left[row], extent[col], extent[row])

    def click_cell(self, col, row, width):
        self.desktop.click(*self.screen_point(*centre(self.cell_rect(col, row, width))))

    def click_button(self, rect, window=None):
        """A click at the centre of a control given in twips; `window` is a
        dialog (its client area has no menu bar), else the main window."""
        x, y = centre(rect)
        if window is None:
            self.desktop.click(*self.screen_point(x, y))
        else:
            self.desktop.click(window.x + int(x), window.y + int(y))

    def click_past_dialog(self, title):
        """A click on the game's bare wood, left of the board, while the
        dialog titled `title` blocks the game: returns the dialog once it has
        the focus, in front where its own controls can be used. (It may
        come back as a new window.)"""
        self.desktop.click(*self.screen_point(20, 300))
        return wait_for(f"the window {title!r} to have the focus", lambda: next(
            (w for w in self.desktop.windows_titled(title) if self.desktop.focused(w)), None))

    def drag_by_title_bar(self, window, client_size, dx, dy):
        """Drags `window` by its title bar, at a player's pace, (dx, dy)
        away; returns it once it has come to rest there."""
        bar = self.desktop.title_bar(window, client_size)
        gx, gy = self.desktop.device(bar[0] + min(40, bar[2] // 3), bar[1] + bar[3] // 2)
        # In whole screen pixels from the grip on: the window moves by
        # exactly (dx, dy) at any scale.
        ddx, ddy = self.desktop.device(dx, dy)
        pause = f"{0.1 * SLOWDOWN:.2f}"
        # The compositor takes the move over only once the game has asked
        # it to, a round trip after the press.
        self.desktop.xdotool("mousemove", gx, gy, "sleep", pause, "mousedown", "1", "sleep", pause,
                             "mousemove", gx + ddx // 2, gy + ddy // 2, "sleep", pause,
                             "mousemove", gx + ddx, gy + ddy, "sleep", pause, "mouseup", "1")
        want = (window.x + dx, window.y + dy)
        try:
            return wait_for(f"{window.title!r} to be dragged to {want}", lambda: next(
                (w for w in [self.desktop.window(window.wid)] if w and (w.x, w.y) == want), None))
        except StepFailed as err:
            raise StepFailed(f"{err}: it is at {self.desktop.window(window.wid)}; windows:\n"
                             f"{self.desktop.top_level_report()}") from None

    def drag_towards_middle(self, window, client_size):
        """Drags `window` by its title bar towards the screen's middle,
        wherever the desktop put it; returns it where it came to rest."""
        return self.drag_by_title_bar(window, client_size, 60 if window.x < 400 else -60,
                                      40 if window.y < 300 else -40)

    def click_past_dialog_in_place(self, dialog):
        """click_past_dialog, and the dialog, in front with the focus, is
        where the player put it."""
        seen = self.click_past_dialog(dialog.title)
        assert (seen.x, seen.y) == (dialog.x, dialog.y), \
            f"{dialog.title!r} was at {(dialog.x, dialog.y)}, and is at {(seen.x, seen.y)} after a click on the game"
        return seen

    def expect_desktop_entry(self, window):
        """`window` names the game's desktop entry to the desktop."""
        ids = self.desktop.app_ids(window)
        want = self.desktop.expected_app_ids()
        assert all(ids.get(k) == v for k, v in want.items()), \
            f"{window.title!r} names itself {ids}, not {want}"

    def press_ok(self, rect, window, keys):
        """The dialog's Ok: clicked where the desktop brought the dialog in
        front, else (it has the focus, behind the game) pressed with `keys`."""
        if self.desktop.raises_activated:
            self.click_button(rect, window=window)
        else:
            self.desktop.key(*keys)

    def clicks_for_jumps(self, jumps, width):
        """xdotool arguments for a run of jumps, each two clicks."""
        args = []
        for k_from, k_to in jumps:
            for k in (k_from, k_to):
                x, y = self.desktop.device(*self.screen_point(*centre(self.cell_rect(k % width, k // width, width))))
                args += ["mousemove", x, y, "click", "--delay", "30", "1"]
        return args

    def play_jumps(self, jumps, width, position=None):
        """Plays the jumps one at a time, as a player does: each jump's two
        clicks, then a wait until its landing hole shows a marble. A burst
        of dozens of clicks, faster than any hand, once lost one on a loaded
        machine; one jump at a time, a lost click fails on the very jump.
        `position`, when given, follows the jumps."""
        for k_from, k_to in jumps:
            self.desktop.xdotool(*self.clicks_for_jumps([(k_from, k_to)], width))
            if position is not None:
                position.jump(k_from, k_to)
            wait_for(f"the jump from {k_from} to land on {k_to}", lambda: self.tile_at(
                self.desktop.screenshot(), k_to % width, k_to // width, width) == "ball")

    def answer_opening_message(self):
        """The Spanish board's opening message: a box titled "Quorvel",
        answered with Return."""
        box = self.desktop.wait_window(MESSAGE_TITLE)
        self.desktop.key("Return")
        self.desktop.wait_gone(box)

    def open_help(self):
        """Help from the Help menu's access keys: returns the new top-level
        window, which must be the viewer showing the help text, not the small
        box that reports a help file it cannot show."""
        before = {w.wid for w in self.desktop.windows()}
        self.desktop.key("alt+h", "h")
        viewer = wait_for("a new top-level window", lambda: next(
            (w for w in self.desktop.windows() if w.wid not in before), None))
        assert viewer.title == HELP_TITLE, f"the new window is titled {viewer.title!r}"
        assert viewer.width >= 400 and viewer.height >= 300, \
            f"a {viewer.width}x{viewer.height} window, not the help viewer"
        return viewer

    # -- what the board shows

    def tile_at(self, shot, col, row, width):
        """Which picture a 32-pixel cell shows: a tile's name, None for no
        picture (the background shows through), "wood" where those two look
        the same, or '?' with the scores."""
        left, top, _, _ = (int(px(v)) for v in self.cell_rect(col, row, width))
        seen = shot.region(*self.screen_point(left, top), 32, 32)
        candidates = dict(self.tiles)
        candidates[None] = crop(self.background, left, top, 32, 32)
        # The ring crosses the corner cells outside the layouts, which show the
        # background: leave its band (antialiased edges included) out.
        ring_x, ring_y, ring_r = self.ring_circle()

        def off_ring(x, y):
            return not (ring_r - 9 <= math.hypot(left + x + 0.5 - ring_x, top + y + 0.5 - ring_y) <= ring_r + 5)

        scores = {name: difference(seen, picture, off_ring) for name, picture in candidates.items()}
        best = min(scores, key=scores.get)
        if best in ("ball4", None) and abs(scores["ball4"] - scores[None]) < 0.2:
            return "wood"  # the plain tile and the background agree here
        if scores[best] > 6:
            return "?" + ",".join(f"{n}:{s:.0f}" for n, s in scores.items())
        return best

    def board_diagram(self, shot, width):
        """The 32-pixel cells as a diagram, rows of symbols (border cells left out)."""
        names = {v: k for k, v in SYMBOLS.items()}
        inner = [i for i, e in enumerate(GRIDS[width][1]) if e == 480]
        lines = []
        for row in inner:
            line = ""
            for col in inner:
                tile = self.tile_at(shot, col, row, width)
                line += names.get(tile, "?")
            lines.append(line)
        return "\n".join(lines)

    def shows(self, shot, diagram, width):
        """Whether the screenshot shows `diagram` (rows of O * . + - for the
        32-pixel cells only; see SYMBOLS)."""
        return diagrams_agree(tidy(diagram), self.board_diagram(shot, width))

    def expect_board(self, diagram, width, timeout=5.0):
        """Waits until the board shows `diagram` and returns the screenshot
        that showed it."""
        want = tidy(diagram)
        seen = {}

        def probe():
            shot = self.desktop.screenshot()
            seen["board"] = self.board_diagram(shot, width)
            return shot if diagrams_agree(want, seen["board"]) else None

        try:
            return wait_for("the board to show\n" + want, probe, timeout)
        except StepFailed as err:
            raise StepFailed(f"{err}\nbut it shows\n{seen.get('board')}") from None

    @staticmethod
    def ring_circle():
        """Centre and outer radius of the ring, in board-area pixels."""
        left, top, width, height = (px(v) for v in RING_BOX)
        return left + width / 2, top + height / 2, min(width, height) / 2

    def ring_ok(self, shot):
        """The dark red ring: found along each of 12 rays from its centre, at
        its radius, and not inside the board."""
        cx, cy, radius = self.ring_circle()
        missing = []
        for i in range(12):
            dx, dy = math.cos(math.pi * i / 6), math.sin(math.pi * i / 6)
            hits = [r for r in range(int(radius) - 9, int(radius) + 4)
                    if near(shot.pixel(*self.screen_point(cx + r * dx, cy + r * dy)), RING_RGB)]
            if not hits:
                missing.append(i * 30)
        return missing

    def count_label(self, shot):
        x, y = self.screen_point(0, 0)
        left, top, width, height = (int(px(v)) for v in COUNT_LABEL)
        return shot.region(x + left, y + top, width, height)

    # -- the end of the process

    def wait_exit(self, timeout=5.0):
        """Waits for the program to end; returns its exit status and the ids of
        any process it left running."""
        try:
            status = self.proc.wait(timeout * SLOWDOWN)
        except subprocess.TimeoutExpired:
            raise StepFailed(f"the program is still running {timeout * SLOWDOWN:.0f} s later") from None
        # The desktop's other programs and what they started (a screen reader
        # in a process namespace of its own runs as its starter's child).
        ours = {os.getpid()} | descendants(self.desktop.started_pids() - {self.proc.pid})
        return status, leftover_processes(self.proc.pid, self.desktop.display, ours, self.desktop.x_started)


def near(rgb, want, tolerance=12):
    return all(abs(a - b) <= tolerance for a, b in zip(rgb, want))


# -- running one test ---------------------------------------------------------

# The desktop entry's name, without ".desktop".
DESKTOP_ENTRY = "io.github.quorvel.Quorvel"


def qt_version():
    """The version of the Qt libraries installed here, as numbers."""
    found = glob.glob("/usr/lib/*/libQt6Core.so.6.*") + glob.glob("/usr/lib/libQt6Core.so.6.*")
    if not found:
        return (0,)
    return tuple(int(part) for part in found[0].rsplit(".so.", 1)[1].split(".") if part.isdigit())


SKIPPED = 77  # the exit status ctest takes for a skip


def skip(reason):
    """Ends a test that cannot run here, saying why (ctest shows it skipped)."""
    print(f"skipped: {reason}", flush=True)
    sys.exit(SKIPPED)


def main(scenario, more_options=None):
    """Entry point of a test script: scenario(desktop, args) runs on a fresh
    desktop. Arguments: --program, --pictures, --artifacts, --name, those
    that more_options(parser) adds, and words the scenario reads from
    args.extra."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--pictures", required=True)
    parser.add_argument("--artifacts", required=True)
    parser.add_argument("--name", required=True)
    parser.add_argument("--winning-clicks", help="program that prints a winning game's clicks")
    parser.add_argument("--wrapper", default="", help="command the program runs under, blank-separated")
    parser.add_argument("--scale", type=float, default=1, help="the desktop's QT_SCALE_FACTOR")
    parser.add_argument("--desktop", choices=("x11", "wayland", "weston", "kwin", "gnome-shell"),
                        default="x11", help="Xvfb with openbox, or sway, weston, KWin or GNOME Shell nested in an Xvfb")
    parser.add_argument("extra", nargs="*")
    if more_options:
        more_options(parser)
    args = parser.parse_args()
    args.program = os.path.abspath(args.program)
    # A TERM (ctest stopping the run) unwinds like a failure, so the X server
    # and the window manager are stopped by the `with` below.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    # Screens kept from an earlier failing run of this test would mislead.
    if os.path.isdir(args.artifacts):
        for old in os.listdir(args.artifacts):
            if old.startswith(args.name + "-") and old.endswith(".png"):
                os.remove(os.path.join(args.artifacts, old))
    desktop_class = Desktop
    if args.desktop == "wayland":
        import wayland_desktop as module
        desktop_class = module.WaylandDesktop
    elif args.desktop == "weston":
        import weston_desktop as module
        desktop_class = module.WestonDesktop
    elif args.desktop == "kwin":
        import kwin_desktop as module
        desktop_class = module.KWinDesktop
    elif args.desktop == "gnome-shell":
        import gnome_shell_desktop as module
        desktop_class = module.GnomeShellDesktop
    if desktop_class is not Desktop:
        reason = module.missing_parts()
        if reason:
            skip(f"no {args.desktop} desktop here: {reason}")
    started = time.monotonic()
    with desktop_class(args.artifacts, args.name, args.scale) as desktop:
        args.program = desktop.reachable(args.program)
        try:
            with desktop.step("start"):
                scenario(desktop, args)
        except BaseException:
            log = os.path.join(desktop.scratch, "game.log")
            if os.path.exists(log):
                print("--- program output ---\n" + desktop.log("game.log"), flush=True)
            raise
    print(f"{args.name}: passed in {time.monotonic() - started:.1f} s")


def start_game(desktop, args, cwd=None, program=None):
    return GameWindow(desktop, program or args.program, args.pictures, wrapper=args.wrapper.split(),
                      cwd=cwd)


def program_copy(args, folder):
    """A copy of the program in `folder`, as in an unpacked download: the game
    looks for its help beside it. Returns the copy's path."""
    copy = os.path.join(folder, os.path.basename(args.program))
    shutil.copy2(args.program, copy)
    return copy


def winning_game(args, board):
    """The clicks of a won game from the helper program: the opening click
    (or None) and a list of (from, to) cell indices."""
    out = subprocess.run([args.winning_clicks, board], capture_output=True, text=True, check=True).stdout
    opening, jumps = None, []
    for line in out.splitlines():
        words = line.split()
        if words[:1] == ["open"]:
            opening = int(words[1])
        elif words[:1] == ["jump"]:
            jumps.append((int(words[1]), int(words[2])))
    return opening, jumps
