// The code that draws every picture of the game: the wood, the four board
// tiles, the program icon and the victory banner.  The picture generator
// (draw_pictures.cpp) writes them into files with it.
//
// Everything is computed from fixed formulas and a fixed integer hash (no
// clock, no random device), so the same call always gives the same pixels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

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

RgbF Mix(RgbF a, RgbF b, double t);
RgbF Scale(RgbF a, double k);
RgbF ToF(Rgb c);
double Clamp01(double v);
double SmoothStep(double e0, double e1, double x);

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

// Shade index (0 .. kWoodShades - 1) of the wood at pixel (x, y) of the window.
int WoodShade(int x, int y);

// Where a tile's top-left pixel falls in the wood pattern: the first playing
// cell of the 11 x 11 grid sits at (40, 40) pixels of the window.
constexpr int kTileWoodX = 40;
constexpr int kTileWoodY = 40;

// The wood under pixel (x, y) of a tile.
RgbF TileWood(int x, int y);

// ------------------------------------------------------------------ tiles

constexpr int kTile = 32;
constexpr int kSamples = 4;  // per axis, for smooth edges

// A tile drawn in full colour; `wood` marks pixels left as plain wood.
struct TrueColourTile {
  std::vector<RgbF> rgb = std::vector<RgbF>(kTile * kTile);
  std::vector<bool> wood = std::vector<bool>(kTile * kTile, true);
};

struct MarbleColours {
  RgbF tint;       // the glass's coloured streaks
  RgbF grey;       // the glass's grey streaks
  RgbF highlight;  // the reflection of the light
  double highlightStrength;
};

TrueColourTile DrawMarble(const MarbleColours& colours);
// An empty hole: a dark brown dish, 19 pixels wide and 17 high.
TrueColourTile DrawHole();
TrueColourTile DrawPlainWood();

// ---------------------------------------------------------------- palette

Rgb Round(RgbF c);
// The nine wood shades, then a median cut over the colours of the tiles.
Palette BuildBoardPalette(const std::vector<TrueColourTile>& tiles);
// The entry among the first `count` of `palette` nearest to `c`.
int Nearest(RgbF c, const Palette& palette, std::size_t count);
IndexedImage ToIndexed(const TrueColourTile& t, const Palette& palette);
// The window's background: 310 x 340 pixels of wood in the nine shades.
IndexedImage DrawBackground();

// ------------------------------------------------------------------- icon

// The classic 16-colour palette in its usual order.
extern const Palette kVga16;
constexpr std::uint8_t kBlack = 0, kNavy = 4, kSilver = 7, kBlue = 12, kWhite = 15;

// The program icon, 32 x 32 in kVga16.
IndexedImage DrawIcon();

// ----------------------------------------------------------------- banner

// Three colours only; the rest of the table stays black and unused.
constexpr std::uint8_t kBannerBlack = 0, kBannerWhite = 1, kBannerYellow = 2;

Palette BannerPalette();
// The victory banner, 290 x 66 in BannerPalette(). Throws std::runtime_error
// when the lettering's font cannot be loaded.
IndexedImage DrawBanner();

}  // namespace quorvel::drawing
