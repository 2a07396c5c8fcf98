"""On a desktop scaled by 2 or 1.5 (--scale): the window keeps its size in
device-independent pixels, and a marble, the hole and the wood read from the
screen at its own pixels are their pictures drawn at that resolution: close
to their files once reduced to them, and with no pixel row or column that
repeats the one before it, as a file enlarged would repeat every second (at
2) or every third (at 1.5). With --from-scale the Wayland output has that
scale while the game starts, and the desktop's once its window is up: the
game draws again for the new scale."""

import math
import os

import harness

# Cells of the 11 x 11 grid on the English board at start: (column, row),
# the file the cell shows, and its name in messages.
CELLS = [((4, 2), "ball", "a marble"), ((5, 5), "ball3", "the hole"), ((3, 3), "ball4", "plain wood")]


def reduced(rows, width, height):
    """`rows` reduced to width x height, each pixel the mean of the part of
    the screen's pixels it covers."""
    fx, fy = len(rows[0]) / width, len(rows) / height
    out = []
    for y in range(height):
        line = []
        for x in range(width):
            acc, total = [0.0, 0.0, 0.0], 0.0
            for sy in range(int(y * fy), min(len(rows), math.ceil((y + 1) * fy))):
                wy = min(sy + 1, (y + 1) * fy) - max(sy, y * fy)
                for sx in range(int(x * fx), min(len(rows[0]), math.ceil((x + 1) * fx))):
                    w = wy * (min(sx + 1, (x + 1) * fx) - max(sx, x * fx))
                    for c in range(3):
                        acc[c] += w * rows[sy][sx][c]
                    total += w
            line.append(tuple(round(a / total) for a in acc))
        out.append(line)
    return out


def repeats(rows):
    """How many pixel rows and how many columns repeat the one before."""
    columns = [list(col) for col in zip(*rows)]
    return (sum(rows[i] == rows[i - 1] for i in range(1, len(rows))),
            sum(columns[i] == columns[i - 1] for i in range(1, len(columns))))


def device_region(shot, x, y, w, h):
    return [[shot.device_pixel(x + i, y + j) for i in range(w)] for j in range(h)]


def is_wood(rgb):
    r, g, b = rgb
    return 150 <= r <= 180 and 125 <= g <= 155 and 60 <= b <= 90


def scenario(desktop, args):
    scale = args.scale
    assert scale in (1.5, 2), f"--scale {scale}: this scenario reads the screen at 1.5 or 2"
    if args.from_scale:
        # The output at another scale while the game starts, then at this one.
        assert desktop.kind == "wayland", "--from-scale changes a Wayland output's scale"
        desktop.swaymsg("output", "*", "scale", f"{args.from_scale:g}")
    desktop.spawn([args.program], "game.log")
    window = desktop.wait_window(harness.MAIN_TITLE, timeout=15)
    if args.from_scale:
        desktop.swaymsg("output", "*", "scale", f"{scale:g}")
        # Its place was on the larger desktop of the first scale.
        desktop.swaymsg(f"[con_id={window.wid}]", "move", "position", "center")
        screen = desktop.screenshot()
        right, bottom = desktop.logical(screen.width), desktop.logical(screen.height)
        window = harness.wait_for("the window inside the screen at the new scale", lambda: next(
            (w for w in desktop.windows_titled(harness.MAIN_TITLE)
             if 0 <= w.x and w.x + w.width <= right and 0 <= w.y and w.y + w.height <= bottom), None))
    left, top = desktop.device(window.x, window.y)
    width, height = desktop.device(window.width, window.height)

    side = round(32 * scale)
    # At 1.5 the window is 457.5 screen pixels wide and its buffer 458 (Qt
    # 6.8 on a Wayland compositor with fractional scales): where the
    # compositor fits the one to the other, one row or column may repeat. A
    # picture enlarged by 1.5 repeats every third.
    seams = 0 if scale == int(scale) else 1
    pictures = {name: harness.read_bmp(os.path.join(args.pictures, name + ".bmp"))
                for _, name, _ in CELLS}

    def board_top(shot):
        """Screen rows above the board area: the menu bar ends where the wood
        begins, right of the count caption."""
        column = left + round(200 * scale)
        return next((y for y in range(height) if is_wood(shot.device_pixel(column, top + y))), None)

    def placed(shot, x, y, w, h, picture):
        """The w x h screen pixels at (x, y) that show `picture` reduced to
        them. At a fractional scale a place falls on half a screen pixel,
        which the toolkit and the compositor each round their own way: the
        region is read where, a screen pixel either way, it matches best."""
        shifts = (0,) if scale == int(scale) else (-1, 0, 1)
        height, width = len(picture), len(picture[0])
        return min((device_region(shot, x + dx, y + dy, w, h) for dy in shifts for dx in shifts),
                   key=lambda seen: harness.difference(reduced(seen, width, height), picture))

    def cell(shot, board, col, row, name):
        x = left + round(harness.px(harness.GRIDS[11][0][col]) * scale)
        y = top + board + round(harness.px(harness.GRIDS[11][0][row]) * scale)
        return placed(shot, x, y, side, side, pictures[name])

    def drawn(shot):
        """The screenshot once the board shows its first marble."""
        board = board_top(shot)
        if board is None:
            return None
        (col, row), name, _ = CELLS[0]
        marble = reduced(cell(shot, board, col, row, name), 32, 32)
        return (shot, board) if harness.difference(marble, pictures["ball"]) < 6 else None

    with desktop.step("window"):
        shot, board = harness.wait_for("the board", lambda: drawn(desktop.screenshot()))
        assert abs(width - 305 * scale) <= 1 and abs(height - board - 334 * scale) <= 1, \
            f"the area under the menu bar is {width}x{height - board} screen pixels, " \
            f"not 305x334 times {scale:g}"

    for (col, row), name, what in CELLS:
        with desktop.step(name):
            seen = cell(shot, board, col, row, name)
            rows_repeated, columns_repeated = repeats(seen)
            assert rows_repeated <= seams and columns_repeated <= seams, \
                f"{what}: {rows_repeated} pixel rows and {columns_repeated} columns repeat the one before"
            # Reduced to the file's 32 pixels it is the file but for the
            # file's palette, which rounds by a step or two.
            diff = harness.difference(reduced(seen, 32, 32), pictures[name])
            assert diff < 3, f"{what} differs from {name}.bmp by {diff:.1f} per channel once reduced"

    with desktop.step("background"):
        # The wood right of the count caption, 190 x 8 pixels of the board area.
        background = harness.crop(harness.read_bmp(os.path.join(args.pictures, "background.bmp")), 110, 0, 190, 8)
        strip = placed(shot, left + round(110 * scale), top + board, round(190 * scale), round(8 * scale), background)
        columns = list(zip(*strip))
        repeated = [i for i in range(1, len(columns)) if columns[i] == columns[i - 1]]
        assert len(repeated) <= seams, \
            f"columns {repeated} of the background's {len(columns)} repeat the one before"
        diff = harness.difference(reduced(strip, 190, 8), background)
        assert diff < 3, f"the background differs from background.bmp by {diff:.1f} per channel once reduced"


def options(parser):
    parser.add_argument("--from-scale", type=float, help="the Wayland output's scale while the game starts")


harness.main(scenario, options)
