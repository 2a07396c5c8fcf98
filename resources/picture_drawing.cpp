#include "picture_drawing.h"

#include <QPainter>
#include <QPainterPath>
#include <QImage>
#include <QRawFont>
#include <QString>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace quorvel::drawing {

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

RgbF TileWood(int x, int y) { return ToF(kWood[WoodShade(x + kTileWoodX, y + kTileWoodY)]); }

// ------------------------------------------------------------------ tiles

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

const Palette kVga16 = {
    {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
    {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
    {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
};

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

}  // namespace quorvel::drawing
