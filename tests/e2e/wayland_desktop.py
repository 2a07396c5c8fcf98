"""A private Wayland desktop: sway, nested in an Xvfb of its own.

sway runs with its X11 back end in one output window at the Xvfb's origin,
so a pixel of the outer display is a pixel of sway's output: xdotool on the
outer display moves sway's pointer and types into the focused client, grim
reads the output back and `swaymsg -t get_tree` tells the windows and their
places. sway refuses to run as root, and the player's desktop is not root's
anyway: when the tests run as root, the session bus, sway and the game run
as the unprivileged user `nobody`, in a home and a runtime folder of their
own.
"""

import glob
import json
import os
import pwd
import shutil
import subprocess
import tempfile
import time

import harness

# A scenario that cannot run here ends with this status, which ctest shows
# as skipped (SKIP_RETURN_CODE).

QT_PLUGIN_GLOBS = ("/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so",
                   "/usr/lib/qt6/plugins/platforms/libqwayland-generic.so")

# The desktop's logical size; the output has scale times as many pixels.
WIDTH, HEIGHT = 1024, 768


def missing_parts(compositor_tools=("sway", "swaymsg", "grim")):
    """What this machine lacks for a Wayland desktop with the compositor's
    `compositor_tools`, as a reason, or None."""
    tools = [t for t in (*compositor_tools, "Xvfb", "xdotool", "dbus-run-session")
             if shutil.which(t) is None]
    if tools:
        return "not installed: " + ", ".join(tools)
    if not any(glob.glob(pattern) for pattern in QT_PLUGIN_GLOBS):
        return "the Qt Wayland plugin (qt6-wayland) is not installed"
    if os.geteuid() == 0:
        if shutil.which("setpriv") is None:
            return "running as root, and no setpriv to run the desktop as an ordinary user"
        try:
            pwd.getpwnam("nobody")
        except KeyError:
            return "running as root, and no user nobody to run the desktop as"
    return None


def sway_version():
    """sway's version here, as numbers; (0,) without sway."""
    try:
        out = subprocess.run(["sway", "--version"], capture_output=True, text=True, timeout=10).stdout
    except OSError:
        return (0,)
    words = out.split()
    numbers = words[2].split("-")[0].split(".") if len(words) > 2 else []
    return tuple(int(n) for n in numbers if n.isdigit()) or (0,)


