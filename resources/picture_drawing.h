// The code that draws every picture of the game: the wood, the four board
// tiles, the program icon and the victory banner.  The picture generator
// (draw_pictures.cpp) writes them into files with it.
//
// Everything is computed from fixed formulas and a fixed integer hash (no
// clock, no random device), so the same call always gives the same pixels.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class QImage;

namespace quorvel::drawing {

// The banner's lettering: a classic bold italic serif from the Debian package
// fonts-urw-base35.
constexpr const char* kBannerFontFile =
    "/usr/share/fonts/opentype/urw-base35/NimbusRoman-BoldItalic.otf";
constexpr const char* kBannerFontPackage = "fonts-urw-base35";

struct Rgb {
    int r = 0, g = 0, b = 0;
};

struct RgbF {
    double r = 0, g = 0, b = 0;
};

// Inline: the tiles call them for every sample.
inline RgbF Mix(RgbF a, RgbF b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
inline RgbF Scale(RgbF a, double k) { return {a.r * k, a.g * k, a.b * k}; }
inline RgbF ToF(Rgb c) { return {double(c.r), double(c.g), double(c.b)}; }

inline double Clamp01(double v) { return std::min(1.0, std::max(0.0, v)); }
inline double SmoothStep(double e0, double e1, double x) {
    const double t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

using Palette = std::vector<Rgb>;

// A picture as palette indices, top row first.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> index;
    IndexedImage(int w, int h) : width(w), height(h), index(std::size_t(w) * h, 0) {}
    std::uint8_t& at(int x, int y) { return index[std::size_t(y) * width + x]; }
    std::uint8_t at(int x, int y) const { return index[std::size_t(y) * width + x]; }
};

// ------------------------------------------------------------ noise helpers

// A fixed hash of (a, b, seed) in [0, 1).
double Unit(std::uint32_t a, std::uint32_t b, std::uint32_t seed);
// Smooth value noise on a lattice of `cell` pixels, in [0, 1].
double ValueNoise(double x, double y, double cell, std::uint32_t seed);

// ------------------------------------------------------------------- wood

// The wood repeats every 32 pixels across and 31 down.
constexpr int kWoodPeriodX = 32;
constexpr int kWoodPeriodY = 31;
constexpr int kWoodShades = 9;
extern const std::array<Rgb, kWoodShades> kWood;

// The wood's tone at pixel (x, y) of the window before it is rounded to a
// shade: 0 is the darkest shade, 1 the lightest, and a little beyond either
// is possible.
double WoodValue(int x, int y);
// Shade index (0 .. kWoodShades - 1) of the wood at pixel (x, y) of the window.
int WoodShade(int x, int y);

// How many device pixels `pixels` pixels cover at `ratio` device pixels per
// pixel (the screen's device pixel ratio), rounded.
int DevicePixels(int pixels, double ratio);

// The wood over device pixel (x, y) of the window at `ratio`.  At ratio 1
// that is the pixel's shade, as the files store it; at any other ratio the
// tone between the shades, leaning from each pixel of the pattern towards
// its neighbours, so that no device pixel row or column repeats the one
// before it.
RgbF WoodAt(int x, int y, double ratio);

// The same in two steps, for drawing many pixels: where device pixel
// `device` falls in the pattern of `period` pixels along one axis, and the
// wood at a place across and a place down.
struct WoodPlace {
    int cell = 0;         // the pattern's pixel, 0 .. period - 1
    double offset = 0.0;  // from that pixel's centre, -0.5 .. 0.5
};
WoodPlace WoodPlaceOf(int device, int period, double ratio);
RgbF WoodBetween(WoodPlace x, WoodPlace y);
// How many device pixels the pattern of `period` pixels spans at `ratio`,
// or 0 when that is not a whole number.
int WoodPeriodInDevicePixels(int period, double ratio);

// Where a tile's top-left pixel falls in the wood pattern: the first playing
// cell of the 11 x 11 grid sits at (40, 40) pixels of the window.
constexpr int kTileWoodX = 40;
constexpr int kTileWoodY = 40;

// The wood under device pixel (x, y) of a tile drawn at `ratio`.
RgbF TileWood(int x, int y, double ratio = 1.0);

// ------------------------------------------------------------------ tiles

constexpr int kTile = 32;
constexpr int kSamples = 4;  // per axis, for smooth edges

// A tile drawn in full colour, `side` device pixels square, top row first;
// `wood` marks pixels left as plain wood.
struct TrueColourTile {
    int side = kTile;
    std::vector<RgbF> rgb;
    std::vector<bool> wood;
    explicit TrueColourTile(int side = kTile)
        : side(side), rgb(std::size_t(side) * side), wood(std::size_t(side) * side, true) {}
};

struct MarbleColours {
    RgbF tint;       // the glass's coloured streaks
    RgbF grey;       // the glass's grey streaks
    RgbF highlight;  // the reflection of the light
    double highlightStrength;
};

// The colours of the marble and of the picked-up marble.
extern const MarbleColours kMarbleColours;
extern const MarbleColours kPickedUpColours;

// The tiles at `ratio` device pixels per pixel: DevicePixels(kTile, ratio)
// square, the same shapes at the same places.  At ratio 1 they are the
// tiles of the files before the palette.
TrueColourTile DrawMarble(const MarbleColours& colours, double ratio = 1.0);
// An empty hole: a dark brown dish, 19 pixels wide and 17 high.
TrueColourTile DrawHole(double ratio = 1.0);
TrueColourTile DrawPlainWood(double ratio = 1.0);

// ---------------------------------------------------------------- palette

Rgb Round(RgbF c);
// The nine wood shades, then a median cut over the colours of the tiles.
Palette BuildBoardPalette(const std::vector<TrueColourTile>& tiles);
// The entry among the first `count` of `palette` nearest to `c`.
int Nearest(RgbF c, const Palette& palette, std::size_t count);
// A tile of kTile pixels in `palette`, its plain wood in the wood's shades.
IndexedImage ToIndexed(const TrueColourTile& t, const Palette& palette);
// The window's background: 310 x 340 pixels of wood in the nine shades.
constexpr int kBackgroundWidth = 310;
constexpr int kBackgroundHeight = 340;
IndexedImage DrawBackground();

// ------------------------------------------------------------------- icon

// The classic 16-colour palette in its usual order.
extern const Palette kVga16;
constexpr std::uint8_t kBlack = 0, kNavy = 4, kSilver = 7, kBlue = 12, kWhite = 15;

// The program icon, 32 x 32 in kVga16.
IndexedImage DrawIcon();
// The program icon drawn at `size` x `size` pixels in full colour, for the
// icon themes and for screens of other ratios: the same design in shapes
// (the name's letters as strokes), so that it stays sharp at every size.
// Below 32 pixels the name is left out and the disc fills the icon.
QImage DrawIconAt(int size);

// ----------------------------------------------------------------- banner

// Three colours only; the rest of the table stays black and unused.
constexpr std::uint8_t kBannerBlack = 0, kBannerWhite = 1, kBannerYellow = 2;

Palette BannerPalette();
// The victory banner in BannerPalette(): 290 x 66 pixels at ratio 1, the
// same lettering on DevicePixels(290 x 66, ratio) at any other.  Throws
// std::runtime_error when the lettering's font cannot be loaded.
IndexedImage DrawBanner(double ratio = 1.0);

}  // namespace quorvel::drawing
