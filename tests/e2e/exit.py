"""Exit in the middle of a game, by the "Exit" button (button) or by the
Game menu's access keys alt+g x with the help viewer open (menu): no
question asked, status 0, no window and no process left behind."""

import harness


def scenario(desktop, args):
    how = args.extra[0]
    game = harness.start_game(desktop, args)
    game.expect_board(harness.ENGLISH_START, 11)
    with desktop.step("mid-game"):
        game.click_cell(5, 3, 11)
        game.click_cell(5, 5, 11)
        harness.wait_for("the first jump", lambda: game.tile_at(desktop.screenshot(), 5, 5, 11) == "ball")
    with desktop.step("exit-" + how):
        if how == "button":
            game.click_button(harness.EXIT_BUTTON)
        else:
            game.open_help()
            # Back to the main window: a click on its bare wood, right of the count.
            desktop.click(*game.screen_point(290, 10))
            # The keys go to whichever window has the focus: only once the
            # game's has it (a slow build takes a while) are they the game's.
            harness.wait_for("the game's window to take the focus", lambda: desktop.focused(game.window))
            desktop.key("alt+g", "x")
        status, left_running = game.wait_exit()
        assert status == 0, f"exit status {status}"
        assert not left_running, f"processes left running: {left_running}"
        assert not desktop.windows(), f"windows left on screen: {desktop.windows()}"


harness.main(scenario)
