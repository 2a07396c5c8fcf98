// Draws every picture of the game: the wood background, the four board tiles,
// the program icon, the victory banner and the help file's board diagrams.
//
//   draw-pictures <output folder>
//
// Everything is computed from fixed formulas and a fixed integer hash (no
// clock, no random device), so two runs write identical bytes.  The 8-bit and
// 4-bit bitmaps are encoded here because they need colour tables of an exact
// size; Qt is used only to rasterise the banner's lettering and to write the
// PNG files.

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRawFont>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "help_pictures.h"

namespace {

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

RgbF Mix(RgbF a, RgbF b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
RgbF Scale(RgbF a, double k) { return {a.r * k, a.g * k, a.b * k}; }
RgbF ToF(Rgb c) { return {double(c.r), double(c.g), double(c.b)}; }

double Clamp01(double v) { return std::min(1.0, std::max(0.0, v)); }
double SmoothStep(double e0, double e1, double x) {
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

// ---------------------------------------------------------------- encoders

class LittleEndian {
 public:
  void U8(unsigned v) { bytes_.push_back(std::uint8_t(v)); }
  void U16(unsigned v) {
    U8(v & 0xff);
    U8(v >> 8);
  }
  void U32(std::uint32_t v) {
    U16(v & 0xffff);
    U16(v >> 16);
  }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

constexpr std::uint32_t kPixelsPerMetre96Dpi = 3780;

// BITMAPINFOHEADER, colour table and bottom-up pixel rows padded to 4 bytes.
// `heightFactor` is 2 inside an icon file, whose height also counts the mask.
void PutDib(LittleEndian& out, const IndexedImage& img, const Palette& palette,
            int bitsPerPixel, int heightFactor) {
  const std::uint32_t rowBytes = ((img.width * bitsPerPixel + 31) / 32) * 4;
  out.U32(40);
  out.U32(img.width);
  out.U32(img.height * heightFactor);
  out.U16(1);
  out.U16(bitsPerPixel);
  out.U32(0);  // BI_RGB: uncompressed
  out.U32(rowBytes * img.height);
  out.U32(heightFactor == 1 ? kPixelsPerMetre96Dpi : 0);
  out.U32(heightFactor == 1 ? kPixelsPerMetre96Dpi : 0);
  out.U32(std::uint32_t(palette.size()));
  out.U32(0);
  for (const Rgb& c : palette) {
    out.U8(c.b);
    out.U8(c.g);
    out.U8(c.r);
    out.U8(0);
  }
  for (int y = img.height - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(rowBytes, 0);
    for (int x = 0; x < img.width; ++x) {
      const unsigned v = img.at(x, y);
      if (bitsPerPixel == 8) {
        row[x] = std::uint8_t(v);
      } else {  // 4 bits: left pixel in the high nibble
        row[x / 2] |= std::uint8_t((x % 2 == 0) ? (v << 4) : v);
      }
    }
    for (std::uint8_t b : row) out.U8(b);
  }
}

std::vector<std::uint8_t> EncodeBmp(const IndexedImage& img, const Palette& palette,
                                    int bitsPerPixel) {
  if (palette.size() != (1u << bitsPerPixel))
    throw std::logic_error("a bitmap's colour table must be full");
  LittleEndian dib;
  PutDib(dib, img, palette, bitsPerPixel, 1);
  LittleEndian out;
  const std::uint32_t offset = 14 + 40 + std::uint32_t(palette.size()) * 4;
  out.U8('B');
  out.U8('M');
  out.U32(14 + std::uint32_t(dib.bytes().size()));
  out.U16(0);
  out.U16(0);
  out.U32(offset);
  std::vector<std::uint8_t> bytes = out.bytes();
  bytes.insert(bytes.end(), dib.bytes().begin(), dib.bytes().end());
  return bytes;
}

// A one-image .ico: the bitmap followed by an all-opaque 1-bit mask.
std::vector<std::uint8_t> EncodeIco(const IndexedImage& img, const Palette& palette,
                                    int bitsPerPixel) {
  LittleEndian dib;
  PutDib(dib, img, palette, bitsPerPixel, 2);
  const std::uint32_t maskRow = ((img.width + 31) / 32) * 4;
  for (std::uint32_t i = 0; i < maskRow * img.height; ++i) dib.U8(0);
  LittleEndian out;
  out.U16(0);
  out.U16(1);  // icon
  out.U16(1);  // one image
  out.U8(img.width);
  out.U8(img.height);
  out.U8(palette.size() < 256 ? palette.size() : 0);
  out.U8(0);
  out.U16(1);
  out.U16(bitsPerPixel);
  out.U32(std::uint32_t(dib.bytes().size()));
  out.U32(6 + 16);
  std::vector<std::uint8_t> bytes = out.bytes();
  bytes.insert(bytes.end(), dib.bytes().begin(), dib.bytes().end());
  return bytes;
}

std::vector<std::uint8_t> EncodePng(const QImage& img) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  if (!img.save(&buffer, "PNG")) throw std::runtime_error("the PNG writer failed");
  return std::vector<std::uint8_t>(data.begin(), data.end());
}

std::vector<std::uint8_t> EncodePng(const IndexedImage& img, const Palette& palette) {
  QImage q(img.width, img.height, QImage::Format_Indexed8);
  QList<QRgb> table;
  for (const Rgb& c : palette) table.push_back(qRgb(c.r, c.g, c.b));
  q.setColorTable(table);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) q.setPixel(x, y, img.at(x, y));
  return EncodePng(q);
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
  std::printf("wrote %s (%zu bytes)\n", path.string().c_str(), bytes.size());
}

// ------------------------------------------------------------ noise helpers

std::uint32_t Hash(std::uint32_t a, std::uint32_t b, std::uint32_t seed) {
  std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

double Unit(std::uint32_t a, std::uint32_t b, std::uint32_t seed) {
  return double(Hash(a, b, seed) & 0xFFFFFF) / double(0x1000000);
}

// Smooth value noise on a lattice of `cell` pixels.
double ValueNoise(double x, double y, double cell, std::uint32_t seed) {
  const double fx = x / cell, fy = y / cell;
  const double x0 = std::floor(fx), y0 = std::floor(fy);
  const double tx = SmoothStep(0, 1, fx - x0), ty = SmoothStep(0, 1, fy - y0);
  auto corner = [&](double cx, double cy) {
    return Unit(std::uint32_t(std::int32_t(cx) + 1000), std::uint32_t(std::int32_t(cy) + 1000), seed);
  };
  const double top = corner(x0, y0) + (corner(x0 + 1, y0) - corner(x0, y0)) * tx;
  const double bottom = corner(x0, y0 + 1) + (corner(x0 + 1, y0 + 1) - corner(x0, y0 + 1)) * tx;
  return top + (bottom - top) * ty;
}

// ------------------------------------------------------------------- wood

// The wood repeats every 32 pixels across and 31 down.
constexpr int kWoodPeriodX = 32;
constexpr int kWoodPeriodY = 31;
constexpr int kWoodShades = 9;

// Nine shades from (156,132,66) to (173,148,82).  Blue climbs early and red
// late, which gives the olive cast and an average near (163,139,75).
const std::array<Rgb, kWoodShades> kWood = {{
    {156, 132, 66},
    {158, 134, 70},
    {160, 136, 72},
    {162, 138, 74},
    {164, 140, 76},
    {166, 142, 77},
    {168, 144, 79},
    {171, 146, 80},
    {173, 148, 82},
}};

// Shade index of the wood at (x, y).  The grain runs downwards: every column
// has its own tone, and the tone drifts slowly along the column.  The broad
// light and dark bands repeat every 16 pixels so that tiles laid on either
// board grid meet the background without a seam.
int WoodShade(int x, int y) {
  const int cx = ((x % kWoodPeriodX) + kWoodPeriodX) % kWoodPeriodX;
  const int cy = ((y % kWoodPeriodY) + kWoodPeriodY) % kWoodPeriodY;
  const double pi = 3.14159265358979323846;
  const double ax = 2 * pi * cx / kWoodPeriodX;
  const double ay = 2 * pi * cy / kWoodPeriodY;
  double v = 0.44;
  v += 0.20 * std::sin(2 * ax + 0.7);
  v += 0.09 * std::sin(6 * ax + 2.1);
  v += 0.34 * (Unit(cx, 0, 11) - 0.5);               // fine grain: one tone per column
  v += 0.12 * std::sin(ay + 6.0 * Unit(cx, 1, 12));  // slow drift down the column
  v += 0.10 * (Unit(cx, cy, 13) - 0.5);              // speckle
  const int k = int(std::lround(v * (kWoodShades - 1)));
  return std::clamp(k, 0, kWoodShades - 1);
}

// Where a tile's top-left pixel falls in the wood pattern: the first playing
// cell of the 11 x 11 grid sits at (40, 40) pixels of the window.
constexpr int kTileWoodX = 40;
constexpr int kTileWoodY = 40;

RgbF TileWood(int x, int y) { return ToF(kWood[WoodShade(x + kTileWoodX, y + kTileWoodY)]); }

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

constexpr double kMarbleRadius = 12.5;  // 25 pixels across
constexpr double kCentre = 16.0;

// The light comes from the upper left and a little in front.
RgbF MarbleSurface(double x, double y, const MarbleColours& c) {
  const double dx = (x - kCentre) / kMarbleRadius, dy = (y - kCentre) / kMarbleRadius;
  const double d2 = dx * dx + dy * dy;
  const double nz = std::sqrt(std::max(0.0, 1 - d2));
  const double lx = -0.48, ly = -0.56, lz = 0.675;
  const double diffuse = std::max(0.0, dx * lx + dy * ly + nz * lz);

  // Mottling: swirls of tint and grey inside the glass.
  const double wx = 3.5 * ValueNoise(x, y, 5.0, 31), wy = 3.5 * ValueNoise(x, y, 5.0, 32);
  const double swirl = ValueNoise(x + wx, y + wy, 3.0, 21);
  const double fleck = ValueNoise(x, y, 1.7, 22);
  const double m = SmoothStep(0.32, 0.68, 0.7 * swirl + 0.3 * fleck);
  RgbF base = Mix(c.grey, c.tint, m);

  // Glass is brighter where light passes through it, opposite the light.
  const double through = SmoothStep(0.2, 0.95, std::sqrt(d2)) *
                         Clamp01(0.5 + 0.8 * (dx * 0.6 + dy * 0.7));
  RgbF col = Scale(base, 0.55 + 0.55 * diffuse);
  col = Mix(col, Scale(base, 1.25), 0.35 * through);
  // A darker rim gives the edge of the sphere.
  col = Scale(col, 1.0 - 0.35 * SmoothStep(0.75, 1.0, std::sqrt(d2)));

  // The highlight: a bright spot at the upper left with a soft halo.
  const double hx = x - (kCentre - 4.6), hy = y - (kCentre - 4.9);
  const double hd = std::sqrt(hx * hx / 1.3 + hy * hy);
  const double spot = 1.0 - SmoothStep(1.4, 2.8, hd);
  const double halo = 0.35 * (1.0 - SmoothStep(2.0, 6.0, hd));
  col = Mix(col, c.highlight, c.highlightStrength * std::max(spot, halo));
  return col;
}

TrueColourTile DrawMarble(const MarbleColours& colours) {
  TrueColourTile t;
  for (int py = 0; py < kTile; ++py) {
    for (int px = 0; px < kTile; ++px) {
      const RgbF wood = TileWood(px, py);
      // A soft shadow on the wood, down and to the right of the marble.
      const double sx = px + 0.5 - (kCentre + 1.2), sy = py + 0.5 - (kCentre + 1.6);
      const double shadow = 1.0 - SmoothStep(kMarbleRadius - 1.0, kMarbleRadius + 1.2,
                                             std::sqrt(sx * sx + sy * sy));
      const RgbF ground = Scale(wood, 1.0 - 0.45 * shadow);
      RgbF acc;
      int inside = 0;
      for (int sy2 = 0; sy2 < kSamples; ++sy2) {
        for (int sx2 = 0; sx2 < kSamples; ++sx2) {
          const double x = px + (sx2 + 0.5) / kSamples, y = py + (sy2 + 0.5) / kSamples;
          const double dx = x - kCentre, dy = y - kCentre;
          RgbF c = ground;
          if (dx * dx + dy * dy <= kMarbleRadius * kMarbleRadius) {
            c = MarbleSurface(x, y, colours);
            ++inside;
          }
          acc = {acc.r + c.r, acc.g + c.g, acc.b + c.b};
        }
      }
      const int n = kSamples * kSamples;
      const std::size_t i = std::size_t(py) * kTile + px;
      t.rgb[i] = Scale(acc, 1.0 / n);
      t.wood[i] = inside == 0 && shadow < 0.02;
      if (t.wood[i]) t.rgb[i] = wood;
    }
  }
  return t;
}

// An empty hole: a dark brown dish, 19 pixels wide and 17 high.  Its upper
// inside wall lies in shadow and its lower wall catches the light.
TrueColourTile DrawHole() {
  constexpr double a = 9.5, b = 8.5;
  const RgbF deep{52, 31, 14}, wall{104, 70, 36}, rimShade{120, 98, 48};
  TrueColourTile t;
  for (int py = 0; py < kTile; ++py) {
    for (int px = 0; px < kTile; ++px) {
      const RgbF wood = TileWood(px, py);
      RgbF acc;
      int inside = 0;
      double nearRim = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double x = px + (sx + 0.5) / kSamples, y = py + (sy + 0.5) / kSamples;
          const double ex = (x - kCentre) / a, ey = (y - kCentre) / b;
          const double e = std::sqrt(ex * ex + ey * ey);
          RgbF c = wood;
          if (e <= 1.0) {
            ++inside;
            // Distance from the upper rim decides how much light reaches in.
            const double lit = SmoothStep(-0.2, 0.95, ey + 0.25 * ex) * SmoothStep(0.35, 0.95, e);
            c = Mix(deep, wall, lit);
            c = Mix(c, Scale(deep, 0.8), 0.5 * (1.0 - SmoothStep(0.0, 0.6, e)) * 0.4);
          } else if (e <= 1.18) {
            // A worn bevel round the hole: darker above, lighter below.
            const double k = 1.0 - SmoothStep(1.0, 1.18, e);
            nearRim = std::max(nearRim, k);
            c = ey < 0 ? Mix(wood, rimShade, 0.55 * k * Clamp01(-ey * 1.5))
                       : Mix(wood, RgbF{186, 162, 98}, 0.45 * k * Clamp01(ey * 1.5));
          }
          acc = {acc.r + c.r, acc.g + c.g, acc.b + c.b};
        }
      }
      const std::size_t i = std::size_t(py) * kTile + px;
      t.rgb[i] = Scale(acc, 1.0 / (kSamples * kSamples));
      t.wood[i] = inside == 0 && nearRim < 0.02;
      if (t.wood[i]) t.rgb[i] = wood;
    }
  }
  return t;
}

TrueColourTile DrawPlainWood() {
  TrueColourTile t;
  for (int py = 0; py < kTile; ++py)
    for (int px = 0; px < kTile; ++px) t.rgb[std::size_t(py) * kTile + px] = TileWood(px, py);
  return t;
}

// ---------------------------------------------------------------- palette

double Distance2(RgbF a, Rgb b) {
  const double dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

Rgb Round(RgbF c) {
  auto q = [](double v) { return int(std::clamp(std::lround(v), 0L, 255L)); };
  return {q(c.r), q(c.g), q(c.b)};
}

// Median cut over the colours of the tiles, after the nine wood shades.
Palette BuildBoardPalette(const std::vector<TrueColourTile>& tiles) {
  Palette palette(kWood.begin(), kWood.end());
  std::vector<Rgb> colours;
  for (const TrueColourTile& t : tiles)
    for (std::size_t i = 0; i < t.rgb.size(); ++i)
      if (!t.wood[i]) colours.push_back(Round(t.rgb[i]));

  using Box = std::vector<Rgb>;
  std::vector<Box> boxes{colours};
  const std::size_t wanted = 256 - palette.size();
  while (boxes.size() < wanted) {
    // Split the box whose widest channel is widest.
    int best = -1, bestRange = 0, bestChannel = 0;
    for (std::size_t bi = 0; bi < boxes.size(); ++bi) {
      if (boxes[bi].size() < 2) continue;
      for (int ch = 0; ch < 3; ++ch) {
        int lo = 255, hi = 0;
        for (const Rgb& c : boxes[bi]) {
          const int v = ch == 0 ? c.r : ch == 1 ? c.g : c.b;
          lo = std::min(lo, v);
          hi = std::max(hi, v);
        }
        if (hi - lo > bestRange) {
          bestRange = hi - lo;
          best = int(bi);
          bestChannel = ch;
        }
      }
    }
    if (best < 0) break;  // every box holds a single colour
    Box& box = boxes[best];
    std::stable_sort(box.begin(), box.end(), [bestChannel](const Rgb& p, const Rgb& q) {
      return bestChannel == 0 ? p.r < q.r : bestChannel == 1 ? p.g < q.g : p.b < q.b;
    });
    Box upper(box.begin() + box.size() / 2, box.end());
    box.resize(box.size() / 2);
    boxes.push_back(std::move(upper));
  }
  for (const Box& box : boxes) {
    RgbF sum;
    for (const Rgb& c : box) sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
    palette.push_back(Round(Scale(sum, 1.0 / box.size())));
  }
  while (palette.size() < 256) palette.push_back({0, 0, 0});
  return palette;
}

int Nearest(RgbF c, const Palette& palette, std::size_t count) {
  int best = 0;
  double bestD = 1e30;
  for (std::size_t i = 0; i < count; ++i) {
    const double d = Distance2(c, palette[i]);
    if (d < bestD) {
      bestD = d;
      best = int(i);
    }
  }
  return best;
}

IndexedImage ToIndexed(const TrueColourTile& t, const Palette& palette) {
  IndexedImage img(kTile, kTile);
  for (int y = 0; y < kTile; ++y) {
    for (int x = 0; x < kTile; ++x) {
      const std::size_t i = std::size_t(y) * kTile + x;
      img.at(x, y) = std::uint8_t(t.wood[i] ? WoodShade(x + kTileWoodX, y + kTileWoodY)
                                            : Nearest(t.rgb[i], palette, palette.size()));
    }
  }
  return img;
}

IndexedImage DrawBackground() {
  IndexedImage img(310, 340);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) img.at(x, y) = std::uint8_t(WoodShade(x, y));
  return img;
}

// ------------------------------------------------------------------- icon

// The classic 16-colour palette in its usual order.
const Palette kVga16 = {
    {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
    {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
    {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
};
constexpr std::uint8_t kBlack = 0, kNavy = 4, kSilver = 7, kBlue = 12, kWhite = 15;

// A 3 x 5 pixel font for the letters of the name.
struct Glyph {
  char letter;
  std::array<const char*, 5> rows;
};
const std::array<Glyph, 7> kIconFont = {{
    {'Q', {"###", "#.#", "#.#", "##.", ".##"}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "###"}},
    {'O', {"###", "#.#", "#.#", "#.#", "###"}},
    {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
    {'E', {"###", "#..", "##.", "#..", "###"}},
    {'L', {"#..", "#..", "#..", "#..", "###"}},
}};
const Glyph& IconGlyph(char c) {
  for (const Glyph& g : kIconFont)
    if (g.letter == c) return g;
  throw std::logic_error("no icon glyph for a letter of the name");
}

// The emblem, black on the white disc: a marble arcing over its neighbour
// into the empty hole beyond.
const std::array<const char*, 12> kEmblem = {{
    ".....#######.....",
    "...##.......##...",
    "..#...........#..",
    "..#.........#.#.#",
    ".............###.",
    "..............#..",
    ".................",
    ".###...###...###.",
    "#####.#####.#...#",
    "#####.#####.#...#",
    "#####.#####.#...#",
    ".###...###...###.",
}};

IndexedImage DrawIcon() {
  IndexedImage img(32, 32);
  std::fill(img.index.begin(), img.index.end(), kSilver);

  const std::string name = "QUORVEL";
  const int textWidth = int(name.size()) * 4 - 1;
  int x0 = (32 - textWidth) / 2;
  for (char c : name) {
    const Glyph& g = IconGlyph(c);
    for (int r = 0; r < 5; ++r)
      for (int col = 0; col < 3; ++col)
        if (g.rows[r][col] == '#') img.at(x0 + col, 1 + r) = kBlue;
    x0 += 4;
  }

  // The disc: 23 pixels across below the name, with a one-pixel ring.
  const double cx = 16.0, cy = 19.0, radius = 11.5;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      const double d = std::sqrt(dx * dx + dy * dy);
      if (d <= radius - 1.1)
        img.at(x, y) = kWhite;
      else if (d <= radius)
        img.at(x, y) = kNavy;
    }
  }
  const int ew = int(std::string(kEmblem[0]).size()), eh = int(kEmblem.size());
  const int ex = int(cx) - ew / 2, ey = int(cy) - eh / 2;
  for (int r = 0; r < eh; ++r)
    for (int col = 0; col < ew; ++col)
      if (kEmblem[r][col] == '#') img.at(ex + col, ey + r) = kBlack;
  return img;
}

// ----------------------------------------------------------------- banner

// Three colours only; the rest of the table stays black and unused.
constexpr std::uint8_t kBannerBlack = 0, kBannerWhite = 1, kBannerYellow = 2;

Palette BannerPalette() {
  Palette p(256, Rgb{0, 0, 0});
  p[kBannerWhite] = {255, 255, 255};
  p[kBannerYellow] = {255, 255, 0};
  return p;
}

QPainterPath WordPath(const QRawFont& font, const QString& word) {
  QList<quint32> glyphs = font.glyphIndexesForString(word);
  QList<QPointF> advances = font.advancesForGlyphIndexes(
      glyphs, QRawFont::SeparateAdvances | QRawFont::KernedAdvances);
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  QPointF pen(0, 0);
  for (int i = 0; i < glyphs.size(); ++i) {
    QPainterPath g = font.pathForGlyph(glyphs[i]);
    g.translate(pen);
    path.addPath(g);
    pen += advances[i];
  }
  return path;
}

IndexedImage DrawBanner() {
  const int w = 290, h = 66;
  QRawFont font(QString::fromUtf8(kBannerFontFile), 100.0);
  if (!font.isValid())
    throw std::runtime_error(std::string("cannot load the banner font ") + kBannerFontFile +
                             " (Debian package " + kBannerFontPackage + ")");
  QPainterPath word = WordPath(font, QStringLiteral("Congratulation"));

  // Fit the word into the banner, leaving room for outline and shadow.
  const double outline = 2.6, shadow = 3.0, margin = 1.5;
  const QRectF bounds = word.boundingRect();
  const double availW = w - 2 * margin - outline - shadow;
  const double availH = h - 2 * margin - outline - shadow;
  // Stretch the letters upright a little at most, so they keep their shape.
  const double sx = availW / bounds.width();
  const double sy = std::min(availH / bounds.height(), 1.25 * sx);
  QTransform fit;
  fit.translate(margin + outline / 2, margin + outline / 2 + (availH - sy * bounds.height()) / 2);
  fit.scale(sx, sy);
  fit.translate(-bounds.left(), -bounds.top());
  const QPainterPath fitted = fit.map(word);

  QImage canvas(w, h, QImage::Format_RGB32);
  canvas.fill(QColor(255, 255, 0));
  {
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(Qt::black, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QPainterPath dropped = fitted.translated(shadow, shadow);
    p.setPen(pen);
    p.setBrush(Qt::black);
    p.drawPath(dropped);
    p.drawPath(fitted);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(fitted);
  }

  const Palette palette = BannerPalette();
  IndexedImage img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const QRgb c = canvas.pixel(x, y);
      const RgbF f{double(qRed(c)), double(qGreen(c)), double(qBlue(c))};
      img.at(x, y) = std::uint8_t(Nearest(f, palette, 3));
    }
  }
  return img;
}

// ------------------------------------------------------------ help diagrams

// Small board diagrams for the help file, drawn on the game's wood.  A
// board is given as rows of cells; ' ' has no hole.
using BoardRows = std::vector<std::string>;
using quorvel::help_pictures::BoardDiagram;

// 'o' a marble, '.' an empty hole, as the game starts.
const BoardRows kFrenchRows = {"  ooo  ", " ooooo ", "ooooooo", "ooo.ooo",
                               "ooooooo", " ooooo ", "  ooo  "};
const BoardRows kEnglishRows = {"  ooo  ", "  ooo  ", "ooooooo", "ooo.ooo",
                                "ooooooo", "  ooo  ", "  ooo  "};
// The square: 'w' where taking the first marble off still lets the game end
// with one marble, 'x' where it never can.
const BoardRows kSquareOpeningRows = {"xwwx", "wxxw", "wxxw", "xwwx"};

// The three colours of the French board, in the order of (column + row)
// mod 3: the centre hole is the first, red.
const std::array<RgbF, 3> kDiagonalColours = {{{214, 48, 38}, {38, 88, 206}, {246, 204, 36}}};
const RgbF kDiagramInk{58, 38, 20};       // outlines, crosses and digits
const RgbF kHoleDepth{52, 31, 14};        // the inside of an empty hole
const RgbF kOpeningWins{36, 160, 72};     // a first marble that can win
const RgbF kOpeningLoses{150, 150, 150};  // one that cannot
const RgbF kRingWhite{250, 250, 250};
const RgbF kGlass{160, 206, 200};         // a marble, as pale as the game's

// Where a point of the picture falls: the cell, and the offset from the
// cell's centre.
struct CellPoint {
  int col = -1, row = -1;
  double dx = 0, dy = 0;
  double d = 0;  // distance from the centre
};

CellPoint Locate(const BoardDiagram& diagram, double x, double y) {
  CellPoint p;
  const double cx = (x - diagram.left) / diagram.cell, cy = (y - diagram.top) / diagram.cell;
  if (cx < 0 || cy < 0 || cx >= diagram.side || cy >= diagram.side) return p;
  p.col = int(cx);
  p.row = int(cy);
  p.dx = x - (diagram.left + (p.col + 0.5) * diagram.cell);
  p.dy = y - (diagram.top + (p.row + 0.5) * diagram.cell);
  p.d = std::sqrt(p.dx * p.dx + p.dy * p.dy);
  return p;
}

char CellOf(const BoardRows& rows, const CellPoint& p) {
  return p.col < 0 ? ' ' : rows[p.row][p.col];
}

// A disc outlined in ink; nothing (the wood shows) outside it.
bool OutlinedDisc(double d, double radius, RgbF fill, RgbF& out) {
  if (d > radius) return false;
  out = d > radius - 1.3 ? kDiagramInk : fill;
  return true;
}

// Digits of a 3 x 5 pixel font, drawn twice their size.
const std::array<std::array<const char*, 5>, 7> kDigits = {{
    {"###", "#.#", "#.#", "#.#", "###"},
    {".#.", "##.", ".#.", ".#.", "###"},
    {"###", "..#", "###", "#..", "###"},
    {"###", "..#", ".##", "..#", "###"},
    {"#.#", "#.#", "###", "..#", "..#"},
    {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"},
}};
constexpr int kDigitScale = 2;

bool InDigit(int digit, int left, int top, double x, double y) {
  const int gx = int(std::floor((x - left) / kDigitScale)), gy = int(std::floor((y - top) / kDigitScale));
  return gx >= 0 && gy >= 0 && gx < 3 && gy < 5 && kDigits[digit][gy][gx] == '#';
}

// A picture given as the colour at every point over the wood, averaged over
// kSamples x kSamples points per pixel.  `paint` returns false where the
// wood shows.
template <typename Paint>
QImage DrawDiagram(const BoardDiagram& diagram, Paint paint) {
  QImage img(diagram.width, diagram.height, QImage::Format_RGB32);
  for (int py = 0; py < diagram.height; ++py) {
    for (int px = 0; px < diagram.width; ++px) {
      const RgbF wood = ToF(kWood[WoodShade(px, py)]);
      RgbF acc;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          RgbF c = wood;
          paint(px + (sx + 0.5) / kSamples, py + (sy + 0.5) / kSamples, c);
          acc = {acc.r + c.r, acc.g + c.g, acc.b + c.b};
        }
      }
      const Rgb c = Round(Scale(acc, 1.0 / (kSamples * kSamples)));
      img.setPixel(px, py, qRgb(c.r, c.g, c.b));
    }
  }
  return img;
}

