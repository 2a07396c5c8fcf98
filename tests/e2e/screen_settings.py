"""The toolkit's scale and font settings and the screen's depth, as a player
or a desktop may set them: the game draws at scales from 0.5 to 8, on a
screen of 15 bits a pixel or more, in a window of at most twice its design
size; anything else is refused in one line with status 1, never a crash,
never gigabytes. What the toolkit says while the display opens (a display
platform tried first that cannot start) is still told once the game runs."""

import os
import resource
import subprocess
import time

import harness

MiB = 1024 * 1024
REFUSED = "Quorvel cannot start: "
SCALE = "the game draws at scales from 0.5 to 8 only"
WINDOW = "more than the 610 × 668 it draws at most"
# Far above any peak seen (a refusal comes before anything is drawn, about
# 23 MiB; the game at scale 8, about 110 MiB), far below what the settings
# took unchecked (11.5 GB and more).
REFUSED_PEAK = 64 * MiB
DRAWN_PEAK = 256 * MiB
# A refusal comes within a fraction of a second; so does the end after TERM.
ENDS_WITHIN = 5
# Whatever the game would ask for, a fault here cannot take the machine down.
ADDRESS_SPACE = 4096 * MiB
# A sanitized game reserves terabytes of address space for its shadow memory
# and keeps far more resident: there the bounds are left to the plain build,
# and the sanitizers watch what it does.
SANITIZED = os.environ.get("QUORVEL_E2E_SANITIZED") == "1"

# name: (environment, None when the game draws, or what its one line says)
CASES = {
    "scale -1": ({"QT_SCALE_FACTOR": "-1"}, "scale is -1 device pixels"),
    "scale 0": ({"QT_SCALE_FACTOR": "0"}, "scale is 0 device pixels"),
    "scale nan": ({"QT_SCALE_FACTOR": "nan"}, "scale is nan device pixels"),
    "scale inf": ({"QT_SCALE_FACTOR": "inf"}, "scale is inf device pixels"),
    "scale 0.4, just below the least": ({"QT_SCALE_FACTOR": "0.4"}, "scale is 0.4 device pixels"),
    "scale 0.5, the least": ({"QT_SCALE_FACTOR": "0.5"}, None),
    "scale 8, the greatest": ({"QT_SCALE_FACTOR": "8"}, None),
    "scale 9, just above the greatest": ({"QT_SCALE_FACTOR": "9"}, "scale is 9 device pixels"),
    "scale 100": ({"QT_SCALE_FACTOR": "100"}, "scale is 100 device pixels"),
    "scale 1000": ({"QT_SCALE_FACTOR": "1000"}, "scale is 1000 device pixels"),
    "screen scale 1e9": ({"QT_SCREEN_SCALE_FACTORS": "1e9"}, "scale is 1e+09 device pixels"),
    "screen scale 1000 by the screen's name": (
        {"QT_SCREEN_SCALE_FACTORS": "screen=1000"}, "scale is 1000 device pixels"),
    "font DPI 10000, scaled": ({"QT_FONT_DPI": "10000"}, SCALE),
    "font DPI 10000, unscaled": (
        {"QT_FONT_DPI": "10000", "QT_ENABLE_HIGHDPI_SCALING": "0"}, WINDOW),
    "font DPI 400, unscaled": ({"QT_FONT_DPI": "400", "QT_ENABLE_HIGHDPI_SCALING": "0"}, None),
}


class EightBitDesktop(harness.Desktop):
    """An X server whose screen has 256 colours, as an old or thin client's."""

    depth = 8


def limit_address_space():
    if not SANITIZED:
        resource.setrlimit(resource.RLIMIT_AS, (ADDRESS_SPACE, ADDRESS_SPACE))


def reap(proc, within):
    """Waits up to `within` seconds for `proc` to end, killing it after that.
    Returns (status, peak resident bytes, whether it ended by itself)."""
    deadline = time.monotonic() + within * harness.SLOWDOWN
    ended = True
    while True:
        pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
        if pid:
            break
        if time.monotonic() > deadline:
            ended = False
            proc.kill()
            _, status, usage = os.wait4(proc.pid, 0)
            break
        time.sleep(0.02)
    proc.returncode = os.waitstatus_to_exitcode(status)
    return proc.returncode, usage.ru_maxrss * 1024, ended


def run(desktop, args, env, draws):
    """Starts the game with `env` added; when it is to draw, waits for its
    window and ends it. Returns (status, what it wrote, peak resident bytes,
    whether it ended in time)."""
    log_path = os.path.join(desktop.scratch, "settings.log")
    with open(log_path, "wb") as log:
        proc = subprocess.Popen(desktop.as_user([args.program]), env=dict(desktop.env, **env),
                                cwd=desktop.scratch, stdin=subprocess.DEVNULL, stdout=log,
                                stderr=subprocess.STDOUT, preexec_fn=limit_address_space,
                                start_new_session=True)
    try:
        if draws:
            window = desktop.wait_window(harness.MAIN_TITLE, timeout=15, program=proc)
            assert window.width > 0 and window.height > 0, window
            proc.terminate()
        status, peak, ended = reap(proc, ENDS_WITHIN)
    finally:
        harness.stop_process(proc)
    with open(log_path, "rb") as f:
        said = f.read().decode("utf-8", "replace")
    return status, said, peak, ended


def check(desktop, args, name, env, says):
    status, said, peak, ended = run(desktop, args, env, draws=says is None)
    print(f"{name}: status {status}, peak {peak / MiB:.0f} MiB, said {said!r}", flush=True)
    assert ended, f"{name}: the game neither ended nor drew within {ENDS_WITHIN} s: {said!r}"
    lines = said.splitlines()
    if says is None:
        assert SANITIZED or peak <= DRAWN_PEAK, f"{name}: peak memory {peak / MiB:.0f} MiB"
        assert not lines, f"{name}: the game drew but said {said!r}"
    else:
        assert SANITIZED or peak <= REFUSED_PEAK, f"{name}: peak memory {peak / MiB:.0f} MiB"
        assert status == 1, f"{name}: status {status}, said {said!r}"
        assert len(lines) == 1 and lines[0].startswith(REFUSED) and says in lines[0], \
            f"{name}: not one line saying {says!r}: {said!r}"


def scenario(desktop, args):
    for name, (env, says) in CASES.items():
        with desktop.step(name):
            check(desktop, args, name, env, says)
    with desktop.step("a display platform that cannot start, tried first"):
        # The Wayland plugin cannot connect and says so in its own words;
        # the X11 one starts, and what the first said is told, once.
        status, said, _, _ = run(desktop, args, {"QT_QPA_PLATFORM": "wayland;xcb",
                                              "WAYLAND_DISPLAY": "quorvel-none"}, draws=True)
        told = [line for line in said.splitlines() if "wayland" in line.lower()]
        assert len(told) == 1, f"the Wayland plugin's words, once: {said!r}"
    with desktop.step("a screen of 8 bits a pixel"):
        with EightBitDesktop(args.artifacts, args.name + "-8bit") as eight:
            check(eight, args, "8-bit screen", {}, "the screen's depth of 8 bits a pixel is not supported")


harness.main(scenario)
