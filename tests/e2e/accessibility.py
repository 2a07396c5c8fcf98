"""The game through the accessibility bus, as a screen reader or an
automation tool meets it: the English board read as a table of named holes
where the player sees them, the hidden controls nowhere, a whole game won by
pressing cells through the bus alone with the count caption read and heard
after every jump, the victory dialog found on the bus and closed by its
button's action; then the French and Spanish boards chosen by their menu
items' actions, the opening message found as an alert and closed by its
button, the Spanish opening press; and the game ended by the Exit button's
action.

The test uses the session bus of its test desktop, starts the bus launcher
of at-spi2-core on it, and reads the bus with pyatspi, which only the
system Python has."""

import os
import subprocess
import sys

import harness

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
SYSTEM_PYTHON = "/usr/bin/python3"

MARBLE, HOLE, PICKED_UP = "グラス玉", "空き穴", "持ち上げたグラス玉"
BOARD_NAME = "イギリスタイプの盤"
WIDTH = 11


def run_in_system_python(script=__file__):
    """Starts `script` (this one unless told) again under the system Python,
    the one that has pyatspi."""
    if os.path.realpath(sys.executable) == os.path.realpath(SYSTEM_PYTHON):
        return
    env = dict(os.environ)
    # Nothing may lead pyatspi to another desktop's accessibility bus.
    for leads_elsewhere in ("DISPLAY", "AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS"):
        env.pop(leads_elsewhere, None)
    os.execve(SYSTEM_PYTHON, [SYSTEM_PYTHON, os.path.abspath(script), *sys.argv[1:]], env)


def role(acc):
    """The role by AT-SPI's number for it, named as pyatspi's constant for it
    without "ROLE_" (PUSH_BUTTON): the bus's own role names change between
    releases (at-spi2-core 2.56 calls a push button "button")."""
    import pyatspi
    return str(pyatspi.role.Role(acc.getRole())).removeprefix("ROLE_")


def place_name(k):
    """A cell's name as the help's solution counts: from 0 at grid column
    and row 2."""
    return f"{k % WIDTH - 2}列 {k // WIDTH - 2}行"


def count_caption(n):
    """"あと", the number with one leading blank, "個"."""
    return f"あと {n}個"


def children(acc):
    return [acc.getChildAtIndex(i) for i in range(acc.childCount)]


def walk(acc, depth=0):
    """Everything under acc, acc included."""
    yield acc
    if depth < 8:
        for child in children(acc):
            if child is not None:
                yield from walk(child, depth + 1)


def action_index(acc, name):
    action = acc.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    assert name in names, f"{acc.name!r} has the actions {names}, not {name!r}"
    return names.index(name)


def press(acc):
    """Presses acc through the bus and waits for its answer, which comes at
    once: a tool is never kept waiting on a cell or a button."""
    assert acc.queryAction().doAction(action_index(acc, "Press")), f"{acc.name!r} refused the press"


