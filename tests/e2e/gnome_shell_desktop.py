"""GNOME's compositor: GNOME Shell, nested in an Xvfb of its own.

GNOME Shell runs with its nested back end in one output window at the
Xvfb's origin, as sway does in wayland_desktop, so xdotool on the outer
display is its pointer and keyboard, and the outer display's root window
shows its output. It draws no title bars: Qt draws them, and the game its
own on the dialogs. It tells its windows through its Eval call on the
session bus, which a small extension of the test's own lets answer (a
shell answers it only in its unsafe mode); the same extension hides the
clock, the one thing on the screen that changes by itself. GNOME Shell
wants a system bus too: it gets one of its own, empty. Like sway, the shell
and the game run as `nobody` when the tests run as root.
"""

import json
import math
import os
import subprocess
import time

import harness
import wayland_desktop

TOOLS = ("gnome-shell", "dbus-daemon", "dbus-send", "import")

EXTENSION = "quorvel-tests@quorvel.github.io"

_METADATA = {"uuid": EXTENSION, "name": "Quorvel tests", "description": "Lets the tests ask for the windows",
             "shell-version": ["43", "44", "45", "46", "47", "48"]}

# The shell's clock would differ from one screenshot to the next. Shells
# before 45 load an extension as a script, later ones as a module.
_ENABLE = """
        global.context.unsafe_mode = true;
        Main.panel.statusArea.dateMenu.hide();
"""
_EXTENSION_SCRIPT = f"""
const Main = imports.ui.main;
function init() {{}}
function enable() {{{_ENABLE}}}
function disable() {{}}
"""
_EXTENSION_MODULE = f"""
import * as Main from 'resource:///org/gnome/shell/ui/main.js';
import {{Extension}} from 'resource:///org/gnome/shell/extensions/extension.js';
export default class QuorvelTests extends Extension {{
    enable() {{{_ENABLE}}}
    disable() {{}}
}}
"""

# No animations (a closing window would linger), no notification banners
# over the windows, and the extension above.
_SETTINGS = f"""[org/gnome/shell]
enabled-extensions=['{EXTENSION}']
welcome-dialog-last-shown-version='999'
[org/gnome/desktop/interface]
enable-animations=false
[org/gnome/desktop/notifications]
show-banners=false
"""

# Every window the shell shows, bottom of the stack first, with its type.
_LIST = """
global.get_window_actors().map(a => a.meta_window).map(w => {
    const f = w.get_frame_rect();
    return {id: w.get_stable_sequence(), title: w.get_title(), frame: [f.x, f.y, f.width, f.height],
            focus: w.has_focus(), app: w.get_wm_class(), transient: w.get_transient_for() !== null,
            type: w.get_window_type()};
})
"""

# The shell's window types of a window, a dialog and a utility window; the
# other types a Wayland client's surface gets are its menus and tooltips.
WINDOW_TYPES = (0, 3, 4, 7)

# The margins of Qt's own title bar and frame around a window's client area:
# left, top, right, bottom.
TOOLKIT_FRAME = (3, 30, 3, 3)


def missing_parts():
    return wayland_desktop.missing_parts(TOOLS)


def shell_version():
    """GNOME Shell's major version here, 0 when it does not say."""
    try:
        out = subprocess.run(["gnome-shell", "--version"], capture_output=True, text=True, timeout=10).stdout
    except OSError:
        return 0
    words = out.split()
    return int(words[-1].split(".")[0]) if words and words[-1].split(".")[0].isdigit() else 0


