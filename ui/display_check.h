// Starting without a display: the toolkit would abort with advice about
// reinstalling; the game says in one line what it tried, what failed and
// that it needs a display, and exits instead.
#pragma once

// Call right before the QApplication is made: from then until
// DisplayFound(), every message is held back, and a failure to open any
// display prints "Quorvel needs a graphical display: …" (each display
// platform tried and why it failed) and exits with status 1.
void ExpectDisplay();

// Call right after the QApplication is made: prints what was held back, if
// anything, and lets messages through as usual again.
void DisplayFound();
