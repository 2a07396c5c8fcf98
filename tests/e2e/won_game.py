"""A whole game played to one marble (english or spanish, from the core's
solver): the board before the last jump, then the victory window
"やったね！！", in front still after a click on the game, closed from its "OK"
button, and the finished board."""

import harness

STARTS = {"english": (harness.ENGLISH_START, 11), "spanish": (harness.SPANISH_START, 8)}


def scenario(desktop, args):
    board = args.extra[0]
    diagram, width = STARTS[board]
    opening, jumps = harness.winning_game(args, board)
    assert len(jumps) == {"english": 31, "spanish": 14}[board], f"{len(jumps)} jumps"
    position = harness.Position(diagram, width)

    game = harness.start_game(desktop, args)
    game.expect_board(harness.ENGLISH_START, 11)
    if board == "spanish":
        with desktop.step("spanish-opening"):
            desktop.key("alt+o", "s")
            game.answer_opening_message()
            game.click_cell(opening % width, opening // width, width)
            position.take_off(opening)
            game.expect_board(position.diagram(), width)

    with desktop.step("all-but-the-last-jump"):
        game.play_jumps(jumps[:-1], width, position)
        game.expect_board(position.diagram(), width)
        assert not desktop.windows_titled(harness.VICTORY_TITLE), "victory shown with two marbles left"
    with desktop.step("last-jump"):
        desktop.xdotool(*game.clicks_for_jumps(jumps[-1:], width))
        position.jump(*jumps[-1])
        victory = desktop.wait_window(harness.VICTORY_TITLE)
    with desktop.step("victory-stays-in-front"):
        victory = game.click_past_dialog(harness.VICTORY_TITLE)
    with desktop.step("victory-ok"):
        game.press_ok(harness.VICTORY_OK, victory, ("space",))
        desktop.wait_gone(victory)
        game.expect_board(position.diagram(), width)


harness.main(scenario)
