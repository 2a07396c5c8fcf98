"""The screen reader Orca in a test desktop, set up by the harness alone:
nothing of it lands outside the desktop's scratch HOME. Speech goes through
a speech-dispatcher of the test's own to ALSA's null device; Orca reads its
settings file only (no set-up dialog) and writes a debug log line by line,
from which spoken() reads every line Orca says ("SPEECH OUTPUT").

The desktop's HOME is set before its session bus starts, so the
accessibility setting that Orca turns on stays in the desktop's gsettings."""

import json
import os
import re
import shutil
import subprocess
import harness
from accessibility import BUS_LAUNCHER, SYSTEM_PYTHON

ORCA = "/usr/bin/orca"
SPEECH_DISPATCHER = "/usr/bin/speech-dispatcher"
SPEECH_CONFIG = "/etc/speech-dispatcher"

# The name the test's Orca runs under. Orca allows one instance per user on
# the whole machine: it looks for any process of its user named "orca"
# (pgrep -x), refuses to start beside one, and `orca --replace` kills each
# it finds. Under a name of its own the test's Orca is none of those, so the
# player's own Orca, or another run's, neither stops it nor is stopped by it.
PROCESS_NAME = "quorvel-orca"

# Orca started through this: its own start-up (argument parsing, settings)
# runs unchanged, but it takes the test's process name instead of "orca",
# does not look for the player's instances, and opens its debug file
# line-buffered (Orca opens it as any file, block-buffered), so that every
# spoken line can be awaited.
#
# It also keeps the speech client from losing the end of a line. The client
# learns a line's number from the server's reply and only then listens for
# its end; the test's speech server has no voice and ends each line at once,
# so on a busy machine the end can come in between and is dropped (the
# client's own source warns of this). Say-all then waits forever for the
# line to end, Orca stays "in say-all" and says no caret move again. Here an
# event for a line not yet listened for is held until the client listens.
LINE_BUFFERED_ORCA = """
import builtins, ctypes, runpy, sys
log, name = sys.argv[1], sys.argv[2]
opened = builtins.open
def open_line_buffered(file, mode="r", buffering=-1, *args, **kwargs):
    if file == log:
        buffering = 1
    return opened(file, mode, buffering, *args, **kwargs)
builtins.open = open_line_buffered
def set_process_name(_name):
    sys.argv[0] = name
    ctypes.CDLL(None).prctl(15, name.encode(), 0, 0, 0)  # PR_SET_NAME
    return True
try:
    import speechd.client as speech_client
except ImportError:
    speech_client = None
handler = getattr(speech_client, "_CallbackHandler", None)
if handler and all(hasattr(handler, n) for n in ("__call__", "add_callback")):
    told = handler.__call__
    ends = (speech_client.CallbackType.END, speech_client.CallbackType.CANCEL)
    def call_or_hold(self, msg_id, client_id, type, **kwargs):
        with self._lock:
            held = self.__dict__.setdefault("held_events", {})
            if client_id == self._client_id and msg_id not in self._callbacks:
                held.setdefault(msg_id, []).append((type, kwargs))
                while len(held) > 64:
                    del held[next(iter(held))]
                return
        told(self, msg_id, client_id, type, **kwargs)
    def add_and_replay(self, msg_id, callback, event_types):
        with self._lock:
            ended, early = False, self.__dict__.get("held_events", {}).pop(msg_id, [])
            if early:
                from orca import debug
                note = getattr(debug, "print_message", None) or debug.println  # Orca 48, 43
                note(debug.LEVEL_INFO, f"SPEECH CLIENT: message {msg_id} was heard of before "
                     f"it was listened for: {[type for type, _ in early]}", True)
            for type, kwargs in early:
                if event_types is None or type in event_types:
                    callback(type, **kwargs)
                ended = ended or type in ends
            if not ended:
                self._callbacks[msg_id] = (callback, event_types)
    handler.__call__, handler.add_callback = call_or_hold, add_and_replay
launcher = runpy.run_path("%s", run_name="orca_launcher")["main"].__globals__
launcher["setProcessName"] = set_process_name
launcher["otherOrcas"] = lambda: []
sys.argv = ["orca", "--debug-file", log]
sys.exit(launcher["main"]())
""" % ORCA

