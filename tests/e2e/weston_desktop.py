"""A Wayland desktop whose compositor draws no title bars: weston, nested in
an Xvfb of its own.

weston runs with its X11 back end in one output window at the Xvfb's
origin, as sway does in wayland_desktop, so xdotool on the outer display is
weston's pointer and keyboard, and the outer display's root window shows
weston's output. weston's debug stream "scene-graph" tells the windows:
each one's title, the rectangle of its surface (the toolkit's own title bar
and frame included) and, for a window with a drawn frame, the opaque client
area inside it. Like sway, weston and the game run as `nobody` when the
tests run as root.
"""

import glob
import os
import re
import subprocess

import harness
import wayland_desktop

TOOLS = ("weston", "weston-debug", "import")

# weston's output leaves a strip of the outer display free at its right and
# bottom. weston's X11 back end moves its pointer by the X pointer's steps
# from where the X pointer last entered its window: when its window is mapped
# under the X pointer no entering is seen, and weston's pointer stays off by
# the X pointer's place. Coming in from the free strip puts them together.
OUTPUT = (wayland_desktop.WIDTH - 8, wayland_desktop.HEIGHT - 8)
OUTSIDE = (wayland_desktop.WIDTH - 4, wayland_desktop.HEIGHT - 4)

_VIEW = re.compile(r"role xdg_toplevel, PID \d+, surface ID (\d+), top-level window '(.*)' of ")
_RECT = re.compile(r"\((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)")


def missing_parts():
    return wayland_desktop.missing_parts(TOOLS)


class WestonDesktop(wayland_desktop.WindowsFromViews, wayland_desktop.WaylandDesktop):
    """weston in an Xvfb for the length of a `with` block, at scale 1.
    Its windows carry `frame`, the whole surface as (x, y, width, height),
    besides the client rectangle."""

    kind = "weston"

    def __init__(self, artifacts_dir, test_name, scale=1):
        if scale != 1:
            raise harness.StepFailed("the weston desktop runs at scale 1 only")
        super().__init__(artifacts_dir, test_name, scale)

    def _start_window_manager(self):
        config = os.path.join(self.scratch, "weston.ini")
        with open(config, "w") as f:
            # No panel, no animations (a closing window would linger, fading),
            # no screen blanking; a plain background.
            f.write("[core]\nidle-time=0\n"
                    "[shell]\npanel-position=none\nbackground-color=0xff336699\n"
                    "animation=none\nclose-animation=none\nstartup-animation=none\n"
                    "focus-animation=none\n")
        os.chmod(config, 0o644)
        runtime = self.env["XDG_RUNTIME_DIR"]
        self.spawn(["weston", "--backend=x11-backend.so", "--use-pixman", "--debug",
                    f"--width={OUTPUT[0]}", f"--height={OUTPUT[1]}",
                    "--socket=wayland-weston", f"--config={config}"],
                   "weston.log", extra_env=dict(self.outer_env, XDG_RUNTIME_DIR=runtime))
        try:
            harness.wait_for("weston's socket",
                             lambda: glob.glob(os.path.join(runtime, "wayland-weston")), timeout=10)
            self.env["WAYLAND_DISPLAY"] = "wayland-weston"
            # The shell's background is the last thing weston sets up.
            harness.wait_for("weston's desktop shell",
                             lambda: "background for output" in self._scene(), timeout=10)
        except harness.StepFailed as err:
            raise harness.StepFailed(f"{err}: {self.log('weston.log')}") from None
        # The keys go to weston's window wherever the pointer is: there is no
        # window manager to give it the focus.
        tree = self.query(["xwininfo", "-root", "-children"]) or ""
        wid = next((line.split()[0] for line in tree.splitlines() if "Weston Compositor" in line), None)
        if wid is None:
            raise harness.StepFailed(f"no window of weston's on the outer display:\n{tree}")
        self.xdotool("windowfocus", "--sync", wid)
        self.pointer_outside()

    def pointer_outside(self):
        """The pointer off weston's output: weston draws its pointer where it
        left, at the output's far corner, almost all of it off the output;
        the next move into the output enters it afresh."""
        self.xdotool("mousemove", OUTPUT[0] - 1, OUTPUT[1] - 1, "mousemove", *OUTSIDE)

    # -- reading the screen ----------------------------------------------

    def _scene(self):
        done = self.run_as_user(["weston-debug", "scene-graph"])
        return done.stdout.decode("utf-8", "replace") if done.returncode == 0 else ""

    def popups(self):
        """How many popups (an open menu, say) weston shows."""
        return self._scene().count("(role xdg_popup,")

    def _views(self):
        """The windows weston shows, front first, as harness windows."""
        found, view = [], None
        for line in self._scene().splitlines():
            if line.lstrip().startswith("View "):
                match = _VIEW.search(line)
                view = {"wid": int(match[1]), "title": match[2]} if match else None
                if view:
                    found.append(view)
                continue
            rect = _RECT.search(line)
            if view is None or not rect:
                continue
            x0, y0, x1, y1 = (int(v) for v in rect.groups())
            if "position:" in line:
                view["frame"] = (x0, y0, x1 - x0, y1 - y0)
            elif "[opaque:" in line:
                view["client"] = (x0, y0, x1 - x0, y1 - y0)
        windows = []
        for view in found:
            if "frame" in view:
                window = harness.Window(view["wid"], view["title"], *view.get("client", view["frame"]))
                window.frame = view["frame"]
                windows.append(window)
        return windows

    def focused(self, window):
        # weston gives a new window the focus, but its scene graph does not
        # say which window has it: nothing here can be checked by it.
        raise NotImplementedError("weston does not tell which window has the focus")

    def top_level_report(self):
        return "\n".join(f"  {w!r} frame {w.frame}" for w in self._views()) or "  none"

    # weston's output is a window of the outer X server: read from there, as
    # on an X11 desktop (weston lends its output to no screenshot tool).
    screenshot = harness.Desktop.screenshot

    def resize(self, window, width, height):
        raise NotImplementedError("weston has no command to resize a window")
