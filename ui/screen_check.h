// What the game draws: a screen of 0.5 to 8 device pixels per pixel, in
// colours (15 bits a pixel or more), and a main window of at most twice its
// design size. The toolkit takes its scale and font settings from the
// environment without a bound, and outside these it would crash, draw
// nothing, or ask for gigabytes: the game says in one line what it cannot
// draw and exits with status 1 instead.
#pragma once

#include <QSize>

class QWidget;

// Call once the application is made, before any picture is drawn: checks
// the screen the game opens on.
void RefuseUndrawableScreen();

// Call once the main window is built, before it is shown: checks its size
// against the design size of its client area, `designClient`.
void RefuseUndrawableWindow(const QWidget& window, QSize designClient);
