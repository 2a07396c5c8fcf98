#!/usr/bin/python3
"""Start-up under sway: from the fork to the moment sway maps the program's
window, the game beside the bare window, in alternating rounds, at output
scale 1 and 2.

sway maps a window when the program commits its first buffer to the
toplevel surface, and tells it on its IPC socket as a "new" window event; a
Qt program commits that buffer once it has painted the whole window, so the
event is the first frame with the window's content. sway runs headless (no
screen, the pixman renderer), in a runtime folder of its own.

sway_startup_bench.py --game PATH --baseline PATH [--runs 25] [--warmup 3]
                      [--pause-ms 300]

Prints one TARGET line a scale, as the other benchmarks do; exits 0."""

import argparse
import json
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

# The game's first frame against the bare window's at each scale.
START_RATIO = 1.05


def verdict(name, holds, detail):
    print(f"TARGET {name}: {'holds' if holds else 'falls short'} - {detail}", flush=True)


def not_measured(name, why):
    print(f"TARGET {name}: not measured - {why}", flush=True)


class Sway:
    """A headless sway and a subscription to its window events."""

    def __init__(self, runtime):
        config = os.path.join(runtime, "sway.conf")
        with open(config, "w") as f:
            f.write("swaybg_command -\noutput HEADLESS-1 mode 1024x768 position 0 0\n")
        self.env = dict(os.environ, XDG_RUNTIME_DIR=runtime, WLR_BACKENDS="headless",
                        WLR_RENDERER="pixman", WLR_LIBINPUT_NO_DEVICES="1")
        for elsewhere in ("DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK"):
            self.env.pop(elsewhere, None)
        self.log = open(os.path.join(runtime, "sway.log"), "w")
        self.proc = subprocess.Popen(["sway", "-c", config], env=self.env, stdout=self.log,
                                     stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            sockets = [n for n in os.listdir(runtime) if n.startswith("sway-ipc.")]
            displays = [n for n in os.listdir(runtime)
                        if n.startswith("wayland-") and not n.endswith(".lock")]
            if sockets and displays and self.proc.poll() is None:
                self.env["SWAYSOCK"] = os.path.join(runtime, sockets[0])
                self.env["WAYLAND_DISPLAY"] = displays[0]
                break
            time.sleep(0.05)
        else:
            self.close()
            raise RuntimeError("sway did not start")
        self.events = subprocess.Popen(["swaymsg", "-t", "subscribe", "-m", '["window"]'],
                                       env=self.env, stdout=subprocess.PIPE, text=True)
        self.pending = ""

    def scale(self, factor):
        subprocess.run(["swaymsg", f"output HEADLESS-1 scale {factor}"], env=self.env,
                       check=True, capture_output=True)

    def wait_mapped(self, pid, timeout=20.0):
        """The time the window of `pid` was mapped, or None."""
        deadline = time.monotonic() + timeout
        fd = self.events.stdout.fileno()
        while time.monotonic() < deadline:
            ready, _, _ = select.select([fd], [], [], max(0.0, deadline - time.monotonic()))
            if not ready:
                break
            # swaymsg prints each event as one JSON document, pretty-printed.
            chunk = os.read(fd, 65536).decode()
            arrived = time.perf_counter()
            if not chunk:
                break
            self.pending += chunk
            decoder = json.JSONDecoder()
            while self.pending.strip():
                try:
                    event, end = decoder.raw_decode(self.pending.lstrip())
                except ValueError:
                    break
                self.pending = self.pending.lstrip()[end:]
                if event.get("change") == "new" and event.get("container", {}).get("pid") == pid:
                    return arrived
        return None

    def close(self):
        for proc in (getattr(self, "events", None), self.proc):
            if proc and proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        self.log.close()


def start_once(sway, program):
    env = dict(sway.env, QT_QPA_PLATFORM="wayland")
    env.pop("SWAYSOCK", None)
    forked = time.perf_counter()
    child = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    mapped = sway.wait_mapped(child.pid)
    child.send_signal(signal.SIGTERM)
    try:
        child.wait(timeout=2)
    except subprocess.TimeoutExpired:
        child.kill()
        child.wait()
    if mapped is None:
        raise RuntimeError(f"{program}: sway mapped no window within 20 s")
    return (mapped - forked) * 1000


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--baseline", required=True)
    parser.add_argument("--runs", type=int, default=25)
    parser.add_argument("--warmup", type=int, default=3)
    parser.add_argument("--pause-ms", type=int, default=300)
    args = parser.parse_args()
    targets = [f"start-up under sway at {s}x <= {START_RATIO:.2f} x baseline" for s in (1, 2)]
    why = None
    if not shutil.which("sway") or not shutil.which("swaymsg"):
        why = "it needs sway"
    elif os.geteuid() == 0:
        why = "sway refuses to run as root: run the benchmarks as an ordinary user"
    if why:
        for name in targets:
            not_measured(name, why)
        return 0
    print("Start-up under sway (headless, pixman): fork to sway mapping the window, "
          f"{args.runs} counted runs of each after {args.warmup} warm-up runs", flush=True)
    runtime = tempfile.mkdtemp(prefix="sway-bench-")
    os.chmod(runtime, 0o700)
    try:
        sway = Sway(runtime)
        try:
            for scale, name in zip((1, 2), targets):
                sway.scale(scale)
                times = {"baseline": [], "game": []}
                subjects = [("baseline", args.baseline), ("game", args.game)]
                for round_ in range(args.warmup + args.runs):
                    for label, program in subjects[::-1] if round_ % 2 else subjects:
                        ms = start_once(sway, program)
                        if round_ >= args.warmup:
                            times[label].append(ms)
                        time.sleep(args.pause_ms / 1000)
                base, game = (statistics.median(times[k]) for k in ("baseline", "game"))
                for label in ("baseline", "game"):
                    t = sorted(times[label])
                    print(f"  {label:9} at {scale}x median {statistics.median(t):.2f} ms "
                          f"(min {t[0]:.2f}, max {t[-1]:.2f}; {len(t)} runs)", flush=True)
                ratio = game / base
                verdict(name, ratio <= START_RATIO,
                        f"game {game:.1f} ms / baseline {base:.1f} ms = {ratio:.3f} (medians)")
        finally:
            sway.close()
    except RuntimeError as e:
        print(f"sway_startup_bench: {e}", file=sys.stderr)
        for name in targets:
            not_measured(name, str(e))
    finally:
        shutil.rmtree(runtime, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
