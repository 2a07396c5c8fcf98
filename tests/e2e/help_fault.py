"""The help's "not found" message, for a copy of the game with no help file
beside it, behaves as every other message of the game: dragged by its title
bar it stays where it was put, in front and with the keys, after a click on
the game it blocks; Return closes it, and the game goes on as it was."""

import os

import harness

# The message's client area is its own size; the drag needs only the bar.
NO_CLIENT_SIZE = None


def scenario(desktop, args):
    folder = os.path.join(desktop.scratch, "unpacked")
    os.mkdir(folder)
    game = harness.start_game(desktop, args, program=harness.program_copy(args, folder))
    game.expect_board(harness.ENGLISH_START, 11)
    with desktop.step("picked-up"):
        game.click_cell(5, 3, 11)
        game.expect_board(harness.ENGLISH_PICKED_UP, 11)
    with desktop.step("fault-open"):
        desktop.key("alt+h", "h")
        fault = desktop.wait_window(harness.HELP_TITLE)
        assert fault.width < 400 and fault.height < 300, f"a {fault.width}x{fault.height} window, not the message"
    with desktop.step("fault-names-its-desktop-entry"):
        game.expect_desktop_entry(fault)
    with desktop.step("fault-dragged"):
        fault = game.drag_towards_middle(fault, NO_CLIENT_SIZE)
    with desktop.step("fault-stays-in-front"):
        fault = game.click_past_dialog_in_place(fault)
    with desktop.step("fault-closed"):
        desktop.key("Return")
        desktop.wait_gone(fault)
        game.expect_board(harness.ENGLISH_PICKED_UP, 11)
    with desktop.step("game-answers"):
        game.click_cell(5, 3, 11)
        game.expect_board(harness.ENGLISH_START, 11)


harness.main(scenario)
