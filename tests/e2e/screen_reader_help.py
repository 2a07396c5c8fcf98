"""The help window heard whole with the screen reader Orca, the keys alone,
checked by what Orca says (its debug log): say-all reads the help from the
top to its end, the three pictures as their alternative texts in their
places, and the game complains of nothing when it ends; Down reads the line
below the title; Tab reaches a link of the contents, Return follows it, and
Tab then goes on from the topic it led to, link by link, to the solution's
link, which Return follows.

Without Orca (or its speech server) the test is skipped, saying why."""

import os
import re
import time

import harness
import orca_session
import screen_reader
from accessibility import start_bus_launcher
from screen_reader import open_help, told

# A player presses again only once the last press's answer is heard, never
# within a tenth of a second of it.
PACE = 0.15

# What the game's toolkit prints when a caret is set outside the text.
CARET_COMPLAINT = "out of range"

# Each stretch say-all reads, line breaks and all, and its offsets.
SAID_ALL = re.compile(orca_session.SAID_ALL_TEXT)

# Where the game says its caret went.
CARET_MOVED = orca_session.CARET_MOVED


def read_by_say_all(orca):
    """What say-all has read so far, as one text."""
    return "".join(text for text, _start, _end in SAID_ALL.findall(orca.log()))


def telling(orca, html):
    """Whether a line is the game telling the link Tab reached. Before Qt 6.8
    the game shows a notification, which Orca says after the link's line and
    its selection; from Qt 6.8 on it sends an announcement, which Orca says
    as it is, and alone."""
    links = {re.sub(r"<[^>]*>", "", a) for a in re.findall(r'<a href="#[^"]*">(.*?)</a>', html)}

    def told_link(line):
        if line.startswith("notification "):
            return True
        return told(line) in links and "object:announcement for" in orca.log()
    return told_link


def help_file(args):
    """The help file beside the program, which is the one the game shows."""
    with open(os.path.join(os.path.dirname(args.program), "pelq.hlp"), encoding="utf-8") as f:
        return f.read()


def alt_texts(html):
    return re.findall(r'<img [^>]*alt="([^"]*)"', html)


def headings(html):
    """The topics' headings, in the file's order."""
    return [re.sub(r"<[^>]*>", "", h) for h in re.findall(r"<h[23]>(.*?)</h[23]>", html)]


def scenario(desktop, args):
    with desktop.step("orca"):
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = desktop.env["DBUS_SESSION_BUS_ADDRESS"]
        start_bus_launcher(desktop)
        orca = orca_session.Orca(desktop)
    try:
        listen(desktop, args, orca)
    finally:
        orca.keep(os.path.join(args.artifacts, f"{args.name}-orca-debug.log"))


def listen(desktop, args, orca):
    html = help_file(args)
    pictures = alt_texts(html)
    assert len(pictures) == 3, pictures
    game = harness.start_game(desktop, args)

    def press(key, what, match, timeout=20.0):
        # At a player's pace: Orca 48 drops a second announcement of one
        # program within a tenth of a second.
        time.sleep(PACE)
        since = orca.count()
        desktop.key(key)
        at = orca.wait_spoken(what, match, since, timeout)
        return orca.spoken()[at]

    with desktop.step("help-opened"):
        orca.wait_spoken("the main window with Exit focused", lambda line: "Exit" in line, 0, 20)
        since = orca.count()
        viewer = open_help(desktop, orca)
        orca.wait_spoken("the help document",
                         lambda line: re.match(r"Quorvelのヘルプ(?!\(H\))", line), since)

    with desktop.step("say-all-to-the-end"):
        desktop.key("KP_Add")
        # The file's last lines: the solution's end and the way back.
        last = re.sub(r"<[^>]*>", "", html.split("<h2>")[-1]).split()[-2:]

        def reached_the_end():
            read = read_by_say_all(orca)
            return read.rstrip().endswith(last[-1]) and last[0] in read
        try:
            harness.wait_for(f"say-all to read the help to {last}", reached_the_end, timeout=60)
        except harness.StepFailed as failure:
            raise harness.StepFailed(f"{failure}; say-all read {read_by_say_all(orca)[-1500:]!r}") from None

        # Having read the last line, say-all puts the caret at the end of
        # what it read last: the game says the caret went there, and has
        # nothing to complain of.
        def caret_set():
            log = orca.log()
            last = list(SAID_ALL.finditer(log))[-1]
            return last.group(3) in CARET_MOVED.findall(log, last.start())
        try:
            harness.wait_for("say-all to put the caret at the end", caret_set, timeout=10)
        finally:
            output = desktop.log("game.log")
            assert CARET_COMPLAINT not in output, output[-2000:]

    with desktop.step("pictures-read"):
        # Every topic in order, and each picture's words where the file has
        # the picture.
        read = read_by_say_all(orca)
        assert "[OBJ]" not in read, "a picture was read as an object"
        at = 0
        for piece in re.split(r"(<img [^>]*>|<h[23]>.*?</h[23]>)", html):
            if piece.startswith("<img"):
                piece = "図：" + alt_texts(piece)[0]
            elif piece.startswith("<h"):
                piece = headings(piece)[0]
            else:
                continue
            found = read.find(piece, at)
            assert found >= 0, f"say-all did not read {piece!r} after {read[max(0, at - 200):at]!r}"
            at = found + len(piece)

    with desktop.step("help-by-the-arrow-keys"):
        # The title, then the line below it: the start of the help's first
        # paragraph, as far as the window's width lets the line run.
        title = re.sub(r"<[^>]*>", "", re.search(r"<h1>(.*?)</h1>", html).group(1))
        # Orca says the title's line, or only its first letter when it takes
        # the key for a move by one character.
        press("ctrl+Home", "the title", lambda line: line.strip() and title.startswith(line.strip()))
        first = re.sub(r"<[^>]*>", "", re.search(r"<p>(.*?)</p>", html, re.S).group(1))
        press("Down", "the first line of the help's first paragraph",
              lambda line: len(line.strip()) > len(title) and first.startswith(line.strip()))

    with desktop.step("tab-after-a-followed-link"):
        TOLD = telling(orca, html)
        desktop.key("ctrl+Home")
        # From the text's top the contents' links come first; the hints are
        # the last of them.
        for _tab in range(12):
            link = told(press("Tab", "a link", TOLD))
            if link == "うまく解くためのヒント":
                break
        assert link == "うまく解くためのヒント", f"Tab never reached the hints, last {link!r}"
        press("Return", "the hints' heading", lambda line: told(line) == "うまく解くためのヒント")
        # On from the topic: its two links to boards, then the solution's.
        for following in ("スペインタイプ", "フランスタイプ", "答えを見る"):
            link = told(press("Tab", f"the link {following}", TOLD))
            assert link == following, f"after the followed link Tab reached {link!r}, not {following!r}"
        press("Return", "the solution's heading", lambda line: told(line) == "解き方の例")

    with desktop.step("help-closed"):
        # The game's window takes the focus back, on Exit.
        press("Escape", "Exit", lambda line: "Exit" in line)
        desktop.wait_gone(viewer)

    with desktop.step("exit"):
        desktop.key("space")
        status, left = game.wait_exit()
        assert status == 0, f"exit status {status}"
        assert not left, f"processes left running: {left}"
        output = desktop.log("game.log")
        assert CARET_COMPLAINT not in output, output[-2000:]


if __name__ == "__main__":
    screen_reader.main(__file__, scenario)
