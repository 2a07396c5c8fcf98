// Each picture the windows show, drawn for a screen of any device pixel
// ratio by the code that draws the files.
#pragma once

#include <QImage>

namespace quorvel::pictures {

enum class Picture {
    Background,      // the main window's wood
    Marble,          // ball
    PickedUpMarble,  // ball2
    Hole,            // ball3
    PlainWood,       // ball4
    Icon,            // the program icon, also the About dialog's picture
    VictoryBanner,   // the victory dialog's banner
};

// `picture` at `ratio` (> 0) device pixels per pixel: its file's size in
// pixels times the ratio, rounded, in full colour, with that device pixel
// ratio set, so that it shows at its file's size in device-independent
// pixels.  Throws std::runtime_error when the banner's font is missing.
QImage DrawPicture(Picture picture, double ratio);

}  // namespace quorvel::pictures
