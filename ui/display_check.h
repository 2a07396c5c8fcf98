// Starting without a display: the toolkit would abort with advice about
// reinstalling; the game says in one line what it needs and exits instead.
#pragma once

// Call right before the QApplication is made: from then until
// DisplayFound(), the platform's complaints are held back, and a failure to
// open any display prints "Quorvel needs a graphical display: …" and exits
// with status 1.
void ExpectDisplay();

// Call right after the QApplication is made: prints what was held back, if
// anything, and lets messages through as usual again.
void DisplayFound();
