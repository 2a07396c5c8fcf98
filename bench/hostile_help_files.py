#!/usr/bin/env python3
"""Makes the hostile help folders that bench/help_open_bench opens, one
folder per attack, each holding a pelq.hlp and its pictures:

  hostile_help_files.py OUT_FOLDER

bidi-tables     tables three deep, eight inner cells of 8,100 bidirectional
                controls and Hebrew letters each
plain-cells     one table of 32 x 15 cells of plain text
combining       tables three deep whose cells hold letters under long runs of
                combining marks
text-chunks     one 16 x 16 picture carrying 135 compressed text chunks of
                7.9 MB each (the file stays under 1 MiB)
truncated       100 pictures declaring 2048 x 2048, cut off after 12 KB
bad-checksum    100 pictures whose data chunk has a wrong checksum
proc-maps       a help file that is a link to /proc/self/maps
png-surplus     100 names (hard links) of one 1 x 1 picture whose data stream
                goes on for 1 GiB (1 MB on disk)
emoji           65,520 x U+1F468 in eight paragraphs
emoji-joined    the same emoji, each joined to the next by a ZWJ
emoji-cells     32 table cells (4 rows of 8) of 64 emoji + ZWJ
selectors       eight paragraphs of a letter and 8,190 variation selectors
                (U+E0100)
marks-joined    eight marks and a ZWJ, over and over, on one letter
emoji-plain     the emoji file's text as plain text, one paragraph a line
emoji-at-limit  224 emoji in one paragraph, and 32 more in table cells,
                as many as a help file may hold
"""

import os
import struct
import sys
import zlib


def chunk(kind, body, crc=None):
    crc = zlib.crc32(kind + body) if crc is None else crc
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", crc & 0xFFFFFFFF)


def png(width, height, extra=b"", colour_type=2, bad_crc=False):
    bytes_per_pixel = 3 if colour_type == 2 else 1
    row = b"\0" + bytes(width * bytes_per_pixel)
    data = zlib.compress(row * height, 9)
    ihdr = chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
    idat = chunk(b"IDAT", data, crc=0x12345678 if bad_crc else None)
    return b"\x89PNG\r\n\x1a\n" + ihdr + extra + idat + chunk(b"IEND", b"")


def page(body):
    return ('<html><body><a name="contents"></a><h1>HELP</h1>' + body + "</body></html>")


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def nested(depth, fan, leaf):
    if depth == 0:
        return leaf
    cells = "".join("<td>" + nested(depth - 1, fan, leaf) + "</td>" for _ in range(fan))
    return "<table><tr>" + cells + "</tr></table>"


def bidi_tables(folder):
    run = "".join(("\u202e\u05d0", "\u2067\u05d1", "\u202b\u05d2", "\u2069\u05d3")[i % 4]
                  for i in range(8100 // 2))
    write(folder, "pelq.hlp", page(nested(3, 2, run)))


def plain_cells(folder):
    cell = "abcdefg " * 16
    rows = "".join("<tr>" + "<td>" + cell + "</td>" * 1 for _ in range(32))
    rows = "".join("<tr>" + ("<td>" + cell + "</td>") * 15 + "</tr>" for _ in range(32))
    write(folder, "pelq.hlp", page("<table>" + rows + "</table>"))


def combining(folder):
    run = ("a" + "\u0301\u0316\u0327\u0354" * 20) * 90
    write(folder, "pelq.hlp", page(nested(3, 2, run)))


def text_chunks(folder):
    text = zlib.compress(bytes(7_900_000), 9)
    one = chunk(b"zTXt", b"Comment\0\0" + text)
    write(folder, "p0.png", png(16, 16, extra=one * 135))
    write(folder, "pelq.hlp", page('<img src="p0.png">'))


def many(folder, picture):
    for i in range(100):
        write(folder, f"p{i}.png", picture)
    write(folder, "pelq.hlp", page("".join(f'<img src="p{i}.png">' for i in range(100))))


def truncated(folder):
    whole = png(2048, 2048, colour_type=2)
    # Noise would keep the data large; zeros compress to almost nothing, so
    # the cut is made inside the data chunk of a picture of random rows.
    rows = b"".join(b"\0" + os.urandom(2048 * 3) for _ in range(8))
    data = zlib.compress(rows, 0)
    head = whole[:8 + 25]
    cut = head + struct.pack(">I", 2048 * 2048 * 3) + b"IDAT" + data
    many(folder, cut[:12 * 1024])


def bad_checksum(folder):
    many(folder, png(2048, 2048, colour_type=0, bad_crc=True))


def proc_maps(folder):
    os.symlink("/proc/self/maps", os.path.join(folder, "pelq.hlp"))


def png_surplus(folder):
    """The row (a filter byte and a black pixel) and then 1 GiB of zeros,
    all in one data stream."""
    stream = zlib.compressobj(9)
    zeros = bytes(1 << 20)
    data = b"".join(stream.compress(zeros) for _ in range(1024)) + stream.flush()
    ihdr = chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0))
    write(folder, "p0.png", b"\x89PNG\r\n\x1a\n" + ihdr + chunk(b"IDAT", data) + chunk(b"IEND", b""))
    for i in range(1, 100):
        os.link(os.path.join(folder, "p0.png"), os.path.join(folder, f"p{i}.png"))
    write(folder, "pelq.hlp", page("".join(f'<img src="p{i}.png">' for i in range(100))))


MAN = "\U0001F468"


def paragraphs(text):
    return page("".join(f"<p>{text}</p>" for _ in range(8)))


def emoji(folder):
    write(folder, "pelq.hlp", paragraphs(MAN * 8190))


def emoji_joined(folder):
    write(folder, "pelq.hlp", paragraphs((MAN + "\u200d") * 4095))


def emoji_cells(folder):
    cell = "<td>" + (MAN + "\u200d") * 64 + "</td>"
    rows = "".join("<tr>" + cell * 8 + "</tr>" for _ in range(4))
    write(folder, "pelq.hlp", page("<table>" + rows + "</table>"))


def selectors(folder):
    write(folder, "pelq.hlp", paragraphs("a" + "\U000E0100" * 8190))


def marks_joined(folder):
    write(folder, "pelq.hlp", paragraphs("a" + ("\u0301" * 8 + "\u200d") * 800))


def emoji_plain(folder):
    write(folder, "pelq.hlp", "\n".join([MAN * 8190] * 8))


def emoji_at_limit(folder):
    cells = "".join(f"<tr><td>{MAN}</td></tr>" for _ in range(32))
    write(folder, "pelq.hlp", page(f"<p>{MAN * 224}</p><table>{cells}</table>"))


ATTACKS = {"bidi-tables": bidi_tables, "plain-cells": plain_cells, "combining": combining,
           "text-chunks": text_chunks, "truncated": truncated, "bad-checksum": bad_checksum,
           "proc-maps": proc_maps, "png-surplus": png_surplus, "emoji": emoji,
           "emoji-joined": emoji_joined, "emoji-cells": emoji_cells, "selectors": selectors,
           "marks-joined": marks_joined, "emoji-plain": emoji_plain,
           "emoji-at-limit": emoji_at_limit}


def main():
    out = sys.argv[1]
    for name, make in ATTACKS.items():
        folder = os.path.join(out, name)
        os.makedirs(folder, exist_ok=True)
        make(folder)
        print(folder, os.path.getsize(os.path.join(folder, "pelq.hlp")) if name != "proc-maps" else "")


if __name__ == "__main__":
    main()

