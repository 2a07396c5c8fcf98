"""A whole English game won with the keys alone while the screen reader Orca
runs, checked by what Orca says (its debug log's spoken lines): the board's
name on entering it with Tab, each hole's name and content as the arrow keys
move the focus (one hole, never a whole row), a refused press saying why, a
held Space picking up once, after each jump made with Space the landing
hole's content and the new count, Initialize heard as the board and its
count, and the victory dialog. Then the square board chosen from the board:
its message says Space, the focus is back on the board, Space takes the first
marble off with the count, and a won game; and the French board played to
its best end, the dead end told with the count. Then the help window read by Orca's say-all, in order, and
line by line with the arrow keys, a link reached with Tab and followed with
Return; and nothing heard from the hidden controls
all along.

Without Orca (or its speech server) the test is skipped, saying why."""

import os
import re
import sys
import time

import harness
import orca_session
from accessibility import (BOARD_NAME, HOLE, MARBLE, PICKED_UP, WIDTH, Listener, count_caption,
                           place_name, run_in_system_python, start_bus_launcher)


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


def told_through(orca, since, at):
    """What Orca said from line `since` to line `at`, one piece of news: Orca
    48 reads the focused hole again with its new content itself, and the
    game's news says only what follows it."""
    return "、".join(re.sub(r"^-?\d+列 -?\d+行、", "", told(line))
                    for line in orca.spoken()[since:at + 1])


def jump_heard(said, remaining, end="", wins=False):
    """Whether Orca told a jump: the landing hole's content and the count,
    then `end`. The winning jump opens the victory dialog, which Orca 48
    reads before the news and in place of the landing hole."""
    if said == f"{MARBLE}、{count_caption(remaining)}{end}":
        return True
    return wins and harness.VICTORY_TITLE in said and said.endswith(count_caption(remaining))


def last_word(line):
    """What a hole holds, as a line about it ends: the news, or the hole
    read again."""
    return told(line).split("、")[-1]


ARROWS = {"Left": (-1, 0), "Right": (1, 0), "Up": (0, -1), "Down": (0, 1)}


# -- the board: the keys a player uses and what Orca says ------------------

# A player presses again only once the last press's answer is heard: never
# within a tenth of a second of letting go of the key.
PACE = 0.15
PLACE = re.compile(r"-?\d+列 -?\d+行")
REFUSED_NO_JUMP = "跳べる先がありません"
DEAD_END = "もう跳べる玉がありません"


