"""The French and Spanish boards chosen from the Option menu by its access
keys, the Spanish opening message answered and the opening click, Initialize
from the menu, and back to the English board."""

import harness

SPANISH_OPENED = """
    .OOO
    OOOO
    OOOO
    OOOO
"""
SPANISH_PICKED_UP = """
    .O*O
    OOOO
    OOOO
    OOOO
"""


def scenario(desktop, args):
    game = harness.start_game(desktop, args)
    game.expect_board(harness.ENGLISH_START, 11)

    with desktop.step("french"):
        desktop.key("alt+o", "f")
        game.expect_board(harness.FRENCH_START, 11)
    with desktop.step("spanish-message"):
        desktop.key("alt+o", "s")
        desktop.wait_window(harness.MESSAGE_TITLE)
        # Return answers the message only while it has the focus.
        game.click_past_dialog(harness.MESSAGE_TITLE)
        game.answer_opening_message()
        game.expect_board(harness.SPANISH_START, 8)
    with desktop.step("spanish-opening-click"):
        game.click_cell(2, 2, 8)
        game.expect_board(SPANISH_OPENED, 8)
    with desktop.step("spanish-pick-up"):
        game.click_cell(4, 2, 8)
        game.expect_board(SPANISH_PICKED_UP, 8)
    with desktop.step("initialize-menu"):
        desktop.key("alt+o", "i")
        game.answer_opening_message()
        game.expect_board(harness.SPANISH_START, 8)
    with desktop.step("english-from-waiting-spanish"):
        # The Spanish board still waits for its opening click; on the English
        # board the first click on a marble picks it up.
        desktop.key("alt+o", "e")
        game.expect_board(harness.ENGLISH_START, 11)
        game.click_cell(5, 3, 11)
        game.expect_board(harness.ENGLISH_PICKED_UP, 11)


harness.main(scenario)
