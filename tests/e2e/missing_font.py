"""The game started where fontconfig knows no font at all: one warning line
on stderr names the package that brings the Japanese font, and the game
starts and plays all the same."""

import os

import harness


def scenario(desktop, args):
    # A configuration without a single font folder.
    config = os.path.join(desktop.scratch, "fonts.conf")
    with open(config, "w") as f:
        f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n'
                f"<fontconfig><cachedir>{desktop.scratch}/fontcache</cachedir></fontconfig>\n")
    desktop.env["FONTCONFIG_FILE"] = config
    game = harness.start_game(desktop, args)
    with desktop.step("plays"):
        game.expect_board(harness.ENGLISH_START, 11)
        game.click_cell(5, 3, 11)
        game.expect_board(harness.ENGLISH_PICKED_UP, 11)
    with desktop.step("warning"):
        lines = [line for line in desktop.log("game.log").splitlines() if "fonts-ipafont-gothic" in line]
        assert len(lines) == 1, f"warning lines naming the font package: {lines!r}"
        assert "Japanese font" in lines[0], lines[0]


harness.main(scenario)