// One point of a board: every cell of `rows` that has a hole is a disc
// outlined in ink and filled with fill(cell, p); mark(cell, p, c) may then
// paint over the disc.  False where the wood shows.
template <typename Fill, typename Mark>
bool PaintBoard(const BoardDiagram& diagram, const BoardRows& rows, double x, double y, RgbF& c,
                Fill fill, Mark mark) {
  const CellPoint p = Locate(diagram, x, y);
  const char cell = CellOf(rows, p);
  if (cell == ' ' || !OutlinedDisc(p.d, diagram.radius, fill(cell, p), c)) return false;
  mark(cell, p, c);
  return true;
}

// Every hole in the colour of its diagonal; the empty centre shows its
// colour as a ring round the dark hole.
QImage DrawFrenchColours() {
  const BoardDiagram& f = quorvel::help_pictures::kFrenchColours;
  return DrawDiagram(f, [&](double x, double y, RgbF& c) {
    return PaintBoard(
        f, kFrenchRows, x, y, c,
        [](char, const CellPoint& p) { return kDiagonalColours[(p.col + p.row) % 3]; },
        [&](char cell, const CellPoint& p, RgbF& out) {
          if (cell == '.' && p.d <= f.radius - 4.0) out = p.d > f.radius - 5.2 ? kDiagramInk : kHoleDepth;
        });
  });
}