# What the start-up above replaces in Orca's launcher.
LAUNCHER_HOOKS = ("main", "setProcessName", "otherOrcas")

# Where the system lets an ordinary user make one, the test's Orca runs in a
# user and process namespace of its own, with its own /proc: it sees none of
# the machine's processes, and whatever it starts ends with it. A chroot
# refuses these namespaces; there the process name alone keeps it apart.
NAMESPACE = ["unshare", "--user", "--map-current-user", "--pid", "--mount", "--mount-proc",
             "--fork", "--kill-child"]


def namespace_refused():
    """Why Orca cannot have namespaces of its own here, or None."""
    try:
        done = subprocess.run([*NAMESPACE, "true"], stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=10)
    except (OSError, subprocess.TimeoutExpired) as err:
        return str(err)
    return None if done.returncode == 0 else done.stderr.decode("utf-8", "replace").strip()


def processes_named(name):
    """Ids of this user's processes named `name`, found as Orca finds its
    other instances."""
    done = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", name], capture_output=True, text=True)
    return {int(pid) for pid in done.stdout.split()}

# The line, then the voice it is said in; a line said with its line break
# runs on into the log's next line (which Orca 48 indents), within the one
# log entry.
SPOKEN = re.compile(r"SPEECH OUTPUT: '((?:[^\n]|\n(?!\d\d:\d\d:))*)'(?:\{.*\}| .*)?$", re.MULTILINE)

# Say-all hands whole lines to the speech server, each logged as read
# ("DEFAULT SAY ALL: [text | name] 'line' (start-end" by Orca 43,
# "DEFAULT: SAY ALL: <Atspi.Accessible ...> 'line' (start-end" by Orca 48);
# a line read with its end keeps its line break, within the one log entry
# (the next entry starts with its time).
SAID_ALL_TEXT = (r"DEFAULT:? SAY ALL: (?:\[[^]]*\]|<[^>]*>) "
                 r"'((?:[^\n]|\n(?!\d\d:\d\d:))*?)' \((\d+)-(\d+)")
SAID_ALL = re.compile(SAID_ALL_TEXT)

# What Orca 43 and 48 log once say-all has handed out its last line.
SAY_ALL_ENDED = "DEFAULT: textLines complete"

# Where the game says its caret went.
CARET_MOVED = re.compile(r"EVENT MANAGER: object:text-caret-moved for .* \((\d+), \d+, \d+\)$", re.M)

# Desktop layout, speech on, no key echo (the test reads what the game
# makes Orca say, not the keys it presses), no braille, no first-run dialog.
SETTINGS = {
    "general": {
        "enableSpeech": True,
        "speechServerFactory": "orca.speechdispatcherfactory",
        "enableBraille": False,
        "enableBrailleMonitor": False,
        "enableKeyEcho": False,
        "enableEchoByCharacter": False,
        "enableEchoByWord": False,
        "enableEchoBySentence": False,
        "enableTutorialMessages": False,
        "keyboardLayout": 1,
        "orcaModifierKeys": ["Insert", "KP_Insert"],
        "activeProfile": ["Default", "default"],
        "startingProfile": ["Default", "default"],
        "firstStart": False,
    },
    "profiles": {"default": {"profile": ["Default", "default"]}},
    "pronunciations": {},
    "keybindings": {},
}


def missing():
    """Why Orca cannot run here, or None."""
    for path in (ORCA, SPEECH_DISPATCHER, BUS_LAUNCHER, SYSTEM_PYTHON):
        if not os.path.exists(path):
            return f"{path} is not installed (Debian's orca, speech-dispatcher, at-spi2-core)"
    if not os.path.isdir(SPEECH_CONFIG):
        return f"{SPEECH_CONFIG} is missing"
    # The name of its own is what keeps the test's Orca and the player's
    # apart, namespaces or not: the player's `orca --replace` kills any
    # process of the user named "orca", wherever it runs.
    with open(ORCA, encoding="utf-8", errors="replace") as f:
        launcher = f.read()
    hooks = [name for name in LAUNCHER_HOOKS if not re.search(rf"^def {name}\(", launcher, re.MULTILINE)]
    if hooks:
        return (f"this Orca's {ORCA} has no {' or '.join(hooks)} to replace, so the test's "
                "Orca cannot run under a name of its own beside the player's")
    return None


