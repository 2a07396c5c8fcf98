// Where the help window opens: beside the game the first time in a run,
// afterwards where the player last left it.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// The frame rectangle, `helpFrame` in size, for a help window beside a game
// whose frame is `gameFrame`, on a screen whose free area is `screen`: its
// top level with the game's top, its left edge just right of the game's
// frame or, when there is no room on the right, its right edge just left of
// it. It always lies wholly in `screen`: where neither side has room it
// overlaps the game on the roomier side, where the game's top leaves too
// little room below it rises, and a frame larger than the screen shrinks.
//
// QRect's right() is its last column: "just right of" is right() + 1.
QRect HelpFrameBeside(const QRect& gameFrame, const QSize& helpFrame, const QRect& screen);

// Moves `help`, a window never shown yet, to HelpFrameBeside the top-level
// window `game` on the game's screen, and moves it once more when the window
// manager frames it differently from the game. Later showings need nothing:
// a closed window is only hidden and keeps the place the player left it at.
void PlaceBesideGame(QWidget& help, const QWidget& game);
