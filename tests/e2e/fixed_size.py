"""The main window keeps its size: a resize request from outside
(xdotool windowsize) and a drag of its frame's bottom-right corner both
leave the client area as it was, and so does a resize request once no
window manager is left to honour the window's size hints. Under Wayland the
compositor's own resize of the frame leaves the client 305 x 352 in it."""

import harness


def expect_size_kept(desktop, game, size, what):
    """The client size must be `size` again and stay so for a moment: a
    window that springs back passes, one left at another size does not."""
    steady = []

    def probe():
        window = desktop.window(game.window.wid)
        steady.append(window is not None and (window.width, window.height) == size)
        return len(steady) >= 8 and all(steady[-8:])

    try:
        harness.wait_for(f"the window to keep its size after {what}", probe, interval=0.05)
    except harness.StepFailed:
        window = desktop.window(game.window.wid)
        raise harness.StepFailed(f"after {what} the client area is "
                                 f"{window.width}x{window.height}, not {size[0]}x{size[1]}") from None


def scenario(desktop, args):
    game = harness.start_game(desktop, args)
    size = (game.window.width, game.window.height)
    if desktop.kind != "x11":
        # The compositor sizes the frame; the game keeps its own size in it.
        assert size == (305, 352), f"the client area is {size[0]}x{size[1]}, not 305x352"
        with desktop.step("compositor-resize"):
            desktop.resize(game.window, 600, 500)
            expect_size_kept(desktop, game, size, "a resize by the compositor")
        return

    with desktop.step("windowsize"):
        desktop.xdotool("windowsize", game.window.wid, size[0] + 120, size[1] + 90)
        expect_size_kept(desktop, game, size, "a resize request")
    with desktop.step("corner-drag"):
        window = desktop.window(game.window.wid)
        left, right, top, bottom = desktop.frame_extents(window)
        corner_x = window.x + window.width + right - 1
        corner_y = window.y + window.height + bottom - 1
        desktop.drag(corner_x, corner_y, corner_x + 80, corner_y + 60)
        expect_size_kept(desktop, game, size, "a drag of the frame's corner")
    with desktop.step("board-still-there"):
        game.expect_board(harness.ENGLISH_START, 11)
    with desktop.step("without-window-manager"):
        # With no manager, the X server carries out a resize request as it
        # stands; the window itself has to ask for its own size back.
        desktop.query(["openbox", "--exit"])
        harness.wait_for("openbox to hand the window back to the root",
                         lambda: "(the root window)" in
                         (desktop.query(["xwininfo", "-children", "-id", str(game.window.wid)]) or "")
                         .split("Parent window id:", 1)[-1].splitlines()[0])
        desktop.xdotool("windowsize", game.window.wid, size[0] + 120, size[1] + 90)
        expect_size_kept(desktop, game, size, "a resize request with no window manager")

harness.main(scenario)