// A first marble that can win: green with a white ring (a circle, "yes");
// one that cannot: grey with an ink cross.
QImage DrawSquareOpenings() {
  const BoardDiagram& f = quorvel::help_pictures::kSquareOpenings;
  return DrawDiagram(f, [&](double x, double y, RgbF& c) {
    return PaintBoard(
        f, kSquareOpeningRows, x, y, c,
        [](char cell, const CellPoint&) { return cell == 'w' ? kOpeningWins : kOpeningLoses; },
        [&](char cell, const CellPoint& p, RgbF& out) {
          const double across = std::min(std::abs(p.dx - p.dy), std::abs(p.dx + p.dy)) / std::sqrt(2.0);
          if (cell == 'w' && p.d >= 4.5 && p.d <= 7.5) out = kRingWhite;
          if (cell == 'x' && across <= 1.6 && p.d <= f.radius - 3.0) out = kDiagramInk;
        });
  });
}

// The board as it starts, marbles round the empty centre, with the column
// numbers above and the row numbers to the left.
QImage DrawEnglishHoles() {
  const BoardDiagram& f = quorvel::help_pictures::kEnglishHoles;
  const int digitWidth = 3 * kDigitScale, digitHeight = 5 * kDigitScale;
  return DrawDiagram(f, [&](double x, double y, RgbF& c) {
    for (int i = 0; i < f.side; ++i) {
      const int middle = int(f.left + (i + 0.5) * f.cell);
      if (InDigit(i, middle - digitWidth / 2, (f.top - digitHeight) / 2, x, y) ||
          InDigit(i, (f.left - digitWidth) / 2, middle - digitHeight / 2, x, y)) {
        c = kDiagramInk;
        return true;
      }
    }
    return PaintBoard(
        f, kEnglishRows, x, y, c,
        [](char cell, const CellPoint&) { return cell == 'o' ? kGlass : kHoleDepth; },
        [](char, const CellPoint&, RgbF&) {});
  });
}

