"""A whole English game won with the keys alone while the screen reader Orca
runs, checked by what Orca says (its debug log's spoken lines): the board's
name on entering it with Tab, each hole's name and content as the arrow keys
move the focus, after each jump made with Space the landing hole's content
and the new count, Initialize heard as the board and its count, and the
victory dialog. Then the help window read by Orca's say-all, in order, and
line by line with the arrow keys, a link reached with Tab and followed with
Return; and nothing heard from the hidden controls
all along.

Without Orca (or its speech server) the test is skipped, saying why."""

import os
import re
import sys

import harness
import orca_session
from accessibility import (BOARD_NAME, HOLE, MARBLE, PICKED_UP, WIDTH, Listener, count_caption,
                           place_name, run_in_system_python, start_bus_launcher)


def holes():
    """The English board's holes as grid indices, read off the diagram."""
    found = set()
    for r, line in enumerate(harness.tidy(harness.ENGLISH_START).splitlines()):
        for c, symbol in enumerate(line):
            if symbol in "O.":
                found.add(c + 2 + WIDTH * (r + 2))
    return found


# The help's links by what they read, and the line of the topic each leads
# to (its heading).
TOPIC_LINKS = {
    "ゲームのルール": "ゲームのルール", "盤の種類": "盤の種類",
    "イギリスタイプ（33穴）": "イギリスタイプ（33穴）", "スペインタイプ（4×4、16穴）": "スペインタイプ（4×4、16穴）",
    "フランスタイプ（37穴）": "フランスタイプ（37穴）", "マウスでの遊び方": "マウスでの遊び方",
    "画面の見かた": "画面の見かた", "メニュー": "メニュー", "ボタン（Exit と Initialize）": "ボタン（Exit と Initialize）",
    "うまく解くためのヒント": "うまく解くためのヒント", "目次へ戻る": "目次",
}

def told(line):
    """What a notification said, without Orca's role name and full stop."""
    return re.sub(r"^notification |\.$", "", line.strip())


ARROWS = {"Left": (-1, 0), "Right": (1, 0), "Up": (0, -1), "Down": (0, 1)}


def arrow_target(k, key, board):
    """Where an arrow key takes the focus from hole k: the next hole that
    way, over any plain wood; k itself at the edge."""
    dc, dr = ARROWS[key]
    c, r = k % WIDTH + dc, k // WIDTH + dr
    while 0 <= c < WIDTH and 0 <= r < WIDTH:
        if c + WIDTH * r in board:
            return c + WIDTH * r
        c, r = c + dc, r + dr
    return k


def arrow_path(start, goal, board):
    """The fewest arrow keys from hole start to hole goal."""
    paths = {start: []}
    frontier = [start]
    while frontier and goal not in paths:
        following = []
        for k in frontier:
            for key in ARROWS:
                to = arrow_target(k, key, board)
                if to not in paths:
                    paths[to] = paths[k] + [(key, to)]
                    following.append(to)
        frontier = following
    return paths[goal]


def open_help(desktop, orca):
    """The help window from the Help menu's first item, by its access key
    and Return once the item has the focus (Orca says nothing of Qt's menu
    items, but its log has them). A key that reaches the menu before its
    popup does is lost: then the menu is closed and opened again."""
    for _attempt in range(3):
        seen = orca.log().count("menu item | Quorvelのヘルプ(H)]")
        desktop.key("alt+h")
        harness.wait_for("the help menu's first item",
                         lambda: orca.log().count("menu item | Quorvelのヘルプ(H)]") > seen)
        desktop.key("Return")
        try:
            return desktop.wait_window(harness.HELP_TITLE)
        except harness.StepFailed:
            desktop.key("Escape")
    raise harness.StepFailed("the help window never opened")


def scenario(desktop, args):
    _opening, jumps = harness.winning_game(args, "english")
    assert len(jumps) == 31, f"{len(jumps)} jumps"
    board = holes()
    assert len(board) == 33, len(board)

    with desktop.step("orca"):
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = desktop.env["DBUS_SESSION_BUS_ADDRESS"]
        start_bus_launcher(desktop)
        orca = orca_session.Orca(desktop)
        # Besides Orca, a listener for what only hidden controls would send.
        import pyatspi
        from gi.repository import GLib

        class HiddenControls(Listener):
            TYPES = ("object:text-caret-moved", "object:property-change:accessible-value",
                     "object:text-changed")

            def _on_event(self, event):
                self.heard.append((event.type, event.source.getRoleName() if event.source else None))

        hidden = HiddenControls(pyatspi, GLib)
    try:
        play(desktop, args, orca, jumps, board, hidden)
    finally:
        # What Orca heard and said, kept for reading after the run.
        orca.keep(os.path.join(args.artifacts, f"{args.name}-orca-debug.log"))