class Bus:
    """The accessibility bus itself, for a press whose answer cannot be
    awaited: a menu item answers only once the modal window it opens has
    closed, and meanwhile the test must find and close that window. The
    press is sent by a dbus-send of its own, which waits for the answer."""

    def __init__(self):
        done = subprocess.run(["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
                               "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                              capture_output=True, text=True, check=True)
        self.address = done.stdout.strip()

    def start_press(self, acc):
        """Returns the sender; wait() on it gives 0 once the answer came."""
        return subprocess.Popen(
            ["dbus-send", f"--bus={self.address}", "--print-reply",
             f"--reply-timeout={int(20000 * harness.SLOWDOWN)}", f"--dest={acc.app.bus_name}", acc.path,
             "org.a11y.atspi.Action.DoAction", f"int32:{action_index(acc, 'Press')}"],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


class Listener:
    """The name and description changes the game announces on the bus,
    as (event type, source name) pairs, heard once the events are pumped."""

    TYPES = ("object:property-change:accessible-name",
             "object:property-change:accessible-description")

    def __init__(self, pyatspi, glib):
        self.heard = []
        self.glib = glib
        pyatspi.Registry.registerEventListener(self._on_event, *self.TYPES)

    def _on_event(self, event):
        self.heard.append((event.type, event.source.name if event.source else None))

    def pump(self):
        context = self.glib.MainContext.default()
        while context.iteration(False):
            pass

    def take(self):
        self.pump()
        heard, self.heard = self.heard, []
        return heard


def menu_item(frame, caption):
    """An item of the menu bar's menus, by its caption as the bus shows it
    (the access key's "&" left out)."""
    bar = next(c for c in children(frame) if role(c) == "MENU_BAR")
    return next(acc for acc in walk(bar) if role(acc) == "MENU_ITEM" and acc.name == caption)


def start_bus_launcher(desktop):
    # Off the display: the bus and its registry are not the game's, and the
    # check for what the game leaves running looks for anything on it.
    desktop.spawn(["env", "-u", "DISPLAY", BUS_LAUNCHER, "--launch-immediately"],
                  "bus-launcher.log")

    def owned():
        done = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                               "/", "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"],
                              capture_output=True, text=True)
        return "boolean true" in done.stdout

    harness.wait_for("the accessibility bus", owned, timeout=10)


def scenario(desktop, args):
    _opening, jumps = harness.winning_game(args, "english")
    assert len(jumps) == 31, f"{len(jumps)} jumps"

    with desktop.step("bus"):
        # The desktop's session bus is this test's too: pyatspi and
        # dbus-send find it here.
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = desktop.env["DBUS_SESSION_BUS_ADDRESS"]
        start_bus_launcher(desktop)
        # Only now: pyatspi finds its bus when it is first imported.
        import pyatspi
        from gi.repository import GLib
        # Listening before the game starts, so the game knows from its first
        # moment that these events are wanted.
        listener = Listener(pyatspi, GLib)
        bus = Bus()
        desktop.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"

    game = harness.start_game(desktop, args)
    game.expect_board(harness.ENGLISH_START, WIDTH)

    with desktop.step("find-the-game"):
        registry = pyatspi.Registry.getDesktop(0)
        app = harness.wait_for("the game on the bus", lambda: next(
            (a for a in children(registry) if a is not None and a.name == "Quorvel"), None))
        frame = harness.wait_for("the main window on the bus", lambda: next(
            (w for w in children(app) if w.name == harness.MAIN_TITLE), None))
        client = next(c for c in children(frame) if role(c) == "FILLER")
        listing = [(role(c), c.name) for c in children(client)]
        assert listing == [("LABEL", count_caption(32)), ("TABLE", BOARD_NAME),
                           ("PUSH_BUTTON", "Initialize"), ("PUSH_BUTTON", "Exit")], listing
        label, board = children(client)[:2]

    with desktop.step("hidden-controls"):
        names = {acc.name for acc in walk(app)}
        for hidden in ("Process Save", "Board Save", "経過"):
            assert hidden not in names, f"{hidden!r} is on the bus"
        roles = [role(acc) for acc in walk(frame)]
        assert "TEXT" not in roles, "the hidden record box is on the bus"
        # The holes of the English board and nothing of the other grid, the
        # plain wood or the border.
        assert roles.count("TABLE_CELL") == 33, f"{roles.count('TABLE_CELL')} cells on the bus"

    with desktop.step("read-the-board"):
        table = board.queryTable()
        assert (table.nRows, table.nColumns) == (7, 7), (table.nRows, table.nColumns)
        want = {}
        for r, line in enumerate(harness.tidy(harness.ENGLISH_START).splitlines()):
            for c, symbol in enumerate(line):
                if symbol in "O.":
                    want[f"{c}列 {r}行"] = MARBLE if symbol == "O" else HOLE
        cells = {cell.name: cell for cell in children(board)}
        seen = {name: cell.description for name, cell in cells.items()}
        assert seen == want, f"the board reads {seen}"
        for name, cell in cells.items():
            assert role(cell) == "TABLE_CELL", (name, role(cell))
            action = cell.queryAction()
            actions = [action.getName(i) for i in range(action.nActions)]
            assert actions == ["Press"], f"{name} has the actions {actions}"
        # Where a tool finds a hole is where the player sees it.
        for k in (26, 38, 60, 94):
            col, row = k % WIDTH, k // WIDTH
            left, top, _, _ = (int(harness.px(v)) for v in game.cell_rect(col, row, WIDTH))
            x, y = game.screen_point(left, top)
            extents = cells[place_name(k)].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            assert (extents.x, extents.y, extents.width, extents.height) == (x, y, 32, 32), \
                f"{place_name(k)} at {extents.x},{extents.y} {extents.width}x{extents.height}, seen at {x},{y}"
            at = table.getAccessibleAt(row - 2, col - 2)
            assert at is not None and at.name == place_name(k), f"row {row - 2} column {col - 2}: {at}"
        listener.take()

    def reads(name, description):
        return lambda: listener.pump() or cells[name].description == description

    position = harness.Position(harness.ENGLISH_START, WIDTH)
    remaining = 32
    for number, (k_from, k_to) in enumerate(jumps, 1):
        over = (k_from + k_to) // 2
        with desktop.step(f"jump-{number}"):
            press(cells[place_name(k_from)])
            harness.wait_for(f"{place_name(k_from)} picked up", reads(place_name(k_from), PICKED_UP))
            # The last one opens the victory dialog; its press is answered
            # all the same.
            press(cells[place_name(k_to)])
            for k, content in ((k_from, HOLE), (over, HOLE), (k_to, MARBLE)):
                harness.wait_for(f"{place_name(k)} to hold {content}", reads(place_name(k), content))
            remaining -= 1
            harness.wait_for(f"the count {remaining}", lambda: label.name == count_caption(remaining))
            position.jump(k_from, k_to)
            # Each change was also told to whoever listens.
            heard = set(listener.take())
            for k in (k_from, over, k_to):
                assert ("object:property-change:accessible-description", place_name(k)) in heard, \
                    f"{place_name(k)} changed unheard: {sorted(heard)}"
            assert ("object:property-change:accessible-name", count_caption(remaining)) in heard, \
                f"the count changed unheard: {sorted(heard)}"

    with desktop.step("victory-on-the-bus"):
        victory_window = desktop.wait_window(harness.VICTORY_TITLE)
        dialog = harness.wait_for("the victory dialog on the bus", lambda: next(
            (w for w in children(app) if w.name == harness.VICTORY_TITLE), None))
        assert role(dialog) == "DIALOG", role(dialog)
        inside = [(role(c), c.name) for c in children(dialog)]
        assert inside == [("IMAGE", "Congratulation"), ("PUSH_BUTTON", "OK")], inside
        ok = children(dialog)[1]
        press(ok)
        desktop.wait_gone(victory_window)
        harness.wait_for("the victory dialog to leave the bus", lambda: all(
            w.name != harness.VICTORY_TITLE for w in children(app)))
        game.expect_board(position.diagram(), WIDTH)
        assert label.name == count_caption(1), label.name

    with desktop.step("french-by-its-menu-item"):
        listener.take()
        press(menu_item(frame, "ﾌﾗﾝｽﾀｲﾌﾟ(F)"))
        harness.wait_for("the French board on the bus", lambda: board.name == "フランスタイプの盤")
        # The inner corners are holes now.
        harness.wait_for("37 holes", lambda: board.childCount == 37)
        assert cells["3列 3行"].description == HOLE and children(board)[3].name == "1列 1行"
        harness.wait_for("the count 36", lambda: label.name == count_caption(36))
        heard = set(listener.take())
        assert ("object:property-change:accessible-name", "フランスタイプの盤") in heard, sorted(heard)
        game.expect_board(harness.FRENCH_START, WIDTH)

    with desktop.step("spanish-opening-message"):
        opening = bus.start_press(menu_item(frame, "ｽﾍﾟｲﾝﾀｲﾌﾟ(S)"))
        message_window = desktop.wait_window(harness.MESSAGE_TITLE)
        alert = harness.wait_for("the opening message on the bus", lambda: next(
            (w for w in children(app) if role(w) == "ALERT"), None))
        assert alert.name == harness.MESSAGE_TITLE, alert.name
        texts = [acc.name for acc in walk(alert)]
        assert "はじめにとるグラス玉をクリックしてからゲーム開始です。" in texts, texts
        press(next(acc for acc in walk(alert) if role(acc) == "PUSH_BUTTON"))
        desktop.wait_gone(message_window)
        assert opening.wait(10 * harness.SLOWDOWN) == 0, opening.stderr.read()

    with desktop.step("spanish-board"):
        spanish = harness.wait_for("the Spanish board on the bus",
                                   lambda: next((c for c in children(client) if role(c) == "TABLE"
                                                 and c.name == "スペインタイプの盤"), None))
        assert [c.name for c in children(client) if role(c) == "TABLE"] == ["スペインタイプの盤"]
        assert spanish.childCount == 16, spanish.childCount
        corner = spanish.queryTable().getAccessibleAt(0, 0)
        assert corner.name == "0列 0行", corner.name
        press(corner)
        harness.wait_for("the opening click to take the marble off", lambda: corner.description == HOLE)
        game.expect_board(harness.SPANISH_START.replace("OOOO", ".OOO", 1), 8)

    with desktop.step("exit-by-its-action"):
        exit_button = children(client)[3]
        assert exit_button.name == "Exit"
        press(exit_button)
        status, left = game.wait_exit()
        assert status == 0, f"exit status {status}"
        assert not left, f"processes left running: {left}"


if __name__ == "__main__":
    run_in_system_python()
    harness.main(scenario)
