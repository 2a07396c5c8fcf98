"""Exit in the middle of a game, by the "Exit" button (button) or by the
Game menu's access keys alt+g x with the help viewer open (menu): no
question asked, status 0, no window and no process left behind.

Exit by Space on the focused Exit button (key), with the desktop's session
bus and without any: each time the process has ended within EXIT_LIMIT of
the key, as at once as a bare window's."""

import time

import harness

EXIT_LIMIT = 0.2 * harness.SLOWDOWN
EXITS_EACH_WAY = 5


def mid_game(desktop, args):
    game = harness.start_game(desktop, args)
    game.expect_board(harness.ENGLISH_START, 11)
    with desktop.step("mid-game"):
        game.click_cell(5, 3, 11)
        game.click_cell(5, 5, 11)
        harness.wait_for("the first jump", lambda: game.tile_at(desktop.screenshot(), 5, 5, 11) == "ball")
    return game


def wait_for_focus(desktop, game):
    # The keys go to whichever window has the focus: only once the game's
    # has it (a slow build takes a while) are they the game's.
    harness.wait_for("the game's window to take the focus", lambda: desktop.focused(game.window))


def expect_clean_exit(desktop, game, display_bus=False):
    status, left_running = game.wait_exit()
    assert status == 0, f"exit status {status}"
    if display_bus:
        # Without a session bus the D-Bus library starts one for the whole
        # display (dbus-x11's autolaunch); it belongs to the display, ends
        # with it, and every later program on the display shares it.
        left_running = [p for p in left_running if not any(
            name in str(p) for name in ("dbus-launch --autolaunch", "dbus-daemon"))]
    assert not left_running, f"processes left running: {left_running}"
    assert not desktop.windows(), f"windows left on screen: {desktop.windows()}"


def exit_by_key(desktop, args):
    timings = {}
    for with_bus in (True, False):
        if not with_bus:
            del desktop.env["DBUS_SESSION_BUS_ADDRESS"]
        way = "with a session bus" if with_bus else "without a session bus"
        timings[way] = []
        for run in range(EXITS_EACH_WAY):
            with desktop.step(f"exit-key-{'bus' if with_bus else 'nobus'}-{run}"):
                game = harness.start_game(desktop, args)
                game.expect_board(harness.ENGLISH_START, 11)
                wait_for_focus(desktop, game)
                # Exit is the first control in the focus order.
                pressed = time.monotonic()
                desktop.key("space")
                game.proc.wait(5 * harness.SLOWDOWN)
                timings[way].append(time.monotonic() - pressed)
                expect_clean_exit(desktop, game, display_bus=not with_bus)
    for way, seconds in timings.items():
        print(f"{way}: the process ended " + ", ".join(f"{s * 1000:.0f}" for s in seconds)
              + " ms after the key")
    slow = {way: max(s) for way, s in timings.items() if max(s) > EXIT_LIMIT}
    assert not slow, f"exit took longer than {EXIT_LIMIT * 1000:.0f} ms: {slow}"


def scenario(desktop, args):
    how = args.extra[0]
    if how == "key":
        exit_by_key(desktop, args)
        return
    game = mid_game(desktop, args)
    with desktop.step("exit-" + how):
        if how == "button":
            game.click_button(harness.EXIT_BUTTON)
        else:
            game.open_help()
            # Back to the main window: a click on its bare wood, right of the count.
            desktop.click(*game.screen_point(290, 10))
            wait_for_focus(desktop, game)
            desktop.key("alt+g", "x")
        expect_clean_exit(desktop, game)


harness.main(scenario)