class GnomeShellDesktop(wayland_desktop.WaylandDesktop):
    """GNOME Shell in an Xvfb for the length of a `with` block. Its windows
    carry `frame`, the surface with the title bar Qt or the game draws,
    besides the client rectangle."""

    kind = "gnome-shell"

    def __init__(self, artifacts_dir, test_name, scale=1):
        super().__init__(artifacts_dir, test_name, scale)
        # The shell brings an activated window in front with the focus.
        self.raises_activated = True
        self._bars = {}  # window id -> (the height of the game's own title bar, whether sure)

    def _write_home(self):
        home = self.env["HOME"]
        extension = os.path.join(home, ".local", "share", "gnome-shell", "extensions", EXTENSION)
        settings = os.path.join(home, ".config", "glib-2.0", "settings")
        os.makedirs(extension)
        os.makedirs(settings)
        script = _EXTENSION_MODULE if shell_version() >= 45 else _EXTENSION_SCRIPT
        for name, text in (("metadata.json", json.dumps(_METADATA)), ("extension.js", script)):
            with open(os.path.join(extension, name), "w") as f:
                f.write(text)
        with open(os.path.join(settings, "keyfile"), "w") as f:
            f.write(_SETTINGS)
        if self.user is not None:
            for folder, dirs, files in os.walk(home):
                for name in dirs + files:
                    os.chown(os.path.join(folder, name), self.user.pw_uid, self.user.pw_gid)

    def _start_window_manager(self):
        self._write_home()
        runtime = self.env["XDG_RUNTIME_DIR"]
        system_bus = os.path.join(runtime, "system_bus_socket")
        self.spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--address=unix:path={system_bus}"],
                   "system-bus.log")
        harness.wait_for("the shell's system bus", lambda: os.path.exists(system_bus), timeout=10)
        width, height = round(wayland_desktop.WIDTH * self.scale), round(wayland_desktop.HEIGHT * self.scale)
        shell_env = dict(self.outer_env, XDG_RUNTIME_DIR=runtime,
                         DBUS_SESSION_BUS_ADDRESS=self.env["DBUS_SESSION_BUS_ADDRESS"],
                         DBUS_SYSTEM_BUS_ADDRESS=f"unix:path={system_bus}", GSETTINGS_BACKEND="keyfile",
                         MUTTER_DEBUG_DUMMY_MODE_SPECS=f"{width}x{height}")
        if self.scale != 1:
            shell_env["MUTTER_DEBUG_DUMMY_MONITOR_SCALES"] = f"{self.scale:g}"
        self.spawn(["gnome-shell", "--nested", "--wayland", "--no-x11", "--wayland-display=wayland-shell"],
                   "gnome-shell.log", extra_env=shell_env)
        self.env["WAYLAND_DISPLAY"] = "wayland-shell"
        try:
            harness.wait_for("GNOME Shell to answer", lambda: self._eval("1") == 1, timeout=30)
            # It shows the overview once it has started; left as Escape
            # would leave it.
            harness.wait_for("GNOME Shell to start and leave its overview", lambda: self._eval(
                "Main.layoutManager._startingUp ? 1 : (Main.overview.hide(), "
                "Main.overview.visible || Main.overview.animationInProgress)") is False, timeout=20)
        except harness.StepFailed as err:
            raise harness.StepFailed(f"{err}: {self.log('gnome-shell.log')}") from None

    # -- reading the screen ----------------------------------------------

    def _eval(self, code):
        """What `code` gives in the shell, or None when it gives nothing."""
        done = self.run_as_user(["dbus-send", "--session", "--dest=org.gnome.Shell", "--print-reply",
                                 "/org/gnome/Shell", "org.gnome.Shell.Eval", f"string:{code}"])
        out = done.stdout.decode("utf-8", "replace")
        if done.returncode != 0 or "boolean true" not in out:
            return None
        # The answer, JSON, as dbus-send prints a string: between quotes.
        text = out.split('string "', 1)[1].rsplit('"', 1)[0]
        return json.loads(text) if text else None

    def _logical(self, rect):
        # Without fractional scaling the shell counts in the output's pixels,
        # and may place a window at an odd one: half a logical pixel.
        return tuple(int(v) if v.is_integer() else v for v in (p / self.scale for p in rect))

    def click(self, x, y):
        """A click held for a tenth of a second, as a player's is. The shell
        lets a window be activated with a token only when the token names
        the serial of a button press: a click on a window the dialog blocks
        gives the dialog the focus when the toolkit asks for the token before
        the release comes (which no player is quick enough to beat), and
        leaves the focus on the blocked window when the release came first."""
        self.xdotool("mousemove", *self.device(x, y), "mousedown", "1", "sleep", "0.1", "mouseup", "1")

    def pointer_outside(self):
        self.xdotool("mousemove", *self.device(wayland_desktop.WIDTH - 1, wayland_desktop.HEIGHT - 1))

    def _drawn_bar(self, view):
        """The height of the game's own title bar over a dialog: down to its
        bottom line, the first rows at the bar's left edge that differ from
        its colour (in the output's pixels: at scale 2 the line straddles
        two)."""
        measured = self._bars.get(view["id"])
        if measured is None or not measured[1]:
            shot = self.screenshot()
            x, y, _, height = view["frame"]
            x += 2 * round(self.scale)
            top = shot.device_pixel(x, y + 2)
            line = [r for r in range(4, min(round(60 * self.scale), height))
                    if not harness.near(shot.device_pixel(x, y + r), top, 6)]
            first = last = line[0] if line else -1
            while last + 1 in line:
                last += 1
            # Below the bar either its line (a row or two) or, where the
            # line is the dialog's own colour, the dialog.
            bottom = last + 1 if last - first < 2 * self.scale else first
            bar = math.ceil(bottom / self.scale)
            # Kept once two pictures agree: the first may come before the
            # dialog has drawn itself.
            self._bars[view["id"]] = (bar, bar > 0 and measured is not None and measured[0] == bar)
        return self._bars[view["id"]][0]

    def popups(self):
        """How many popups (an open menu, say) the shell shows."""
        return sum(1 for view in self._eval(_LIST) or [] if view["type"] not in WINDOW_TYPES)

    def _views(self):
        """The windows, front first."""
        windows = []
        for view in reversed(self._eval(_LIST) or []):
            if view["type"] not in WINDOW_TYPES:
                continue
            frame = self._logical(view["frame"])
            if view["transient"]:
                # A dialog with the game's own bar inside its surface.
                bar = self._drawn_bar(view)
                client = (frame[0], frame[1] + bar, frame[2], frame[3] - bar)
            else:
                left, top, right, bottom = TOOLKIT_FRAME
                client = (frame[0] + left, frame[1] + top, frame[2] - left - right, frame[3] - top - bottom)
            window = harness.Window(view["id"], view["title"], *client)
            window.frame, window.app_id, window.active = frame, view["app"], view["focus"]
            windows.append(window)
        return windows

    def _settled_window(self, window):
        """Whether a window has stayed where it is for a while: the shell
        shows a new window first at the screen's corner, below its top bar,
        and places it only a frame or more later (0.2 s and longer, seen on
        a busy machine)."""
        now = time.monotonic()
        where = (window.frame, window.height)
        seen = self._tree_seen.get(window.wid)
        if seen is None or seen[0] != where:
            self._tree_seen[window.wid] = (where, now)
            return False
        return now - seen[1] >= 0.5 * harness.SLOWDOWN

    def _settled_views(self):
        return [w for w in self._views() if self._settled_window(w)]

    def windows(self):
        return self._settled_views()

    def client_ids(self):
        return [w.wid for w in self._views()]

    def window(self, wid):
        def probe():
            views = {w.wid: w for w in self._views()}
            if wid not in views:
                return "gone"
            w = views[wid]
            return w if self._settled_window(w) else None

        found = harness.wait_for(f"window {wid} to stay put", probe)
        return None if found == "gone" else found

    def focused(self, window):
        return any(w.wid == window.wid and w.active for w in self._views())

    def title_bar(self, window, client_size=None):
        x, y, width, _ = window.frame
        return (x, y, width, window.y - y)

    def top_level_report(self):
        return "\n".join(f"  {w!r} frame {w.frame} {w.app_id}{'  focused' if w.active else ''}"
                         for w in self._views()) or "  none"

    def screenshot(self):
        """The output as the outer display shows it, without the pointer,
        which the shell draws into its output: it is parked in the far
        corner for the picture, and comes back."""
        where = self.query(["xdotool", "getmouselocation", "--shell"]) or ""
        place = dict(line.split("=", 1) for line in where.split() if "=" in line)
        corner = self.device(wayland_desktop.WIDTH - 1, wayland_desktop.HEIGHT - 1)
        self.xdotool("mousemove", *corner, "sleep", f"{0.05 * harness.SLOWDOWN:.2f}")
        try:
            return harness.Desktop.screenshot(self)
        finally:
            if "X" in place:
                self.xdotool("mousemove", place["X"], place["Y"])

    def resize(self, window, width, height):
        """A resize of the window's frame by the compositor, as a player's
        extension or binding does."""
        s = self.scale
        self._eval(f"global.get_window_actors().map(a => a.meta_window).filter(w => w.get_stable_sequence() == "
                   f"{window.wid}).forEach(w => {{ const f = w.get_frame_rect(); "
                   f"w.move_resize_frame(true, f.x, f.y, {round(width * s)}, {round(height * s)}); }}), 1")
