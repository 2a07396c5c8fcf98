"""The .deb unpacked into a scratch root (dpkg-deb -x) and the installed
program started from it: its window titled "Quorvel  Ver 1.0" with the
English board, the help viewer finding the installed help file, and Exit."""

import os
import shutil
import subprocess

import harness


def options(parser):
    parser.add_argument("--deb", required=True)
    parser.add_argument("--root", required=True, help="scratch folder to unpack into")


def scenario(desktop, args):
    shutil.rmtree(args.root, ignore_errors=True)
    subprocess.run(["dpkg-deb", "-x", args.deb, args.root], check=True)
    assert os.access(args.program, os.X_OK), f"{args.program} not installed by the package"

    # Started from an empty folder, as a desktop launcher would, so the help
    # file can only come from where the package put it.
    game = harness.start_game(desktop, args)
    with desktop.step("window"):
        game.expect_board(harness.ENGLISH_START, 11)
    with desktop.step("help"):
        game.open_help()
    with desktop.step("exit"):
        desktop.click(*game.screen_point(290, 10))
        game.click_button(harness.EXIT_BUTTON)
        status, left_running = game.wait_exit()
        assert status == 0 and not left_running, f"status {status}, left running {left_running}"
    shutil.rmtree(args.root, ignore_errors=True)


harness.main(scenario, options)
