"""Help files someone else left where the game looks for its help (beside a
copy of the program, as in an unpacked download), opened from the Help menu:
tables nested 25 deep are refused with a message at once, sixty pictures of
5000 x 5000 pixels beside a help file do not keep the viewer from opening at
once; after each the game answers a click. Last, the game itself started in
a folder holding a help file of its own: the game's help opens, and nothing
of that folder is read."""

import os
import struct
import time
import zlib

import harness


def blank_png(path, width, height):
    """A one-bit PNG of the given size, all black: a few kilobytes on disk,
    a hundred megabytes once decoded."""
    row = b"\0" + bytes((width + 7) // 8)
    data = zlib.compress(row * height, 9)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 1, 0, 0, 0, 0))
                + chunk(b"IDAT", data) + chunk(b"IEND", b""))


def deep_tables(folder):
    with open(os.path.join(folder, "pelq.hlp"), "w") as f:
        f.write("<table><tr><td>" * 25 + "x")


def image_bomb(folder):
    blank_png(os.path.join(folder, "p0.png"), 5000, 5000)
    with open(os.path.join(folder, "p0.png"), "rb") as f:
        picture = f.read()
    for i in range(1, 60):
        with open(os.path.join(folder, f"p{i}.png"), "wb") as f:
            f.write(picture)
    with open(os.path.join(folder, "pelq.hlp"), "w") as f:
        f.write('<html><body><a name="contents"></a><h1>HELP</h1>'
                + "".join(f'<img src="p{i}.png">' for i in range(60)) + "</body></html>")


def untouched_times(folder):
    return {name: os.stat(os.path.join(folder, name)).st_atime for name in os.listdir(folder)}


def untouched(folder):
    """The access times of everything in `folder`, made old first, so that a
    read of any of them shows (relatime updates a time older than a day).
    A folder whose reads leave no time (noatime) could show nothing: the
    test's own read of a file there must show first."""
    old = time.time() - 3 * 86400
    for name in os.listdir(folder):
        os.utime(os.path.join(folder, name), (old, old))
    probe = os.path.join(folder, "read-by-the-test")
    with open(probe, "w") as f:
        f.write("x")
    os.utime(probe, (old, old))
    with open(probe) as f:
        f.read()
    if os.stat(probe).st_atime == old:
        harness.skip(f"reads leave no access time in {folder}, so none by the game would show")
    os.remove(probe)
    return untouched_times(folder)


# (name, what the folder gets, what answers, whether the game runs from a
# copy of it in the folder or from where it was built, in the folder)
CASES = [("deep-tables", deep_tables, "message", True), ("image-bomb", image_bomb, "viewer", True),
         ("current-folder", deep_tables, "viewer", False)]


def scenario(desktop, args):
    for name, make, answer, beside in CASES:
        folder = os.path.join(desktop.scratch, name)
        os.mkdir(folder)
        make(folder)
        program = harness.program_copy(args, folder) if beside else None
        times = None if beside else untouched(folder)
        game = harness.start_game(desktop, args, cwd=folder, program=program)
        game.expect_board(harness.ENGLISH_START, 11)
        with desktop.step(f"{name}-help"):
            before = {w.wid for w in desktop.windows()}
            asked = time.monotonic()
            desktop.key("alt+h", "h")
            # Hanging is the fault these files caused: a few seconds is a
            # generous bound for what now takes well under one.
            window = harness.wait_for("the help window or its message", lambda: next(
                (w for w in desktop.windows() if w.wid not in before), None), timeout=3)
            print(f"{name}: {window.width}x{window.height} after {time.monotonic() - asked:.2f} s")
            is_viewer = window.width >= 400 and window.height >= 300
            assert is_viewer == (answer == "viewer"), f"{name}: a {window.width}x{window.height} window"
            desktop.key("Escape" if is_viewer else "Return")
            desktop.wait_gone(window)
        if times is not None:
            read = [n for n, t in untouched_times(folder).items() if t != times[n]]
            assert not read, f"{name}: the game read {read} in the folder it was started in"
        with desktop.step(f"{name}-game-answers"):
            # Generous again, for the same reason; the game answers in a frame.
            game.click_cell(5, 3, 11)
            game.expect_board(harness.ENGLISH_PICKED_UP, 11, timeout=3)
        harness.stop_process(game.proc)


harness.main(scenario)