void DrawHelpDiagrams(const std::filesystem::path& dir) {
  using namespace quorvel::help_pictures;
  WriteFile(dir / kFrenchColours.file, EncodePng(DrawFrenchColours()));
  WriteFile(dir / kSquareOpenings.file, EncodePng(DrawSquareOpenings()));
  WriteFile(dir / kEnglishHoles.file, EncodePng(DrawEnglishHoles()));
}

void DrawAll(const std::filesystem::path& dir) {
  const std::vector<TrueColourTile> tiles = {
      DrawMarble({{138, 212, 204}, {170, 176, 182}, {255, 255, 255}, 1.0}),
      DrawMarble({{18, 52, 52}, {40, 46, 48}, {140, 144, 144}, 0.8}),
      DrawHole(),
      DrawPlainWood(),
  };
  const Palette board = BuildBoardPalette(tiles);
  WriteFile(dir / "background.bmp", EncodeBmp(DrawBackground(), board, 8));
  const char* names[] = {"ball.bmp", "ball2.bmp", "ball3.bmp", "ball4.bmp"};
  for (std::size_t i = 0; i < tiles.size(); ++i)
    WriteFile(dir / names[i], EncodeBmp(ToIndexed(tiles[i], board), board, 8));

  const IndexedImage icon = DrawIcon();
  WriteFile(dir / "icon.bmp", EncodeBmp(icon, kVga16, 4));
  WriteFile(dir / "quorvel.ico", EncodeIco(icon, kVga16, 4));
  WriteFile(dir / "quorvel.png", EncodePng(icon, kVga16));

  WriteFile(dir / "congratulation.bmp", EncodeBmp(DrawBanner(), BannerPalette(), 8));

  DrawHelpDiagrams(dir);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  // The pictures need fonts but no screen.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const std::filesystem::path dir(argv[1]);
  try {
    if (!std::filesystem::exists(kBannerFontFile))
      throw std::runtime_error(std::string("font file ") + kBannerFontFile +
                               " is missing; install the Debian package " + kBannerFontPackage);
    std::filesystem::create_directories(dir);
    DrawAll(dir);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "draw-pictures: %s\n", e.what());
    return 1;
  }
  return 0;
}
