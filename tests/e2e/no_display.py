"""Started where no display can be opened, the game says so in one line and
exits with status 1: no abort, no core dump, no advice to reinstall, and no
line of the toolkit's own, whatever display plugins are installed. The line
names what was tried and why it failed, never a display that was not tried.

DISPLAY names a display that is not there in every case: the line may name
it only where X11 was what was tried."""

import os
import subprocess
import sys

program = sys.argv[1]
X11 = ":4242"
LINE = "Quorvel needs a graphical display: "
# name: (environment, arguments, what the line must say, what it must not)
cases = {
    "no display named": ({}, [], ["X11: DISPLAY is not set"], []),
    "a display that is not there": (
        {"DISPLAY": X11}, [], [f"X11 display {X11}: could not connect"], []),
    "a Wayland socket that is not there": (
        {"WAYLAND_DISPLAY": "quorvel-none"}, [],
        ["Wayland display quorvel-none: could not connect", "X11: DISPLAY is not set"], []),
    "a platform that does not exist": (
        {"DISPLAY": X11, "QT_QPA_PLATFORM": "bogus"}, [],
        ['the display platform "bogus", which does not exist here', "xcb"], [X11]),
    "a platform that does not exist, asked for on the command line": (
        {"DISPLAY": X11}, ["-platform", "bogus"],
        ['the display platform "bogus", which does not exist here'], [X11]),
    "Wayland asked for with no compositor running": (
        {"DISPLAY": X11, "QT_QPA_PLATFORM": "wayland"}, [],
        ["Wayland display wayland-0: could not connect"], [X11, "X11"]),
    "another X11 display asked for on the command line": (
        {"DISPLAY": X11}, ["-display", ":999"], ["X11 display :999: could not connect"], [X11]),
}

runtime = os.environ.get("TMPDIR", "/tmp")
failures = []
for name, (display, args, says, never) in cases.items():
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE")}
    env.update(display)
    env["XDG_RUNTIME_DIR"] = runtime
    done = subprocess.run([program, *args], env=env, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=30)
    err = done.stderr.decode("utf-8", "replace")
    lines = err.splitlines()
    ok = (done.returncode == 1 and len(lines) == 1 and lines[0].startswith(LINE)
          and not done.stdout
          and all(s in lines[0] for s in says) and not any(s in lines[0] for s in never))
    print(f"{name}: status {done.returncode}, stderr {err!r}")
    if not ok:
        failures.append(name)
if failures:
    sys.exit("not one clear line naming what failed, with status 1, for: " + ", ".join(failures))
