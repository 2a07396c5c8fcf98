"""The game unpacked into folders whose names look like markup or hide
control characters, its help file beside it empty: the help viewer's message
names the folder at once, as
plain characters (its box no taller than for a harmless name of the same
length), and the game answers a click afterwards. One folder holds a pipe
"f" that its name points a picture at: read as markup, the box would wait on
the pipe for ever."""

import os
import time

import harness

# Each hostile name, with a harmless one of the same length to compare with.
FOLDERS = [
    ("heading", "<h1>BIG", "_h1_BIG"),
    ("picture from a pipe", '<img src="f">', "_img src=_f__"),
    ("newline and right-to-left override", "a\nb\u202ecod.exe", "a_b_cod.exe"),
    ("link", "<a href=x>y", "_a href=x_y"),
]


def fault_box(desktop, args, folder):
    """Starts the game's copy in `folder` (holding an empty help file),
    asks for help and returns the message box, then checks the game still
    plays."""
    game = harness.start_game(desktop, args, cwd=folder, program=harness.program_copy(args, folder))
    game.expect_board(harness.ENGLISH_START, 11)
    before = {w.wid for w in desktop.windows()}
    asked = time.monotonic()
    desktop.key("alt+h", "h")
    # The box must come at once: a box that reads its text as markup
    # would wait on the pipe for ever instead.
    box = harness.wait_for("the help message", lambda: next(
        (w for w in desktop.windows() if w.wid not in before), None), timeout=3)
    took = time.monotonic() - asked
    assert box.title == harness.HELP_TITLE, f"the new window is titled {box.title!r}"
    assert box.width < 400 or box.height < 300, f"a {box.width}x{box.height} window, not a message box"
    desktop.key("Return")
    desktop.wait_gone(box)
    game.click_cell(5, 3, 11)
    game.expect_board(harness.ENGLISH_PICKED_UP, 11)
    harness.stop_process(game.proc)
    return box, took


def scenario(desktop, args):
    for kind, hostile, harmless in FOLDERS:
        boxes = {}
        for name in (hostile, harmless):
            folder = os.path.join(desktop.scratch, name)
            os.mkdir(folder)
            open(os.path.join(folder, "pelq.hlp"), "wb").close()
            os.mkfifo(os.path.join(folder, "f"))
            with desktop.step(f"{kind}-{'hostile' if name == hostile else 'harmless'}"):
                boxes[name] = fault_box(desktop, args, folder)
        (box, took), (plain, _) = boxes[hostile], boxes[harmless]
        print(f"{kind}: box {box.width}x{box.height} after {took:.2f} s; harmless name {plain.width}x{plain.height}")
        assert box.height == plain.height, \
            f"{kind}: the box is {box.height} px high, {plain.height} px for a harmless name"
        assert abs(box.width - plain.width) < 40, \
            f"{kind}: the box is {box.width} px wide, {plain.width} px for a harmless name"


harness.main(scenario)
