// The game's pictures for a screen of a given device pixel ratio: at ratio 1
// the files compiled into the program, as they are; at any other ratio drawn
// at the screen's own resolution by the code that draws the files, once for
// each picture and ratio, the first time a window asks for it or, for the
// pictures a window needs as it opens, ahead of time.
#pragma once

#include <vector>

#include <QIcon>
#include <QPixmap>

#include "drawn_picture.h"

// Whether a screen of `ratio` is shown the files as they are (ratio 1).
bool FilesServe(qreal ratio);

// `picture` for a screen of `ratio` device pixels per pixel; it shows at its
// file's size in device-independent pixels.  Where the banner's font is
// missing, the banner is its file, enlarged by the toolkit.
QPixmap ScreenPicture(quorvel::pictures::Picture picture, qreal ratio);

// Starts making `pictures` for `ratio`, each on a thread of its own, so
// that a window asking for them later finds them ready, or waits only for
// what is left: drawn at most ratios, read from their files at ratio 1
// (for the first asking only; the files are small enough to read again).
// Call it from the thread that asks for pictures.
void DrawAhead(const std::vector<quorvel::pictures::Picture>& pictures, qreal ratio);

// The program icon as the window's icon for that ratio.
QIcon ScreenIcon(qreal ratio);
