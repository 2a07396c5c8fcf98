// Every design position and size of the game's windows is given in twips;
// this is the one place they become pixels.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// 15 twips to the pixel (1440 twips to the inch at 96 dots per inch). Every
// control's position and size is a multiple of 15, so the division is exact.
inline constexpr int kTwipsPerPixel = 15;

constexpr int Twips(int twips) { return twips / kTwipsPerPixel; }

inline QPoint TwipsPoint(int x, int y) { return QPoint(Twips(x), Twips(y)); }
inline QSize TwipsSize(int width, int height) { return QSize(Twips(width), Twips(height)); }
inline QRect TwipsRect(int x, int y, int width, int height) {
    return QRect(TwipsPoint(x, y), TwipsSize(width, height));
}
