"""Where the help window opens on the test desktop's 1024 x 768 screen: the
first time beside the game, its frame's top level with the game's, to the
right of the game, or to its left when the game stands at the right edge, and
wholly on the screen even when the game stands low; after the player has
moved and closed it, it opens again where it was left."""

import harness

SCREEN_WIDTH, SCREEN_HEIGHT = 1024, 768


class Frame:
    """A window's frame on the screen: the client rectangle and the window
    manager's border round it."""

    def __init__(self, desktop, window):
        left, right, top, bottom = desktop.frame_extents(window)
        self.x, self.y = window.x - left, window.y - top
        self.width, self.height = window.width + left + right, window.height + top + bottom
        self.title_bar = top

    @property
    def right(self):  # first column right of the frame
        return self.x + self.width

    @property
    def bottom(self):  # first row below the frame
        return self.y + self.height

    def on_screen(self):
        return self.x >= 0 and self.y >= 0 and self.right <= SCREEN_WIDTH and self.bottom <= SCREEN_HEIGHT

    def __repr__(self):
        return f"frame {self.width}x{self.height}+{self.x}+{self.y}"


def frame_of(desktop, wid):
    window = desktop.window(wid)
    return Frame(desktop, window) if window else None


def wait_frame(desktop, wid, what, test):
    """Waits until the window's frame passes test(frame) and returns it."""
    seen = {}

    def probe():
        seen["frame"] = frame_of(desktop, wid)
        return seen["frame"] if seen["frame"] and test(seen["frame"]) else None

    try:
        return harness.wait_for(what, probe)
    except harness.StepFailed as err:
        raise harness.StepFailed(f"{err}; the window's {seen.get('frame')}") from None


def expect_help_beside(desktop, game, side, level="game"):
    """Opens help and waits for its frame beside the game's on `side`, its
    top level with the game's frame ("game") or its bottom on the screen's
    ("screen"), and returns the viewer and its frame."""
    game_frame = frame_of(desktop, game.window.wid)
    viewer = game.open_help()

    def placed(f):
        touching = f.x == game_frame.right if side == "right" else f.right == game_frame.x
        level_ok = f.y == game_frame.y if level == "game" else f.bottom == SCREEN_HEIGHT
        return touching and level_ok and f.on_screen()

    where = "level with the game's top" if level == "game" else "on the screen's bottom"
    return viewer, wait_frame(desktop, viewer.wid,
                              f"the help {side} of the game's {game_frame}, {where}", placed)


def move_game(desktop, game, x, y):
    """Moves the game's frame to (x, y), as a player dragging it would, and
    waits until it is there."""
    desktop.xdotool("windowmove", game.window.wid, x, y)
    moved = wait_frame(desktop, game.window.wid, f"the game's frame at {x},{y}",
                       lambda f: (f.x, f.y) == (x, y))
    game.window = desktop.window(game.window.wid)  # its clicks go where it is now
    return moved


def focus_game(desktop, game):
    """A click on the count caption, which does nothing but bring the game to
    the front, so its menu keys reach it."""
    desktop.click(*game.screen_point(*harness.centre(harness.COUNT_LABEL)))


def close_game(desktop, game):
    focus_game(desktop, game)
    game.click_button(harness.EXIT_BUTTON)
    status, _ = game.wait_exit()
    assert status == 0, f"exit status {status}"


def scenario(desktop, args):
    with desktop.step("first-opening-right"):
        game = harness.start_game(desktop, args)
        viewer, help_frame = expect_help_beside(desktop, game, "right")

    with desktop.step("reopens-where-left"):
        # The player drags it by its title bar down and to the left, over the
        # game, and closes it.
        grab_x, grab_y = help_frame.x + help_frame.width // 2, help_frame.y + help_frame.title_bar // 2
        desktop.drag(grab_x, grab_y, grab_x - 300, grab_y + 60)
        moved = wait_frame(desktop, viewer.wid, "the help window to follow the drag",
                           lambda f: (f.x, f.y) != (help_frame.x, help_frame.y))
        # The window manager tells the window where it went only once the move
        # is over, and a slow build reads that late: the player closes the
        # help when it has stayed put a moment, not in the middle of the drag.
        steady = []

        def settled(f):
            steady.append((f.x, f.y))
            return len(steady) >= 10 and len(set(steady[-10:])) == 1

        moved = wait_frame(desktop, viewer.wid, "the help window to stay where it was left", settled)
        desktop.key("Escape")
        desktop.wait_gone(viewer)
        focus_game(desktop, game)
        viewer = game.open_help()
        wait_frame(desktop, viewer.wid, f"the help back where it was left, {moved}",
                   lambda f: (f.x, f.y, f.width, f.height) == (moved.x, moved.y, moved.width, moved.height))
        close_game(desktop, game)

    with desktop.step("game-at-right-edge"):
        game = harness.start_game(desktop, args)
        game_frame = frame_of(desktop, game.window.wid)
        game_frame = move_game(desktop, game, SCREEN_WIDTH - game_frame.width, game_frame.y)
        expect_help_beside(desktop, game, "left")
        close_game(desktop, game)

    with desktop.step("game-low-on-the-screen"):
        # Level with the game, the help would reach below the screen: it
        # rises until its bottom is the screen's.
        game = harness.start_game(desktop, args)
        game_frame = frame_of(desktop, game.window.wid)
        game_frame = move_game(desktop, game, SCREEN_WIDTH - game_frame.width,
                               SCREEN_HEIGHT - game_frame.height)
        _, help_frame = expect_help_beside(desktop, game, "left", level="screen")
        assert help_frame.y < game_frame.y, f"the help's {help_frame} fits level with the game's {game_frame}"
        close_game(desktop, game)


harness.main(scenario)
