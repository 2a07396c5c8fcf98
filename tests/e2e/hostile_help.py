"""Help files someone else left in the current folder, opened from the Help
menu: tables nested 25 deep are refused with a message at once, sixty
pictures of 5000 x 5000 pixels beside a help file do not keep the viewer
from opening at once; after each the game answers a click."""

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


CASES = [("deep-tables", deep_tables, "message"), ("image-bomb", image_bomb, "viewer")]


def scenario(desktop, args):
    for name, make, answer in CASES:
        folder = os.path.join(desktop.scratch, name)
        os.mkdir(folder)
        make(folder)
        game = harness.start_game(desktop, args, cwd=folder)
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
        with desktop.step(f"{name}-game-answers"):
            # Generous again, for the same reason; the game answers in a frame.
            game.click_cell(5, 3, 11)
            game.expect_board(harness.ENGLISH_PICKED_UP, 11, timeout=3)
        harness.stop_process(game.proc)


harness.main(scenario)
