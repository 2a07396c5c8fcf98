"""Started with no display to show it on, the game says so in one line and
exits with status 1: no abort, no core dump, no advice to reinstall."""

import os
import subprocess
import sys

program = sys.argv[1]
cases = {
    "no display named": {},
    "a display that is not there": {"DISPLAY": ":4242"},
    "a Wayland socket that is not there": {"WAYLAND_DISPLAY": "quorvel-none"},
}
failures = []
for name, display in cases.items():
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env.update(display)
    env["XDG_RUNTIME_DIR"] = os.environ.get("TMPDIR", "/tmp")
    done = subprocess.run([program], env=env, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=30)
    err = done.stderr.decode("utf-8", "replace")
    lines = err.splitlines()
    ok = (done.returncode == 1 and len(lines) == 1
          and lines[0].startswith("Quorvel needs a graphical display: ") and not done.stdout)
    print(f"{name}: status {done.returncode}, stderr {err!r}")
    if not ok:
        failures.append(name)
if failures:
    sys.exit("not one clear line and status 1 for: " + ", ".join(failures))
