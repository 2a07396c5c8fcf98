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
    // The main window's wood as it is laid: one period of the background
    // from its top-left corner, laid side by side, where the wood repeats
    // in whole device pixels at the ratio (a small fraction of the
    // background's memory); the whole background elsewhere.
    Wood,
};

// The ratios pictures are drawn at: below the least they lose whole rows,
// above the greatest a window's pictures and buffers outgrow hundreds of
// megabytes.
inline constexpr double kLeastRatio = 0.5;
inline constexpr double kGreatestRatio = 8.0;

// `picture` at `ratio` (kLeastRatio to kGreatestRatio) device pixels per
// pixel: its file's size in pixels times the ratio, rounded, in full
// colour, with that device pixel ratio set, so that it shows at its file's
// size in device-independent pixels.  Throws std::runtime_error when the
// banner's font is missing, or for a ratio outside that range.
QImage DrawPicture(Picture picture, double ratio);

}  // namespace quorvel::pictures
