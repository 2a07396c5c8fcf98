"""Under a compositor that draws no title bars (weston, GNOME Shell) the
About dialog's title bar shows its title and a close button, and neither a
minimise nor a maximise button; dragging the bar moves the dialog, a click
on the game leaves it there in front, its close button closes it and the
game goes on. The square board's message has the same bar. The main window
keeps the toolkit's title bar with all three buttons."""

import time

import harness

# The About dialog's client area, 3600 x 2145 twips.
ABOUT_CLIENT = (240, 143)
# A title bar's ink: text and button glyphs, dark on a light bar.
INK_DARKER_BY = 90
# Columns of ink closer than this belong to one glyph group: the letters
# and words of a title, or one button's drawing.
GLYPH_GAP = 6
# The widest a button's glyph is.
BUTTON_WIDTH = 16


def glyph_groups(shot, x, y, width, height):
    """The runs of columns of the title bar at (x, y, width, height) that
    hold ink, as (first, last) columns from the bar's left; the bar's own
    colour is its commonest along the middle row."""
    rows = shot.region(x, y + 2, width, height - 4)
    middle = rows[len(rows) // 2]
    ground = max(set(middle), key=middle.count)
    inked = [any(sum(ground) - sum(row[i]) > INK_DARKER_BY for row in rows) for i in range(width)]
    groups = []
    for i, ink in enumerate(inked):
        if not ink:
            continue
        if groups and i - groups[-1][1] <= GLYPH_GAP:
            groups[-1][1] = i
        else:
            groups.append([i, i])
    return [tuple(g) for g in groups]


def bar_of(window, client_height=None):
    """The strip of the surface above the client area: the title bar. A
    window that the compositor sees as wholly opaque tells no client area: there
    the client area is the bottom `client_height` rows."""
    fx, fy, fw, _ = window.frame
    top = window.y if client_height is None else window.y + window.height - client_height
    return fx, fy, fw, top - fy


def settled_shot(desktop):
    # weston and GNOME Shell draw the pointer into their output: keep it
    # off the windows.
    desktop.pointer_outside()
    return desktop.screenshot()


def open_about(desktop):
    """About from the Help menu's access keys. The menu's popup is a window
    of its own that the compositor maps a round trip after alt+h: a key sent before
    it is shown goes to the main window and is lost (seen with the slower
    sanitized game), so "a" waits for the popup, and alt+h is sent again if
    no popup comes."""
    for attempt in range(3):
        desktop.key("alt+h")
        try:
            harness.wait_for("the Help menu's popup", lambda: desktop.popups() > 0, timeout=3)
            break
        except harness.StepFailed:
            desktop.key("Escape")
            if attempt == 2:
                raise
    desktop.key("a")
    return desktop.wait_window(harness.ABOUT_TITLE)


def scenario(desktop, args):
    game = harness.start_game(desktop, args)
    game.expect_board(harness.ENGLISH_START, 11)

    with desktop.step("main-window-buttons"):
        # Minimise, maximise and close at the right of the toolkit's bar,
        # dark once the window is active.
        main = desktop.window(game.window.wid)
        bar = bar_of(main)

        def three_buttons():
            groups = glyph_groups(settled_shot(desktop), *bar)
            buttons = groups[-3:]
            ok = len(groups) >= 4 and all(last - first < BUTTON_WIDTH and first >= bar[2] - 90
                                          for first, last in buttons)
            return groups if ok else None

        print(f"main window bar {bar}: glyph groups {harness.wait_for('three buttons on the main window', three_buttons)}")

    with desktop.step("about-open"):
        about = open_about(desktop)
        bar = bar_of(about, ABOUT_CLIENT[1])
        assert about.width == ABOUT_CLIENT[0] and bar[3] > 0, \
            f"About {about!r} in a frame {about.frame}: no title bar above a client area 240 wide"
    with desktop.step("about-title-bar"):
        groups = glyph_groups(settled_shot(desktop), *bar)
        print(f"About bar {bar}: glyph groups {groups}")
        assert len(groups) == 2, f"the About bar shows {len(groups)} glyph groups, not the title and a close button"
        (title_first, title_last), (close_first, close_last) = groups
        assert title_last - title_first > 40 and title_first < 20, \
            f"no title at the bar's left: {groups}"
        assert close_last - close_first < BUTTON_WIDTH and close_last > bar[2] - 15, \
            f"no close button at the bar's right: {groups}"
        # The bar stands above the client area as a frame's top would.
        assert about.frame[2] == ABOUT_CLIENT[0], f"About's frame {about.frame} is wider than its client area"

    with desktop.step("about-drag"):
        dx = 60 if about.frame[0] < 500 else -60
        dy = 40 if about.frame[1] < 300 else -40
        grip = (bar[0] + title_last + 10, bar[1] + bar[3] // 2)
        # A player's pace: the compositor takes the move over only once the
        # game has asked it to, a round trip after the press.
        pause = f"{0.1 * harness.SLOWDOWN:.2f}"
        desktop.xdotool("mousemove", *grip, "sleep", pause, "mousedown", "1", "sleep", pause,
                        "mousemove", grip[0] + dx // 2, grip[1] + dy // 2, "sleep", pause,
                        "mousemove", grip[0] + dx, grip[1] + dy, "sleep", pause, "mouseup", "1")
        want = (about.frame[0] + dx, about.frame[1] + dy)
        try:
            about = harness.wait_for(f"About's frame to move to {want}", lambda: next(
                (w for w in [desktop.window(about.wid)] if w and w.frame[:2] == want), None))
        except harness.StepFailed as err:
            raise harness.StepFailed(f"{err}: {desktop.top_level_report()}") from None
        bar = bar_of(about, ABOUT_CLIENT[1])

    with desktop.step("about-stays-in-front"):
        # A click on the game's bare wood: About stays where it was dragged,
        # in front of the game (the desktop lists its windows front first).
        desktop.click(*game.screen_point(20, 300))
        desktop.pointer_outside()
        # Time for the compositor to raise the game, were it to.
        time.sleep(0.3 * harness.SLOWDOWN)
        windows = desktop.windows()
        assert windows and windows[0].wid == about.wid and windows[0].frame == about.frame, \
            f"after a click on the game: {desktop.top_level_report()}; About was {about!r} {about.frame}"

    with desktop.step("about-close"):
        desktop.click(bar[0] + (close_first + close_last) // 2, bar[1] + bar[3] // 2)
        desktop.wait_gone(about)
    with desktop.step("about-ok"):
        # The client area keeps its place below the bar: "Ok" is where the
        # design put it.
        about = open_about(desktop)
        client = harness.Window(about.wid, about.title, about.x, about.y + about.height - ABOUT_CLIENT[1],
                                *ABOUT_CLIENT)
        # A window weston has just shown may miss a click that comes before
        # the game has taken its first pointer event (seen with the slower
        # sanitized game): the click is made again, on the same spot, as a
        # player would. Ok anywhere else never closes it.
        for attempt in range(3):
            game.click_button(harness.ABOUT_OK, window=client)
            try:
                desktop.wait_gone(about, timeout=2)
                break
            except harness.StepFailed:
                if attempt == 2:
                    raise
    with desktop.step("game-goes-on"):
        game.click_cell(5, 7, 11)
        desktop.pointer_outside()
        game.expect_board(harness.PICKED_UP_BELOW, 11)

    with desktop.step("message-title-bar"):
        # The square board's message has the same bar as About: as high,
        # with its title and a close button only.
        desktop.key("alt+o", "s")
        message = desktop.wait_window(harness.MESSAGE_TITLE)
        fx, fy, fw, _ = message.frame
        message_bar = (fx, fy, fw, bar[3])
        # The window may be shown a frame before its bar is drawn (the slower
        # sanitized game): what the bar shows is read until it is two groups,
        # or for two seconds.
        seen = {}

        def two_groups():
            seen["groups"] = glyph_groups(settled_shot(desktop), *message_bar)
            return len(seen["groups"]) == 2
        try:
            harness.wait_for("the message's bar", two_groups, timeout=2, interval=0.2)
        except harness.StepFailed:
            pass
        groups = seen["groups"]
        print(f"message bar {message_bar}: glyph groups {groups}")
        assert len(groups) == 2, f"the message's bar shows {len(groups)} glyph groups, not the title and a close button"
        (first, last), (close_first, close_last) = groups
        assert first < 20 and last - first > 20, f"no title at the bar's left: {groups}"
        assert close_last - close_first < BUTTON_WIDTH and close_last > fw - 15, \
            f"no close button at the bar's right: {groups}"
    with desktop.step("message-close"):
        desktop.click(fx + (close_first + close_last) // 2, fy + bar[3] // 2)
        desktop.wait_gone(message)
        desktop.pointer_outside()
        game.expect_board(harness.SPANISH_START, 8)


harness.main(scenario)