def play(desktop, args, orca, jumps, board, hidden):
    game = harness.start_game(desktop, args)
    game.expect_board(harness.ENGLISH_START, WIDTH)

    def heard(what, match, since, timeout=20.0):
        return orca.wait_spoken(what, match, since, timeout)

    def heard_hole(k, content, since):
        """The hole's name, then what it holds."""
        at = heard(f"the name {place_name(k)}", lambda line: place_name(k) in line, since)
        heard(f"{place_name(k)} holding {content}", lambda line: line.startswith(content), at)

    def press(key, what, match, timeout=20.0):
        since = orca.count()
        desktop.key(key)
        at = heard(what, match, since, timeout)
        return orca.spoken()[at]

    with desktop.step("focus-on-exit"):
        heard("the main window with Exit focused", lambda line: "Exit" in line, 0, timeout=20)

    with desktop.step("tab-into-the-board"):
        press("Tab", "Initialize", lambda line: "Initialize" in line)
        since = orca.count()
        desktop.key("Tab")
        first = min(board)
        heard("the board's name", lambda line: BOARD_NAME in line, since)
        heard_hole(first, MARBLE, since)

    focus = first
    remaining = 32
    position = harness.Position(harness.ENGLISH_START, WIDTH)
    contents = {k: MARBLE for k in board}
    contents[5 + WIDTH * 5] = HOLE

    def go_to(goal):
        nonlocal focus
        for key, to in arrow_path(focus, goal, board):
            since = orca.count()
            desktop.key(key)
            heard_hole(to, contents[to], since)
            focus = to

    for number, (k_from, k_to) in enumerate(jumps, 1):
        with desktop.step(f"jump-{number}"):
            go_to(k_from)
            press("space", f"{place_name(k_from)} picked up", lambda line: PICKED_UP in line)
            go_to(k_to)
            remaining -= 1
            # The landing hole keeps the focus; the last jump opens the
            # victory dialog once this has been told.
            line = press("space", f"the landing hole and the count {remaining}",
                         lambda line: count_caption(remaining) in line)
            assert f"{MARBLE}、{count_caption(remaining)}" in line, f"after the jump Orca said {line!r}"
            for k in (k_from, (k_from + k_to) // 2):
                contents[k] = HOLE
            contents[k_to] = MARBLE
            position.jump(k_from, k_to)

    with desktop.step("victory"):
        victory = desktop.wait_window(harness.VICTORY_TITLE)
        heard("the victory dialog", lambda line: harness.VICTORY_TITLE in line, 0)
        press("Return", "the landing hole again", lambda line: place_name(focus) in line)
        desktop.wait_gone(victory)
        game.expect_board(position.diagram(), WIDTH)

    with desktop.step("initialize"):
        press("shift+Tab", "Initialize", lambda line: "Initialize" in line)
        press("space", "the fresh board and its count",
              lambda line: BOARD_NAME in line and count_caption(32) in line)
        game.expect_board(harness.ENGLISH_START, WIDTH)

    with desktop.step("quiet-bus"):
        # The hidden record box took every jump's line and moved its caret,
        # its scroll bar moved: nothing of theirs reached the bus, and the
        # toolkit never complained of a caret it could not send.
        sent = hidden.take()
        assert not sent, f"the main window sent {sorted(set(sent))}"
        output = desktop.log("game.log")
        assert "does not implement text interface" not in output, output[-2000:]

    with desktop.step("help-read-by-say-all"):
        since = orca.count()
        viewer = open_help(desktop, orca)
        # Say-all reads from where Orca's focus is, so it waits for the
        # document itself to be told: the menu item that opened it bears the
        # same name, with its access key.
        heard("the help document", lambda line: re.match(r"Quorvelのヘルプ(?!\(H\))", line), since)
        desktop.key("KP_Add")
        # The contents, in the order they are written.
        order = ["Quorvelのヘルプ", "目次", "ゲームのルール", "盤の種類", "マウスでの遊び方", "画面の見かた"]

        def read_in_order():
            lines = orca.read_by_say_all()
            at = 0
            for topic in order:
                at = next((i for i in range(at, len(lines)) if topic in lines[i]), None)
                if at is None:
                    return False
                at += 1
            return True
        try:
            harness.wait_for(f"say-all to read {order} in order", read_in_order, timeout=20)
        except harness.StepFailed as failure:
            raise harness.StepFailed(f"{failure}; say-all read {orca.read_by_say_all()[:12]}") from None

    with desktop.step("help-by-the-arrow-keys"):
        # A key does not stop say-all at a known place: speech goes to a null
        # device, so say-all may already have read to the end (where Down has
        # no next line to say), or it moves the caret once more after the
        # key. So it reads on to where it ends, which is past the contents:
        # there is a line above it, and the line it ended on below that.
        orca.wait_say_all_done()
        # The file beside the program is the one the game shows.
        with open(os.path.join(os.path.dirname(args.program), "pelq.hlp"), encoding="utf-8") as f:
            help_text = re.sub(r"<[^>]*>", "", f.read())
        for key, which in (("Up", "the line before"), ("Down", "the next line")):
            press(key, f"{which} of the help", lambda line: len(line.strip()) > 1 and line.strip() in help_text)

    with desktop.step("help-link-by-tab"):
        # A link of the contents or of a topic's end, whichever comes next.
        link = told(press("Tab", "a link", lambda line: told(line) in TOPIC_LINKS))
        press("Return", f"the topic {link} leads to", lambda line: told(line) == TOPIC_LINKS[link])

    with desktop.step("help-closed"):
        desktop.key("Escape")
        desktop.wait_gone(viewer)

    with desktop.step("exit"):
        press("shift+Tab", "Exit", lambda line: "Exit" in line)
        desktop.key("space")
        status, left = game.wait_exit()
        assert status == 0, f"exit status {status}"
        assert not left, f"processes left running: {left}"


def main():
    reason = orca_session.missing()
    if reason:
        harness.skip(reason)
    # pyatspi, which Orca and the bus launcher's check need, is the system
    # Python's.
    run_in_system_python(__file__)
    harness.main(scenario)


if __name__ == "__main__":
    main()
