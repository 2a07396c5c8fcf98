"""The About dialog opened by its access keys, modal over the board and
closed from its "Ok" button; the help viewer opened from the Help menu as a
window of its own and closed again; the game unchanged by both."""

import harness

HELP_TITLE = "Quorvel ヘルプ"
PICKED_UP_BELOW = """
    --OOO--
    -+OOO+-
    OOOOOOO
    OOO.OOO
    OOOOOOO
    -+O*O+-
    --OOO--
"""


def scenario(desktop, args):
    game = harness.start_game(desktop, args)
    game.expect_board(harness.ENGLISH_START, 11)

    with desktop.step("about-open"):
        desktop.key("alt+h", "a")
        about = desktop.wait_window(harness.ABOUT_TITLE)
        assert (about.width, about.height) == (240, 143), f"About client area {about.width}x{about.height}"
    with desktop.step("about-is-modal"):
        # (5, 7) lies below the dialog and could jump up; while the dialog is
        # open the click must be refused.
        game.click_cell(5, 7, 11)
    with desktop.step("about-ok"):
        game.click_button(harness.ABOUT_OK, window=about)
        desktop.wait_gone(about)
        game.expect_board(harness.ENGLISH_START, 11)

    with desktop.step("help-open"):
        before = {w.wid for w in desktop.windows()}
        desktop.key("alt+h", "h")
        viewer = harness.wait_for("a new top-level window", lambda: next(
            (w for w in desktop.windows() if w.wid not in before), None))
        assert viewer.title == HELP_TITLE, f"the new window is titled {viewer.title!r}"
        # The viewer shows the help text; a fault would come as a small message box.
        assert viewer.width >= 400 and viewer.height >= 300, f"a {viewer.width}x{viewer.height} window"
    with desktop.step("help-close"):
        desktop.key("Escape")
        desktop.wait_gone(viewer)
    with desktop.step("game-goes-on"):
        game.click_cell(5, 7, 11)
        game.expect_board(PICKED_UP_BELOW, 11)


harness.main(scenario)
