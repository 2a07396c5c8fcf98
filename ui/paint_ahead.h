// The first painting of a window, done once off screen while the desktop
// maps the window.
#pragma once

class QWidget;

// Between a window's show() and its first exposure the desktop reparents,
// frames and maps it, and the program only waits. Painting the window then,
// into a band of memory that is thrown away, fills what every first
// painting fills (the style's shading of the buttons, the glyphs of the
// captions, the pieces of the ring), so that the painting the exposure asks
// for costs what a later repaint costs. Done at ratio 1 only: at 2 the
// first frame came no sooner for it, on X11 or Wayland. Does nothing for a
// window already exposed or not shown, whose painting would gain nothing.
void PaintAheadOfExposure(QWidget& window);