class Board:
    """One board as the keys play it: its holes as grid indices of a grid
    `width` wide, numbered for the player from grid column and row 2."""

    def __init__(self, diagram, width):
        self.width = width
        self.holes = set()
        for r, line in enumerate(harness.tidy(diagram).splitlines()):
            for c, symbol in enumerate(line):
                if symbol in "O.":
                    self.holes.add(c + 2 + width * (r + 2))

    def place(self, k):
        return f"{k % self.width - 2}列 {k // self.width - 2}行"

    def target(self, k, key):
        """The hole next to k that way; k itself at the edge."""
        dc, dr = ARROWS[key]
        to = k % self.width + dc + self.width * (k // self.width + dr)
        inside = 0 <= k % self.width + dc < self.width
        return to if inside and to in self.holes else k

    def path(self, start, goal):
        paths = {start: []}
        frontier = [start]
        while frontier and goal not in paths:
            following = []
            for k in frontier:
                for key in ARROWS:
                    to = self.target(k, key)
                    if to not in paths:
                        paths[to] = paths[k] + [(key, to)]
                        following.append(to)
            frontier = following
        return paths[goal]


class KeyPlayer:
    """Plays a board with the arrows and Space, checking after every key
    that Orca said the one hole the focus landed on, then what it holds,
    and after every press what the press came to."""

    def __init__(self, desktop, orca, board, focus, contents):
        self.desktop, self.orca, self.board = desktop, orca, board
        self.focus, self.contents = focus, contents

    def said_since(self, since):
        return self.orca.spoken()[since:]

    def arrow(self, key, to):
        since = self.orca.count()
        self.desktop.key(key)
        name = self.board.place(to)
        said = f"{name}、{self.contents[to]}"
        self.orca.wait_spoken(said, lambda line: said in line, since, 20)
        places = [p for line in self.said_since(since) for p in PLACE.findall(line)]
        assert places == [name], f"after {key} onto {name} Orca named {places}"
        self.focus = to

    def go_to(self, goal):
        for key, to in self.board.path(self.focus, goal):
            self.arrow(key, to)

    def press(self, what, match):
        """Space, and all Orca said of it up to the line that matches."""
        since = self.orca.count()
        time.sleep(PACE)
        self.desktop.key("space")
        at = self.orca.wait_spoken(what, match, since, 20)
        return told_through(self.orca, since, at)

    def jump(self, k_from, k_to, remaining, end="", wins=False):
        """One jump; `end` is what Orca adds after the count, if anything;
        `wins`: the jump that wins."""
        self.go_to(k_from)
        self.press(f"{self.board.place(k_from)} picked up", lambda line: PICKED_UP in line)
        self.go_to(k_to)
        said = self.press(f"the landing hole and the count {remaining}",
                          lambda line: count_caption(remaining) in line)
        assert jump_heard(said, remaining, end, wins), f"after the jump Orca said {said!r}"
        for k in (k_from, (k_from + k_to) // 2):
            self.contents[k] = HOLE
        self.contents[k_to] = MARBLE


def refused_press_says_why(player):
    """Space on a marble with no jump open: Orca says why, and the board
    stays as it was."""
    line = player.press("why the press did nothing", lambda line: REFUSED_NO_JUMP in line)
    assert told(line) == REFUSED_NO_JUMP, line


def held_space_acts_once(player, k, holds=3):
    """Space held for a second on a marble that can jump, `holds` times:
    each hold picks it up or puts it back once, however long it repeats."""
    player.go_to(k)
    for hold in range(holds):
        since = player.orca.count()
        player.desktop.xdotool("keydown", "space", "sleep", "1.0", "keyup", "space")
        want = PICKED_UP if hold % 2 == 0 else MARBLE
        player.orca.wait_spoken(f"hold {hold + 1}: {want}", lambda line: last_word(line) == want,
                                since, 20)
        time.sleep(0.8)  # for any repeat to be told
        news = [last_word(line) for line in player.said_since(since)
                if last_word(line) in (PICKED_UP, MARBLE)]
        assert news == [want], f"hold {hold + 1} of Space was told {news}"
    # An odd number of holds leaves the marble picked up.
    return holds % 2 == 1


def menu_item_seen(orca, caption):
    """How often Orca's log names the menu item `caption`: Orca 43 writes
    [menu item | caption], Orca 48 [menu item: 'caption']."""
    log = orca.log()
    return log.count(f"menu item | {caption}]") + log.count(f"menu item: '{caption}']")


def choose_board(desktop, orca, letter):
    """The board menu item of access key `letter` from the Options menu,
    once its first item has the focus; a key that reaches the menu before
    its popup does is lost, so the menu is opened again."""
    first_item = "初期化(I)"
    for _attempt in range(3):
        seen = menu_item_seen(orca, first_item)
        desktop.key("alt+o")
        try:
            harness.wait_for("the Options menu's first item",
                             lambda: menu_item_seen(orca, first_item) > seen)
        except harness.StepFailed:
            desktop.key("Escape")
            continue
        desktop.key(letter)
        return
    raise harness.StepFailed("the Options menu never opened")


def square_board_after_its_message(desktop, orca, args):
    """From the board, the square board by its menu item: the message says
    Space; once it is closed the focus is on the board's first hole, and
    Space takes that marble off, told with the count. Then a won game."""
    opening, jumps = harness.winning_game(args, "spanish")
    board = Board(harness.SPANISH_START, 8)
    first = min(board.holes)
    since = orca.count()
    choose_board(desktop, orca, "s")
    orca.wait_spoken("the message that says Space", lambda line: "スペースキー" in line, since, 20)
    since = orca.count()
    desktop.key("Return")
    at = orca.wait_spoken("the first hole again", lambda line: board.place(first) in line, since, 20)
    contents = {k: MARBLE for k in board.holes}
    player = KeyPlayer(desktop, orca, board, first, contents)
    if opening != first:
        player.go_to(opening)
    line = player.press("the first marble off and the count",
                        lambda line: count_caption(15) in line)
    assert told(line) == f"{HOLE}、{count_caption(15)}", line
    contents[opening] = HOLE
    remaining = 15
    for k_from, k_to in jumps:
        remaining -= 1
        player.jump(k_from, k_to, remaining, wins=remaining == 1)
    victory = desktop.wait_window(harness.VICTORY_TITLE)
    orca.wait_spoken("the victory dialog", lambda line: harness.VICTORY_TITLE in line, at)
    since = orca.count()
    desktop.key("Return")
    orca.wait_spoken("the landing hole again", lambda line: board.place(player.focus) in line, since, 20)
    desktop.wait_gone(victory)


def french_board_to_its_dead_end(desktop, orca, args):
    """The French board from the square one, the focus kept on the board,
    played to its best end: the last jump tells the dead end with the
    count, once."""
    _opening, jumps = harness.winning_game(args, "french-best")
    board = Board(harness.FRENCH_START, WIDTH)
    since = orca.count()
    choose_board(desktop, orca, "f")
    orca.wait_spoken("the French board and its count",
                     lambda line: "フランスタイプの盤" in line and count_caption(36) in line, since, 20)
    # The square board's hole under the focus has no twin here: the French
    # board's first hole takes the focus.
    first = min(board.holes)
    orca.wait_spoken("the French board's first hole", lambda line: board.place(first) in line, since, 20)
    contents = {k: MARBLE for k in board.holes}
    contents[5 + WIDTH * 5] = HOLE
    player = KeyPlayer(desktop, orca, board, first, contents)
    remaining = 36
    for number, (k_from, k_to) in enumerate(jumps, 1):
        remaining -= 1
        last = number == len(jumps)
        player.jump(k_from, k_to, remaining, f"、{DEAD_END}" if last else "")
    assert remaining == 2, remaining
    heard = [line for line in orca.spoken() if DEAD_END in line]
    assert len(heard) == 1, f"the dead end was told {len(heard)} times"


def board_games(desktop, orca, args):
    """From Initialize into the board, the square board won and the French
    board played to its end; then back to Initialize."""
    with desktop.step("square-board"):
        since = orca.count()
        desktop.key("Tab")
        orca.wait_spoken("the English board", lambda line: BOARD_NAME in line, since, 20)
        square_board_after_its_message(desktop, orca, args)
    with desktop.step("french-board"):
        french_board_to_its_dead_end(desktop, orca, args)
    with desktop.step("back-to-initialize"):
        since = orca.count()
        desktop.key("shift+Tab")
        orca.wait_spoken("Initialize", lambda line: "Initialize" in line, since, 20)


def open_help(desktop, orca):
    """The help window from the Help menu's first item, by its access key
    and Return once the item has the focus (Orca 43 says nothing of Qt's
    menu items, but its log has them). A key that reaches the menu before
    its popup does is lost: then the menu is closed and opened again."""
    for _attempt in range(3):
        seen = menu_item_seen(orca, "Quorvelのヘルプ(H)")
        desktop.key("alt+h")
        harness.wait_for("the help menu's first item",
                         lambda: menu_item_seen(orca, "Quorvelのヘルプ(H)") > seen)
        desktop.key("Return")
        try:
            return desktop.wait_window(harness.HELP_TITLE)
        except harness.StepFailed:
            desktop.key("Escape")
    raise harness.StepFailed("the help window never opened")


def scenario(desktop, args):
    _opening, jumps = harness.winning_game(args, "english")
    assert len(jumps) == 31, f"{len(jumps)} jumps"
    board = Board(harness.ENGLISH_START, WIDTH).holes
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
        """The hole's place and what it holds."""
        said = f"{place_name(k)}、{content}"
        heard(said, lambda line: said in line, since)

    def press(key, what, match, timeout=20.0):
        since = orca.count()
        if key == "space":
            time.sleep(PACE)
        desktop.key(key)
        at = heard(what, match, since, timeout)
        return orca.spoken()[at]

    def press_space(what, match):
        """Space, and all Orca said of it up to the line that matches."""
        since = orca.count()
        time.sleep(PACE)
        desktop.key("space")
        return told_through(orca, since, heard(what, match, since))

    with desktop.step("focus-on-exit"):
        heard("the main window with Exit focused", lambda line: "Exit" in line, 0, timeout=20)

    with desktop.step("tab-into-the-board"):
        press("Tab", "Initialize", lambda line: "Initialize" in line)
        since = orca.count()
        desktop.key("Tab")
        first = min(board)
        heard("the board's name", lambda line: BOARD_NAME in line, since)
        heard_hole(first, MARBLE, since)

    with desktop.step("refused-press"):
        # The first hole, (4, 2), has no jump open at the start.
        refused_press_says_why(KeyPlayer(desktop, orca, Board(harness.ENGLISH_START, WIDTH), first,
                                         {}))

    focus = first
    remaining = 32
    position = harness.Position(harness.ENGLISH_START, WIDTH)
    contents = {k: MARBLE for k in board}
    contents[5 + WIDTH * 5] = HOLE

    def go_to(goal):
        nonlocal focus
        for key, to in Board(harness.ENGLISH_START, WIDTH).path(focus, goal):
            since = orca.count()
            desktop.key(key)
            heard_hole(to, contents[to], since)
            focus = to

    with desktop.step("held-space"):
        player = KeyPlayer(desktop, orca, Board(harness.ENGLISH_START, WIDTH), focus, contents)
        held_space_acts_once(player, jumps[0][0], holds=2)
        focus = player.focus

    for number, (k_from, k_to) in enumerate(jumps, 1):
        with desktop.step(f"jump-{number}"):
            go_to(k_from)
            press("space", f"{place_name(k_from)} picked up", lambda line: PICKED_UP in line)
            go_to(k_to)
            remaining -= 1
            # The landing hole keeps the focus; the last jump opens the
            # victory dialog once this has been told.
            said = press_space(f"the landing hole and the count {remaining}",
                               lambda line: count_caption(remaining) in line)
            assert jump_heard(said, remaining, wins=remaining == 1), f"after the jump Orca said {said!r}"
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

    board_games(desktop, orca, args)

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
        # Tab goes on from the caret, which say-all left near the text's end,
        # past its last link: from the text's top, a link of the contents.
        # Orca says the title's line, or only its first letter.
        press("ctrl+Home", "the help's title",
              lambda line: line.strip() and "Quorvelのヘルプ".startswith(line.strip()))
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


def main(script, scenario):
    """Runs `scenario` of `script` beside Orca, or skips where Orca cannot
    run here."""
    reason = orca_session.missing()
    if reason:
        harness.skip(reason)
    # pyatspi, which Orca and the bus launcher's check need, is the system
    # Python's.
    run_in_system_python(script)
    harness.main(scenario)


if __name__ == "__main__":
    main(__file__, scenario)
