"""The About dialog opened by its access keys, modal over the board and
closed from its "Ok" button; the help viewer opened from the Help menu as a
window of its own and closed again; the game unchanged by both."""

import harness

# The About dialog's client area, 3600 x 2145 twips.
ABOUT_CLIENT = (240, 143)


def scenario(desktop, args):
    game = harness.start_game(desktop, args)
    game.expect_board(harness.ENGLISH_START, 11)

    with desktop.step("about-open"):
        desktop.key("alt+h", "a")
        about = desktop.wait_window(harness.ABOUT_TITLE)
        assert (about.width, about.height) == ABOUT_CLIENT, f"About client area {about.width}x{about.height}"
    with desktop.step("about-is-modal"):
        # (5, 7) lies below the dialog and could jump up; while the dialog is
        # open the click must be refused.
        game.click_cell(5, 7, 11)
    with desktop.step("about-names-its-desktop-entry"):
        game.expect_desktop_entry(game.window)
        game.expect_desktop_entry(about)
    with desktop.step("about-dragged"):
        about = game.drag_towards_middle(about, ABOUT_CLIENT)
    with desktop.step("about-stays-in-front"):
        about = game.click_past_dialog_in_place(about)
    with desktop.step("about-ok"):
        game.press_ok(harness.ABOUT_OK, about, ("Tab", "space"))
        desktop.wait_gone(about)
        game.expect_board(harness.ENGLISH_START, 11)

    with desktop.step("help-open"):
        viewer = game.open_help()
    with desktop.step("help-close"):
        # The compositor gives a new window the focus in its own time: a key
        # sent before then goes to the game.
        harness.wait_for("the help window to take the focus", lambda: desktop.focused(viewer))
        desktop.key("Escape")
        desktop.wait_gone(viewer)
    with desktop.step("game-goes-on"):
        game.click_cell(5, 7, 11)
        game.expect_board(harness.PICKED_UP_BELOW, 11)


harness.main(scenario)