class Orca:
    """Orca running on `desktop`'s session and accessibility buses."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.home = desktop.env["HOME"]
        self.log_path = os.path.join(desktop.scratch, "orca-debug.log")
        self._write_settings()
        # The speech server first, off the display: it is ours, not a
        # process the game left behind; Orca finds it on its usual socket.
        desktop.spawn(["env", "-u", "DISPLAY", SPEECH_DISPATCHER, "--run-single", "--timeout", "0",
                       "--config-dir", self.speech_config],
                      "speech-dispatcher.log")
        socket = os.path.join(desktop.env["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
        harness.wait_for("the speech server", lambda: os.path.exists(socket), timeout=10)
        refused = namespace_refused()
        if refused:
            print(f"Orca runs without namespaces of its own ({refused}), as {PROCESS_NAME}", flush=True)
        self.proc = desktop.spawn([*([] if refused else NAMESPACE), SYSTEM_PYTHON, "-c", LINE_BUFFERED_ORCA,
                                   self.log_path, PROCESS_NAME], "orca.log")
        self.wait_spoken("Orca to start", lambda line: True, since=0, timeout=30)
        # The player's Orca, or another run's, finds no instance here.
        seen = processes_named("orca") & harness.descendants(desktop.started_pids())
        if seen:
            raise harness.StepFailed(f"the test's Orca is visible to other Orcas: {sorted(seen)}")
        if not processes_named(PROCESS_NAME) & harness.descendants({self.proc.pid}):
            raise harness.StepFailed(f"no process named {PROCESS_NAME}: {self.desktop.log('orca.log')[-2000:]}")

    def _write_settings(self):
        # ALSA's null device is every program's default sound card here.
        with open(os.path.join(self.home, ".asoundrc"), "w") as f:
            f.write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n")
        self.speech_config = os.path.join(self.home, ".config", "speech-dispatcher")
        shutil.copytree(SPEECH_CONFIG, self.speech_config)
        with open(os.path.join(self.speech_config, "speechd.conf"), "a") as f:
            f.write('\nAudioOutputMethod "alsa"\nAudioALSADevice "default"\n')
        prefs = os.path.join(self.home, ".local", "share", "orca")
        os.makedirs(prefs, exist_ok=True)
        with open(os.path.join(prefs, "user-settings.conf"), "w") as f:
            json.dump(SETTINGS, f, indent=1)

    def log(self):
        try:
            with open(self.log_path, encoding="utf-8", errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def spoken(self):
        """Every line Orca has said so far, in order."""
        return [m.group(1) for m in SPOKEN.finditer(self.log())]

    def read_by_say_all(self):
        """Every line say-all has read so far, in order."""
        return [m.group(1) for m in SAID_ALL.finditer(self.log())]

    def wait_say_all_done(self, timeout=120.0):
        """Waits until say-all has read to the text's end (Orca logs that its
        lines are done) and the game has told Orca the caret went to the end
        of the last line read. Speech may pause for seconds on a busy machine,
        so a quiet spell says nothing of the end."""
        def done():
            log = self.log()
            read = list(SAID_ALL.finditer(log))
            if not read or SAY_ALL_ENDED not in log[read[-1].end():]:
                return False
            return read[-1].group(3) in CARET_MOVED.findall(log, read[-1].start())

        try:
            harness.wait_for("say-all to read to the end", done, timeout=timeout, interval=0.1)
        except harness.StepFailed as failure:
            raise harness.StepFailed(f"{failure}; say-all read last {self.read_by_say_all()[-3:]}") from None

    def wait_spoken(self, what, match, since, timeout=10.0):
        """Waits until a line said after the first `since` ones matches;
        returns that line's index."""
        def said():
            lines = self.spoken()
            for i in range(since, len(lines)):
                if match(lines[i]):
                    return i + 1
            if self.proc.poll() is not None:
                raise harness.StepFailed(f"Orca ended ({self.proc.returncode}):\n"
                                         f"{self.desktop.log('orca.log')[-2000:]}")
            return None
        try:
            return harness.wait_for(what, said, timeout=timeout) - 1
        except harness.StepFailed as failure:
            raise harness.StepFailed(f"{failure}; Orca said since: {self.spoken()[since:][-20:]}") from None

    def keep(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(self.log())

    def count(self):
        return len(self.spoken())
