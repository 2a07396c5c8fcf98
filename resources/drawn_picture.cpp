/*
 * Turns the drawing code's tiles, indexed images and wood field into QImages for a screen of a
 * given device pixel ratio. DrawPicture checks the ratio, has Draw pick the routine for the
 * picture, then marks the result with the ratio. Tiles and the banner pass through the ToImage
 * overloads, the icon arrives as a QImage, and the background is computed here pixel by pixel.
 * Nothing is cached, so each call draws afresh.
 */
#include "drawn_picture.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "picture_drawing.h"

namespace quorvel::pictures {
namespace {

using namespace quorvel::drawing;

// Rounds to nearest, then clamps, as shading can overshoot: 254.6 gives 255 and 300 also gives
// 255.
int Channel(double v) { return std::clamp(int(v + 0.5), 0, 255); }

QRgb ToQRgb(RgbF c) { return qRgb(Channel(c.r), Channel(c.g), Channel(c.b)); }

QImage ToImage(const TrueColourTile& tile) {
    QImage img(tile.side, tile.side, QImage::Format_RGB32);
    for (int y = 0; y < tile.side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < tile.side; ++x)
            line[x] = ToQRgb(tile.rgb[std::size_t(y) * tile.side + x]);
    }
    return img;
}

QImage ToImage(const IndexedImage& indexed, const Palette& palette) {
    QImage img(indexed.width, indexed.height, QImage::Format_RGB32);
    for (int y = 0; y < indexed.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < indexed.width; ++x) {
            // The banner's indices come from the first three of 256 palette entries, so the lookup
            // stays in range.
            const Rgb& c = palette[indexed.at(x, y)];
            line[x] = qRgb(c.r, c.g, c.b);
        }
    }
    return img;
}

// Where the wood repeats in whole device pixels, one period is drawn and
// copied: at ratio 2 that is 64 x 62 pixels drawn instead of 620 x 680.
// With `onePeriod`, only that period is drawn, where there is one.
QImage DrawBackgroundAt(double ratio, bool onePeriod) {
    // Zero means the period is not whole at this ratio. With periods of 32 and 31 pixels, ratio
    // 1.5 gives 48 across but 0 down (46.5), so columns are copied, every row is computed, and
    // `onePeriod` still yields the whole background.
    const int periodX = WoodPeriodInDevicePixels(kWoodPeriodX, ratio);
    const int periodY = WoodPeriodInDevicePixels(kWoodPeriodY, ratio);
    const bool period = onePeriod && periodX && periodY;
    QImage img(period ? periodX : DevicePixels(kBackgroundWidth, ratio),
               period ? periodY : DevicePixels(kBackgroundHeight, ratio), QImage::Format_RGB32);
    const int drawnX = periodX ? std::min(periodX, img.width()) : img.width();
    const int drawnY = periodY ? std::min(periodY, img.height()) : img.height();
    // A column's place in the pattern is the same in every row, so it is found once.
    std::vector<WoodPlace> across(drawnX);
    for (int x = 0; x < drawnX; ++x) across[x] = WoodPlaceOf(x, kWoodPeriodX, ratio);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        // The source row is already complete, being earlier, and may itself be a copy: with 62
        // rows drawn, row 130 copies 68, which copied 6.
        if (y >= drawnY) {
            std::memcpy(line, img.constScanLine(y - drawnY),
                        std::size_t(img.width()) * sizeof(QRgb));
            continue;
        }
        const WoodPlace down = WoodPlaceOf(y, kWoodPeriodY, ratio);
        for (int x = 0; x < drawnX; ++x) line[x] = ToQRgb(WoodBetween(across[x], down));
        // Must run left to right, since beyond the second period it reads pixels this loop has
        // just written.
        for (int x = drawnX; x < img.width(); ++x) line[x] = line[x - drawnX];
    }
    return img;
}

QImage Draw(Picture picture, double ratio) {
    switch (picture) {
    case Picture::Background: return DrawBackgroundAt(ratio, false);
    case Picture::Wood: return DrawBackgroundAt(ratio, true);
    case Picture::Marble: return ToImage(DrawMarble(kMarbleColours, ratio));
    case Picture::PickedUpMarble: return ToImage(DrawMarble(kPickedUpColours, ratio));
    case Picture::Hole: return ToImage(DrawHole(ratio));
    case Picture::PlainWood: return ToImage(DrawPlainWood(ratio));
    case Picture::Icon: return DrawIconAt(DevicePixels(kTile, ratio));
    case Picture::VictoryBanner: return ToImage(DrawBanner(ratio), BannerPalette());
    }
    return {};
}

}  // namespace

QImage DrawPicture(Picture picture, double ratio) {
    // NaN fails both comparisons and is refused with the rest.
    if (!(ratio >= kLeastRatio && ratio <= kGreatestRatio))
        throw std::runtime_error("no picture is drawn at " + std::to_string(ratio) +
                                 " device pixels a pixel");
    QImage img = Draw(picture, ratio);
    // Set after drawing, because QPainter scales by an image's ratio and the icon's painter has
    // already scaled to device pixels.
    img.setDevicePixelRatio(ratio);
    return img;
}

}  // namespace quorvel::pictures
