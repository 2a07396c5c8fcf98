"""KDE's compositor: KWin, nested in an Xvfb of its own.

KWin runs with its X11 windowed back end in one output window at the
Xvfb's origin, as sway does in wayland_desktop, so xdotool on the outer
display is KWin's pointer and keyboard, and the outer display's root window
shows KWin's output. KWin draws the title bars (Breeze, as players see
them). It tells its windows through its scripting interface: a script
loaded over the session bus prints each window's caption, frame, client
area, app id and whether it is active, into KWin's log. Like sway, KWin and
the game run as `nobody` when the tests run as root.
"""

import glob
import itertools
import json
import os
import shutil

import harness
import wayland_desktop

TOOLS = ("kwin_wayland", "dbus-send", "import")

# Each window on one line: marker, query number, then the fields.
_LIST_SCRIPT = """
var windows = workspace.windowList ? workspace.windowList() : workspace.clientList();
var active = workspace.activeWindow || workspace.activeClient;
for (var i = 0; i < windows.length; i++) {
    var w = windows[i], f = w.frameGeometry, c = w.bufferGeometry || w.clientGeometry;
    print("QVWIN %d\\t" + w.internalId + "\\t" + w.caption + "\\t" + [f.x, f.y, f.width, f.height].join(",") +
          "\\t" + [c.x, c.y, c.width, c.height].join(",") + "\\t" + (w === active) + "\\t" +
          w.desktopFileName + "\\t" + w.minimizable + "\\t" + w.maximizable);
}
print("QVWIN %d done");
"""


_RESIZE_SCRIPT = """
var windows = workspace.windowList ? workspace.windowList() : workspace.clientList();
for (var i = 0; i < windows.length; i++) {
    var w = windows[i];
    if (String(w.internalId) == "WINDOW_ID") {
        var f = w.frameGeometry;
        try {
            w.frameGeometry = Qt.rect(f.x, f.y, NEW_WIDTH, NEW_HEIGHT);
        } catch (e) {
            print("QVWIN %d\t" + e);
        }
    }
}
print("QVWIN %d done");
"""


def _numbers(text):
    """"x,y,w,h" as numbers, whole where they are (at scale 1 always)."""
    values = [float(v) for v in text.split(",")]
    return tuple(int(v) if v.is_integer() else v for v in values)


def missing_parts():
    reason = wayland_desktop.missing_parts(TOOLS)
    if reason is None and not glob.glob("/usr/lib/*/qt*/plugins/org.kde.kdecoration*/*breeze*.so"):
        return "KWin's Breeze title bars (kwin-style-breeze) are not installed"
    return reason


