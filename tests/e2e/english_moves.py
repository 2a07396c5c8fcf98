"""The first English move by two clicks, a marble picked up and put back, a
refused click, and Initialize bringing the start position back."""

import harness

AFTER_FIRST_JUMP = """
    --OOO--
    -+O.O+-
    OOO.OOO
    OOOOOOO
    OOOOOOO
    -+OOO+-
    --OOO--
"""


def scenario(desktop, args):
    game = harness.start_game(desktop, args)
    start = game.expect_board(harness.ENGLISH_START, 11)
    count_at_start = game.count_label(start)

    with desktop.step("pick-up"):
        game.click_cell(5, 3, 11)
        game.expect_board(harness.ENGLISH_PICKED_UP, 11)
    with desktop.step("put-back"):
        game.click_cell(5, 3, 11)
        game.expect_board(harness.ENGLISH_START, 11)
    with desktop.step("refused-then-pick-up"):
        # (5, 2) has no jump open: refused, so the next click picks up (5, 3).
        game.click_cell(5, 2, 11)
        game.click_cell(5, 3, 11)
        game.expect_board(harness.ENGLISH_PICKED_UP, 11)
    with desktop.step("first-jump"):
        game.click_cell(5, 5, 11)
        game.expect_board(AFTER_FIRST_JUMP, 11)
        harness.wait_for("the count caption to change",
                         lambda: game.count_label(desktop.screenshot()) != count_at_start)
    with desktop.step("initialize-button"):
        game.click_button(harness.INITIALIZE_BUTTON)

        def start_again():
            shot = desktop.screenshot()
            return game.shows(shot, harness.ENGLISH_START, 11) and game.count_label(shot) == count_at_start

        harness.wait_for("the start position and its count caption", start_again)


harness.main(scenario)