class WaylandDesktop(harness.Desktop):
    """sway in an Xvfb for the length of a `with` block; the same calls as
    the X11 desktop, in the output's logical pixels."""

    kind = "wayland"

    def __init__(self, artifacts_dir, test_name, scale=1):
        super().__init__(artifacts_dir, test_name, scale)
        # The output's scale does what QT_SCALE_FACTOR does on X11.
        self.env.pop("QT_SCALE_FACTOR", None)
        self.env["QT_QPA_PLATFORM"] = "wayland"
        self.user = pwd.getpwnam("nobody") if os.geteuid() == 0 else None
        home = os.path.join(self.scratch, "home")
        os.mkdir(home, 0o700)
        self.env["HOME"] = home
        if self.user is not None:
            # The scratch folder stays root's; the user reaches its own two
            # folders in it and nothing else.
            os.chmod(self.scratch, 0o711)
            for folder in (home, self.env["XDG_RUNTIME_DIR"]):
                os.chown(folder, self.user.pw_uid, self.user.pw_gid)
        self.outer_env = {"PATH": self.env["PATH"], "HOME": home}
        self.ipc_env = {}  # how the compositor's own tools reach it
        # sway 1.7 gives an activated window the focus but shows it in front
        # only at its next rearrangement.
        self.raises_activated = sway_version() >= (1, 8)
        self._tree_seen = {}  # con id -> (rect, when first seen there)
        self._focus_seen = {}  # con id -> when first seen focused

    def as_user(self, argv):
        """argv as the desktop's user runs it. setpriv sets again the signal
        that ends it with the harness, which a change of user clears; not
        for the session bus, which must live to stop its daemon once its
        keeper's input closes."""
        if self.user is None:
            return list(argv)
        dies_with_harness = [] if argv[0] == "dbus-run-session" else ["--pdeathsig=KILL"]
        return ["setpriv", f"--reuid={self.user.pw_uid}", f"--regid={self.user.pw_gid}",
                "--clear-groups", *dies_with_harness, "--", *argv]

    def reachable(self, program):
        """Run as root from a private folder (0700), the program's folder is
        out of the desktop user's reach: the program and the help beside it
        are copied into the scratch folder, which that user reaches, as an
        unpacked download would hold them."""
        folder = os.path.dirname(program)
        help_file = os.path.join(folder, "pelq.hlp")
        # A folder without a help file (a test of the "not found" message)
        # needs only the program to be reachable.
        check = ["test", "-x", program] + (["-a", "-r", help_file] if os.path.exists(help_file) else [])
        if self.user is None or self.run_as_user(check).returncode == 0:
            return program
        # A folder of its own each time: a test may start several copies.
        copy = tempfile.mkdtemp(prefix="program-", dir=self.scratch)
        os.chmod(copy, 0o755)
        for name in os.listdir(folder):
            if name == os.path.basename(program) or name == "pelq.hlp" or \
                    (name.startswith("help-") and name.endswith(".png")):
                shutil.copy(os.path.join(folder, name), copy)
        return os.path.join(copy, os.path.basename(program))

    # -- lifetime ---------------------------------------------------------

    def _start_x(self):
        super()._start_x()
        # The game must not find the X server: it is sway's, not the game's.
        self.outer_env["DISPLAY"] = self.env.pop("DISPLAY")

    def _start_window_manager(self):
        """sway, which is the window manager here, with its output at the
        desktop's size and scale once it has set that output up."""
        config = os.path.join(self.scratch, "sway.conf")
        with open(config, "w") as f:
            # No wallpaper program (it would outlive the test), no X server
            # for X clients, and one output at the desktop's size and scale.
            # A window that asks to be activated is brought in front with
            # the focus when it is on the workspace shown, as a player who
            # wants dialogs to come back in front sets it (sway's default
            # only marks such a window urgent).
            f.write("swaybg_command -\n"
                    "xwayland disable\n"
                    "focus_on_window_activation smart\n"
                    f"output X11-1 mode {round(WIDTH * self.scale)}x{round(HEIGHT * self.scale)} "
                    f"scale {self.scale:g} position 0 0\n")
        os.chmod(config, 0o644)
        runtime = self.env["XDG_RUNTIME_DIR"]
        self.spawn(["sway", "-c", config], "sway.log", extra_env=dict(
            self.outer_env, WLR_BACKENDS="x11", WLR_RENDERER="pixman", WLR_X11_OUTPUTS="1",
            WLR_LIBINPUT_NO_DEVICES="1", XDG_RUNTIME_DIR=runtime))

        def sockets():
            display = glob.glob(os.path.join(runtime, "wayland-*[0-9]"))
            ipc = glob.glob(os.path.join(runtime, "sway-ipc.*.sock"))
            return (display[0], ipc[0]) if display and ipc else None

        display, swaysock = harness.wait_for("sway's sockets", sockets, timeout=10)
        self.ipc_env["SWAYSOCK"] = swaysock
        self.env["WAYLAND_DISPLAY"] = os.path.basename(display)
        want = (round(WIDTH * self.scale), round(HEIGHT * self.scale), self.scale)

        def output_ready():
            for output in self.swaymsg("-t", "get_outputs") or []:
                mode = output.get("current_mode", {})
                if (mode.get("width"), mode.get("height"), output.get("scale")) == want:
                    return True
            return False

        try:
            harness.wait_for(f"sway's output at {want[0]}x{want[1]} scale {want[2]:g}", output_ready, timeout=10)
        except harness.StepFailed as err:
            raise harness.StepFailed(f"{err}: {self.log('sway.log')}") from None

    # -- reading the screen ----------------------------------------------

    def run_as_user(self, argv, timeout=20):
        return subprocess.run(self.as_user(argv), env=dict(self.env, **self.ipc_env),
                              stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=timeout * harness.SLOWDOWN)

    def swaymsg(self, *args):
        """sway's answer as JSON, or None when it gives none."""
        done = self.run_as_user(["swaymsg", "-r", *args])
        if done.returncode != 0:
            return None
        return json.loads(done.stdout)

    def x_env(self):
        # The outer display, sway's input and output; asked about while the
        # X server starts too, before the display is in outer_env.
        return dict(self.outer_env, DISPLAY=self.display)

    def _views(self):
        """Every window sway shows, as (con node, client rectangle)."""
        tree = self.swaymsg("-t", "get_tree") or {}
        found, todo = [], [tree]
        while todo:
            node = todo.pop()
            todo += node.get("nodes", []) + node.get("floating_nodes", [])
            if node.get("type") in ("con", "floating_con") and node.get("pid") and node.get("visible"):
                # A window that keeps its size when sway gives it more room
                # is drawn at its own size, centred in the room it was given.
                rect, room, own = node["rect"], node["window_rect"], node["geometry"]
                width, height = min(own["width"], room["width"]), min(own["height"], room["height"])
                found.append((node, (rect["x"] + room["x"] + (room["width"] - width + 1) // 2,
                                     rect["y"] + room["y"] + (room["height"] - height + 1) // 2,
                                     width, height)))
        return sorted(found, key=lambda view: view[0]["id"])

    def _settled(self, node, rect):
        """Whether a window has stayed at `rect` for a moment: sway shows a new
        window first without its title bar and moves it once that comes."""
        now = time.monotonic()
        seen = self._tree_seen.get(node["id"])
        if seen is None or seen[0] != rect:
            self._tree_seen[node["id"]] = (rect, now)
            return False
        return now - seen[1] >= 0.1 * harness.SLOWDOWN

    def _window(self, node, rect):
        window = harness.Window(node["id"], node.get("name") or "", *rect)
        frame = node["rect"]
        window.frame = (frame["x"], frame["y"], frame["width"], frame["height"])
        deco = node.get("deco_rect") or {}
        window.deco = tuple(deco.get(k, 0) for k in ("x", "y", "width", "height"))
        window.app_id = node.get("app_id")
        return window

    def windows(self):
        return [self._window(node, rect) for node, rect in self._views() if self._settled(node, rect)]

    def title_bar(self, window, client_size=None):
        # sway's title bar: up to 1.8 the top of a floating container, above
        # the client area; from 1.9 on the container is the client area and
        # its border, and the title bar is its decoration's own rectangle,
        # on the screen.
        x, y, width, _ = window.frame
        if window.y - y > window.frame[2] - window.width:
            return (x, y, width, window.y - y)
        return window.deco

    def app_ids(self, window):
        return {"app_id": window.app_id}

    def expected_app_ids(self):
        return {"app_id": harness.DESKTOP_ENTRY}

    def client_ids(self):
        return [node["id"] for node, _ in self._views()]

    def window(self, wid):
        def probe():
            views = {node["id"]: (node, rect) for node, rect in self._views()}
            if wid not in views:
                return "gone"
            node, rect = views[wid]
            return self._window(node, rect) if self._settled(node, rect) else None

        found = harness.wait_for(f"window {wid} to stay put", probe)
        return None if found == "gone" else found

    def focused(self, window):
        """Whether sway has given `window` the focus, a moment ago at least:
        the toolkit makes a window active only after a round trip to the
        compositor that follows the focus, and the keys that come before
        that miss the window's shortcuts (its menus' access keys)."""
        now = time.monotonic()
        if not any(node["id"] == window.wid and node.get("focused") for node, _ in self._views()):
            self._focus_seen.pop(window.wid, None)
            return False
        return now - self._focus_seen.setdefault(window.wid, now) >= 0.1 * harness.SLOWDOWN

    def top_level_report(self):
        lines = [f"  {node['id']} {node.get('name')!r} {node.get('app_id')} {rect}"
                 f"{'  focused' if node.get('focused') else ''}" for node, rect in self._views()]
        return "\n".join(lines) or "  none"

    def screenshot(self):
        done = self.run_as_user(["grim", "-t", "ppm", "-"])
        if done.returncode != 0:
            raise harness.StepFailed("grim failed: " + done.stderr.decode("utf-8", "replace"))
        return harness.Screenshot(done.stdout, self.scale)

    def resize(self, window, width, height):
        """A resize of the window by the compositor, as a player's binding does."""
        self.swaymsg(f"[con_id={window.wid}]", "resize", "set", str(width), str(height))


class WindowsFromViews:
    """For a compositor whose `_views()` lists the shown windows as finished
    `harness.Window`s (weston, KWin): the desktop's window queries from it."""

    def windows(self):
        return self._views()

    def client_ids(self):
        return [w.wid for w in self._views()]

    def window(self, wid):
        return next((w for w in self._views() if w.wid == wid), None)