class KWinDesktop(wayland_desktop.WindowsFromViews, wayland_desktop.WaylandDesktop):
    """KWin in an Xvfb for the length of a `with` block. Its windows carry
    `frame`, KWin's frame with its title bar, besides the client
    rectangle, and `buttons`, the title bar's (minimise, maximise) as KWin
    shows them."""

    kind = "kwin"

    def __init__(self, artifacts_dir, test_name, scale=1):
        super().__init__(artifacts_dir, test_name, scale)
        # KWin keeps a modal dialog in front of its parent itself.
        self.raises_activated = True
        self._queries = itertools.count()
        self._numbers = {}  # KWin's window id -> a number of ours

    def _start_window_manager(self):
        runtime = self.env["XDG_RUNTIME_DIR"]
        # Debian's KWin carries a file capability (to raise its own limits);
        # where a process may not gain it (a container) the program does not
        # start at all. A copy has none, and KWin runs without it.
        kwin = os.path.join(self.env["HOME"], "kwin_wayland")
        shutil.copy(shutil.which("kwin_wayland"), kwin)
        os.chmod(kwin, 0o755)
        self.script = os.path.join(self.env["HOME"], "windows.js")
        args = ["--x11-display", self.display, "--width", str(wayland_desktop.WIDTH),
                "--height", str(wayland_desktop.HEIGHT), "--socket", "wayland-kwin", "--no-lockscreen"]
        if self.scale != 1:
            args += ["--scale", f"{self.scale:g}"]
            self._write_output_config()
        self.spawn([kwin, *args], "kwin.log", extra_env=dict(
            self.outer_env, XDG_RUNTIME_DIR=runtime,
            DBUS_SESSION_BUS_ADDRESS=self.env["DBUS_SESSION_BUS_ADDRESS"]))
        try:
            harness.wait_for("KWin's socket",
                             lambda: os.path.exists(os.path.join(runtime, "wayland-kwin")), timeout=20)
            self.env["WAYLAND_DISPLAY"] = "wayland-kwin"
            harness.wait_for("KWin's scripting", lambda: self._list() is not None, timeout=20)
        except harness.StepFailed as err:
            raise harness.StepFailed(f"{err}: {self.log('kwin.log')}") from None

    def _write_output_config(self):
        """KWin 6 takes its output's scale from its own configuration, which
        it writes at scale 1 on its first start, whatever --scale says: the
        output's configuration is written first, at the desktop's scale.
        KWin 5 has no such file and takes --scale."""
        config = os.path.join(self.env["HOME"], ".config")
        os.makedirs(config, exist_ok=True)
        mode = {"width": round(wayland_desktop.WIDTH * self.scale),
                "height": round(wayland_desktop.HEIGHT * self.scale), "refreshRate": 60000}
        outputs = [{"connectorName": "X11-0", "mode": mode, "scale": self.scale, "transform": "Normal"}]
        setups = [{"lidClosed": False, "outputs": [{"enabled": True, "outputIndex": 0,
                                                     "position": {"x": 0, "y": 0}, "priority": 0}]}]
        path = os.path.join(config, "kwinoutputconfig.json")
        with open(path, "w") as f:
            json.dump([{"name": "outputs", "data": outputs}, {"name": "setups", "data": setups}], f)
        if self.user is not None:
            for name in (config, path):
                os.chown(name, self.user.pw_uid, self.user.pw_gid)

    # -- reading the screen ----------------------------------------------

    def _run_script(self, text):
        """Runs a script in KWin; returns the lines it printed after its
        marker, or None when KWin does not answer."""
        number = next(self._queries)
        with open(self.script, "w") as f:
            f.write(text.replace("%d", str(number)))
        os.chmod(self.script, 0o644)
        name = f"quorvel-script-{number}"
        send = ["dbus-send", "--session", "--dest=org.kde.KWin", "--print-reply", "/Scripting"]
        loaded = self.run_as_user([*send, "org.kde.kwin.Scripting.loadScript", f"string:{self.script}",
                                   f"string:{name}"])
        if loaded.returncode != 0:
            return None
        self.run_as_user([*send, "org.kde.kwin.Scripting.start"])
        marker = f"QVWIN {number}\t"

        def printed():
            log = self.log("kwin.log")
            if f"QVWIN {number} done" not in log:
                return None
            return ([line.split(marker, 1)[1] for line in log.splitlines() if marker in line],)

        try:
            lines, = harness.wait_for("KWin's script", printed, timeout=5)
        except harness.StepFailed as err:
            tail = "\n".join(self.log("kwin.log").splitlines()[-5:])
            raise harness.StepFailed(f"{err}; KWin's log ends:\n{tail}") from None
        finally:
            self.run_as_user([*send, "org.kde.kwin.Scripting.unloadScript", f"string:{name}"])
        return lines

    def _list(self):
        """KWin's windows as dicts, or None when KWin does not answer."""
        lines = self._run_script(_LIST_SCRIPT)
        if lines is None:
            return None
        found = []
        for line in lines:
            wid, title, frame, client, active, app_id, minimise, maximise = line.split("\t")
            found.append({"wid": wid, "title": title, "frame": _numbers(frame),
                          "client": _numbers(client), "active": active == "true",
                          "app_id": app_id, "buttons": (minimise == "true", maximise == "true")})
        return found

    def _views(self):
        windows = []
        for view in self._list() or []:
            wid = self._numbers.setdefault(view["wid"], len(self._numbers) + 1)
            window = harness.Window(wid, view["title"], *view["client"])
            window.frame, window.app_id, window.active = view["frame"], view["app_id"], view["active"]
            window.buttons = view["buttons"]
            windows.append(window)
        return windows

    def windows_titled(self, title):
        # KWin shows a caption with its runs of blanks made one.
        return [w for w in self.windows() if w.title == " ".join(title.split())]

    def focused(self, window):
        return any(w.wid == window.wid and w.active for w in self._views())

    def top_level_report(self):
        return "\n".join(f"  {w!r} frame {w.frame}{'  active' if w.active else ''}" for w in self._views()) \
            or "  none"

    screenshot = harness.Desktop.screenshot

    def resize(self, window, width, height):
        """A resize of the window's frame by the compositor, as a player's
        window rule or binding does."""
        kwin_id = next(k for k, v in self._numbers.items() if v == window.wid)
        self._run_script(_RESIZE_SCRIPT.replace("WINDOW_ID", kwin_id).replace("NEW_WIDTH", str(width))
                         .replace("NEW_HEIGHT", str(height)))
