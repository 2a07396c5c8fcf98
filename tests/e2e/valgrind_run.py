"""The real program under valgrind's memcheck through a won English game,
the victory, About and help windows, a Spanish opening and the Exit button:
no memory error and no leak that our own code causes. Errors inside the
toolkit and the libraries under it are suppressed by valgrind.supp."""

import os
import re

import harness


def options(parser):
    parser.add_argument("--suppressions", required=True)


def scenario(desktop, args):
    log = os.path.join(desktop.scratch, "memcheck.log")
    args.wrapper = " ".join([
        "valgrind", "--tool=memcheck", "--error-exitcode=99",
        "--leak-check=full", "--show-leak-kinds=definite", "--errors-for-leak-kinds=definite",
        "--track-origins=no", "--num-callers=40", "--child-silent-after-fork=yes",
        "--gen-suppressions=all", f"--suppressions={args.suppressions}", f"--log-file={log}"])
    opening, jumps = harness.winning_game(args, "english")

    game = harness.start_game(desktop, args)
    with desktop.step("start"):
        game.expect_board(harness.ENGLISH_START, 11)
    with desktop.step("won-game"):
        # Under valgrind the program takes far longer over a click than a
        # player would wait; each jump is seen before the next.
        position = harness.Position(harness.ENGLISH_START, 11)
        game.play_jumps(jumps[:-1], 11, position)
        desktop.xdotool(*game.clicks_for_jumps(jumps[-1:], 11))
        position.jump(*jumps[-1])
        victory = desktop.wait_window(harness.VICTORY_TITLE)
        game.click_button(harness.VICTORY_OK, window=victory)
        desktop.wait_gone(victory)
        game.expect_board(position.diagram(), 11)
    with desktop.step("about"):
        desktop.key("alt+h", "a")
        about = desktop.wait_window(harness.ABOUT_TITLE)
        game.click_button(harness.ABOUT_OK, window=about)
        desktop.wait_gone(about)
    with desktop.step("help"):
        viewer = game.open_help()
        desktop.key("Escape")
        desktop.wait_gone(viewer)
    with desktop.step("spanish-opening"):
        desktop.key("alt+o", "s")
        game.answer_opening_message()
        game.expect_board(harness.SPANISH_START, 8)
        game.click_cell(2, 2, 8)
        game.click_cell(4, 2, 8)
        game.click_cell(2, 2, 8)
        game.expect_board("""
            O..O
            OOOO
            OOOO
            OOOO""", 8)
    with desktop.step("exit"):
        game.click_button(harness.EXIT_BUTTON)
        status, left_running = game.wait_exit(timeout=10)
        with open(log, encoding="utf-8", errors="replace") as f:
            report = f.read()
        summary = re.findall(r"ERROR SUMMARY: (\d+) errors", report)
        if status != 0 or summary != ["0"]:
            print(report, flush=True)
        else:
            print("\n".join(l for l in report.splitlines()
                            if re.search(r"ERROR SUMMARY|definitely lost:|indirectly lost:", l)))
        assert summary == ["0"], f"memcheck found errors: {summary}"
        assert status == 0, f"exit status {status} under valgrind"
        assert not left_running, f"processes left running: {left_running}"


harness.main(scenario, options)
