"""At start: the English board with its centre hole, the plain-wood corners
and the ring, under the title "Quorvel  Ver 1.0"."""

import harness



def scenario(desktop, args):
    game = harness.start_game(desktop, args)
    with desktop.step("window"):
        window = game.window
        assert (window.width, window.height - game.board_top) == (305, 334), \
            f"the area under the menu bar is {window.width}x{window.height - game.board_top}, not 305x334"
    with desktop.step("board"):
        shot = game.expect_board(harness.ENGLISH_START, 11)
    with desktop.step("ring"):
        missing = game.ring_ok(shot)
        assert not missing, f"no dark red ring at the angles {missing}"
    with desktop.step("count-caption"):
        label = game.count_label(shot)
        colours = {p for row in label for p in row}
        assert len(colours) > 12, "the count caption area shows no text over the wood"


harness.main(scenario)
