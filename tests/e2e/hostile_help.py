"""Help files someone else left where the game looks for its help (beside a
copy of the program, as in an unpacked download), opened from the Help menu:
tables nested 25 deep are refused with a message at once, sixty pictures of
5000 x 5000 pixels beside a help file do not keep the viewer from opening at
once, nor do a hundred names of one picture whose data stream inflates to a
gigabyte; 65,520 emoji are refused at once and as many as a help file may
hold are shown at once, with a colour emoji font (as installed) or, given
the word no-colour-emoji, without one. After each the game answers a click. Last, the game started in a
folder holding a help file of its own, once as built and once from a memory
file (where it cannot tell its own folder): the first opens the game's help,
the second says that it found none, and neither reads anything of that
folder."""

import os
import struct
import subprocess
import sys
import time
import zlib

import harness


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def blank_png(path, width, height):
    """A one-bit PNG of the given size, all black: a few kilobytes on disk,
    a hundred megabytes once decoded."""
    row = b"\0" + bytes((width + 7) // 8)
    data = zlib.compress(row * height, 9)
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


def page(body):
    return '<html><body><a name="contents"></a><h1>HELP</h1>' + body + "</body></html>"


def png_surplus(folder):
    """A 1 x 1 black picture whose data stream goes on after its row, 1 GiB
    of zeros in all (about 1 MB on disk), under 100 names (hard links)."""
    stream = zlib.compressobj(9)
    zeros = bytes(1 << 20)
    data = b"".join(stream.compress(zeros) for _ in range(1024)) + stream.flush()
    with open(os.path.join(folder, "p0.png"), "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", data) + chunk(b"IEND", b""))
    for i in range(1, 100):
        os.link(os.path.join(folder, "p0.png"), os.path.join(folder, f"p{i}.png"))
    with open(os.path.join(folder, "pelq.hlp"), "w") as f:
        f.write(page("".join(f'<img src="p{i}.png">' for i in range(100))))


def emoji(folder):
    with open(os.path.join(folder, "pelq.hlp"), "w", encoding="utf-8") as f:
        f.write(page("".join("<p>" + "\U0001F468" * 8190 + "</p>" for _ in range(8))))


def emoji_at_limit(folder):
    with open(os.path.join(folder, "pelq.hlp"), "w", encoding="utf-8") as f:
        f.write(page("<p>" + "\U0001F468" * 224 + "</p><table>"
                     + "<tr><td>\U0001F468</td></tr>" * 32 + "</table>"))


def own_page(folder):
    with open(os.path.join(folder, "pelq.hlp"), "w") as f:
        f.write(page("<p>not the game's help</p>"))


# Runs the program from a memory file: /proc/self/exe then names no file
# (/memfd:... (deleted)), so the game cannot tell which folder it lies in.
FROM_MEMORY = [sys.executable, "-c", """
import os, sys
fd = os.memfd_create("quorvel", 0)
with open(sys.argv[1], "rb") as program:
    os.write(fd, program.read())
os.execv(f"/proc/self/fd/{fd}", ["quorvel"])
"""]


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


# (name, what the folder gets, what answers, where the game runs from, in
# the folder: a copy of it there, where it was built, or a memory file)
CASES = [("deep-tables", deep_tables, "message", "beside"),
         ("image-bomb", image_bomb, "viewer", "beside"),
         ("png-surplus", png_surplus, "viewer", "beside"),
         ("emoji", emoji, "message", "beside"),
         ("emoji-at-limit", emoji_at_limit, "viewer", "beside"),
         ("current-folder", deep_tables, "viewer", "built"),
         ("memory-file", own_page, "message", "memory")]


def without_colour_emoji(desktop):
    """The system's fonts but for every colour emoji font."""
    config = os.path.join(desktop.scratch, "fonts.conf")
    with open(config, "w") as f:
        f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig>'
                '<include ignore_missing="yes">/etc/fonts/fonts.conf</include>'
                "<selectfont><rejectfont><pattern><patelt name=\"color\"><bool>true</bool></patelt>"
                f"</pattern></rejectfont></selectfont><cachedir>{desktop.scratch}/fontcache</cachedir>"
                "</fontconfig>\n")
    desktop.env["FONTCONFIG_FILE"] = config


def colour_emoji_fonts(desktop):
    found = subprocess.run(["fc-list", ":color=true", "family"], env=desktop.env, capture_output=True,
                           text=True)
    return found.stdout.split("\n")[0] if found.returncode == 0 else ""


def scenario(desktop, args):
    if "no-colour-emoji" in args.extra:
        without_colour_emoji(desktop)
        assert not colour_emoji_fonts(desktop), colour_emoji_fonts(desktop)
    print(f"colour emoji font: {colour_emoji_fonts(desktop) or 'none'}")
    for name, make, answer, start in CASES:
        folder = os.path.join(desktop.scratch, name)
        os.mkdir(folder)
        make(folder)
        times = None if start == "beside" else untouched(folder)
        if start == "memory":
            game = harness.GameWindow(desktop, args.program, args.pictures,
                                      wrapper=[*args.wrapper.split(), *FROM_MEMORY], cwd=folder)
        else:
            program = harness.program_copy(args, folder) if start == "beside" else None
            game = harness.start_game(desktop, args, cwd=folder, program=program)
        game.expect_board(harness.ENGLISH_START, 11)
        with desktop.step(f"{name}-help"):
            before = {w.wid for w in desktop.windows()}
            asked = time.monotonic()
            desktop.key("alt+h", "h")
            # Hanging is the fault these files caused (seconds to minutes):
            # the help's budget is one second, whatever the file.
            window = harness.wait_for("the help window or its message", lambda: next(
                (w for w in desktop.windows() if w.wid not in before), None), timeout=1)
            print(f"{name}: {window.width}x{window.height} after {time.monotonic() - asked:.2f} s")
            is_viewer = window.width >= 400 and window.height >= 300
            assert is_viewer == (answer == "viewer"), f"{name}: a {window.width}x{window.height} window"
            desktop.key("Escape" if is_viewer else "Return")
            desktop.wait_gone(window)
        if times is not None:
            read = [n for n, t in untouched_times(folder).items() if t != times[n]]
            assert not read, f"{name}: the game read {read} in the folder it was started in"
        with desktop.step(f"{name}-game-answers"):
            # Within the same second; the game answers in a frame.
            game.click_cell(5, 3, 11)
            game.expect_board(harness.ENGLISH_PICKED_UP, 11, timeout=1)
        harness.stop_process(game.proc)


harness.main(scenario)
