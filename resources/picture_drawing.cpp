#include "picture_drawing.h"

#include <QPainter>
#include <QPainterPath>
#include <QImage>
#include <QRawFont>
#include <QString>

#include <algorithm>
#include <cmath>
#include <utility>
#include <stdexcept>
#include <string>

namespace quorvel::drawing {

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
        return Unit(std::uint32_t(std::int32_t(cx) + 1000), std::uint32_t(std::int32_t(cy) + 1000),
                    seed);
    };
    const double c00 = corner(x0, y0), c01 = corner(x0, y0 + 1);
    const double top = c00 + (corner(x0 + 1, y0) - c00) * tx;
    const double bottom = c01 + (corner(x0 + 1, y0 + 1) - c01) * tx;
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

// The grain runs downwards: every column has its own tone, and the tone
// drifts slowly along the column.  The broad light and dark bands repeat
// every 16 pixels so that tiles laid on either board grid meet the
// background without a seam.
double WoodValue(int x, int y) {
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
    return v;
}

int WoodShade(int x, int y) {
    const int k = int(std::lround(WoodValue(x, y) * (kWoodShades - 1)));
    return std::clamp(k, 0, kWoodShades - 1);
}

int DevicePixels(int pixels, double ratio) { return int(std::lround(pixels * ratio)); }

namespace {

// The wood between the pixel centres of the pattern: each pixel's tone
// leans towards its neighbours', with the slope between them, so that the
// tone averaged over a pixel is the pixel's own and no finer pixel repeats
// the one beside it.
struct WoodField {
    std::array<double, kWoodPeriodX * kWoodPeriodY> value{}, slopeX{}, slopeY{};
    WoodField() {
        for (int y = 0; y < kWoodPeriodY; ++y)
            for (int x = 0; x < kWoodPeriodX; ++x) value[Index(x, y)] = WoodValue(x, y);
        // The pattern repeats, so the neighbours of its edges are on its far side.
        for (int y = 0; y < kWoodPeriodY; ++y)
            for (int x = 0; x < kWoodPeriodX; ++x) {
                slopeX[Index(x, y)] = (value[Index(x + 1, y)] - value[Index(x - 1, y)]) / 2;
                slopeY[Index(x, y)] = (value[Index(x, y + 1)] - value[Index(x, y - 1)]) / 2;
            }
    }
    static std::size_t Index(int x, int y) {
        return std::size_t((y + kWoodPeriodY) % kWoodPeriodY) * kWoodPeriodX +
               std::size_t((x + kWoodPeriodX) % kWoodPeriodX);
    }
};

const WoodField& TheWoodField() {
    static const WoodField field;
    return field;
}

int Wrap(int v, int period) { return ((v % period) + period) % period; }

// A tone between shades, as a colour between the two shades beside it.
RgbF ShadeColour(double value) {
    const double s = std::clamp(value * (kWoodShades - 1), 0.0, double(kWoodShades - 1));
    const int below = std::min(int(s), kWoodShades - 2);
    return Mix(ToF(kWood[below]), ToF(kWood[below + 1]), s - below);
}

}  // namespace

int WoodPeriodInDevicePixels(int period, double ratio) {
    const double device = period * ratio;
    return std::abs(device - std::round(device)) < 1e-9 ? int(std::round(device)) : 0;
}

WoodPlace WoodPlaceOf(int device, int period, double ratio) {
    // Whole periods are taken off first, so that the pattern repeats exactly
    // wherever it repeats in whole device pixels.
    if (const int devicePeriod = WoodPeriodInDevicePixels(period, ratio))
        device = Wrap(device, devicePeriod);
    // The device pixel's centre, in pixels of the pattern counted from the
    // centre of its first pixel.
    const double u = (device + 0.5) / ratio - 0.5;
    const double cell = std::floor(u + 0.5);
    return {Wrap(int(cell), period), u - cell};
}

RgbF WoodBetween(WoodPlace x, WoodPlace y) {
    const WoodField& field = TheWoodField();
    const std::size_t i = std::size_t(y.cell) * kWoodPeriodX + std::size_t(x.cell);
    return ShadeColour(field.value[i] + x.offset * field.slopeX[i] + y.offset * field.slopeY[i]);
}

RgbF WoodAt(int x, int y, double ratio) {
    if (ratio == 1.0) return ToF(kWood[WoodShade(x, y)]);
    return WoodBetween(WoodPlaceOf(x, kWoodPeriodX, ratio), WoodPlaceOf(y, kWoodPeriodY, ratio));
}

RgbF TileWood(int x, int y, double ratio) {
    return WoodAt(x + DevicePixels(kTileWoodX, ratio), y + DevicePixels(kTileWoodY, ratio), ratio);
}

namespace {

// The wood under a tile drawn at `ratio`, with the places of its device
// columns and rows in the pattern found once for the whole tile.
class TileGround {
public:
    TileGround(int side, double ratio) : ratio_(ratio) {
        if (ratio == 1.0) return;
        for (int i = 0; i < side; ++i) {
            across_.push_back(
                WoodPlaceOf(i + DevicePixels(kTileWoodX, ratio), kWoodPeriodX, ratio));
            down_.push_back(WoodPlaceOf(i + DevicePixels(kTileWoodY, ratio), kWoodPeriodY, ratio));
        }
    }
    // The same as TileWood(px, py, ratio).
    RgbF At(int px, int py) const {
        return ratio_ == 1.0 ? TileWood(px, py) : WoodBetween(across_[px], down_[py]);
    }

private:
    double ratio_;
    std::vector<WoodPlace> across_, down_;
};

}  // namespace

int SamplesPerAxis(double ratio) {
    // As many samples per pixel of the pattern as at ratio 1, and never fewer
    // than two per device pixel, so edges stay smooth.
    return std::max(2, int(std::ceil(kSamples / ratio - 1e-9)));
}

// ------------------------------------------------------------------ tiles

constexpr double kMarbleRadius = 12.5;  // 25 pixels across
constexpr double kCentre = 16.0;

namespace {

// One value noise over a tile, its lattice's corners hashed once: At(x, y)
// is ValueNoise(x, y, cell, seed), to the last bit, for 0 <= x, y < extent.
class NoiseCorners {
public:
    NoiseCorners(double cell, std::uint32_t seed, double extent)
        : cell_(cell),
          seed_(seed),
          side_(int(extent / cell) + 2),
          corners_(std::size_t(side_) * side_) {
        for (int y = 0; y < side_; ++y)
            for (int x = 0; x < side_; ++x)
                corners_[std::size_t(y) * side_ + x] =
                    Unit(std::uint32_t(x + 1000), std::uint32_t(y + 1000), seed);
    }

    double At(double x, double y) const {
        const double fx = x / cell_, fy = y / cell_;
        const double x0 = std::floor(fx), y0 = std::floor(fy);
        const int ix = int(x0), iy = int(y0);
        if (ix < 0 || iy < 0 || ix + 1 >= side_ || iy + 1 >= side_)
            return ValueNoise(x, y, cell_, seed_);
        const double tx = SmoothStep(0, 1, fx - x0), ty = SmoothStep(0, 1, fy - y0);
        const auto corner = [this](int cx, int cy) {
            return corners_[std::size_t(cy) * side_ + cx];
        };
        const double c00 = corner(ix, iy), c01 = corner(ix, iy + 1);
        const double top = c00 + (corner(ix + 1, iy) - c00) * tx;
        const double bottom = c01 + (corner(ix + 1, iy + 1) - c01) * tx;
        return top + (bottom - top) * ty;
    }

private:
    double cell_;
    std::uint32_t seed_;
    int side_;
    std::vector<double> corners_;
};

// The four noises of the glass, over a tile and the swirls' reach beyond it.
struct GlassNoise {
    static constexpr double kExtent = kTile + 4;
    NoiseCorners warpX{5.0, 31, kExtent}, warpY{5.0, 32, kExtent};
    NoiseCorners swirl{3.0, 21, kExtent}, fleck{1.7, 22, kExtent};
};

}  // namespace

// The light comes from the upper left and a little in front.
RgbF MarbleSurface(double x, double y, const MarbleColours& c, const GlassNoise& noise) {
    const double dx = (x - kCentre) / kMarbleRadius, dy = (y - kCentre) / kMarbleRadius;
    const double d2 = dx * dx + dy * dy;
    const double nz = std::sqrt(std::max(0.0, 1 - d2));
    const double lx = -0.48, ly = -0.56, lz = 0.675;
    const double diffuse = std::max(0.0, dx * lx + dy * ly + nz * lz);

    // Mottling: swirls of tint and grey inside the glass.
    const double wx = 3.5 * noise.warpX.At(x, y), wy = 3.5 * noise.warpY.At(x, y);
    const double swirl = noise.swirl.At(x + wx, y + wy);
    const double fleck = noise.fleck.At(x, y);
    const double m = SmoothStep(0.32, 0.68, 0.7 * swirl + 0.3 * fleck);
    RgbF base = Mix(c.grey, c.tint, m);

    // Glass is brighter where light passes through it, opposite the light.
    const double through =
        SmoothStep(0.2, 0.95, std::sqrt(d2)) * Clamp01(0.5 + 0.8 * (dx * 0.6 + dy * 0.7));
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

const MarbleColours kMarbleColours{{138, 212, 204}, {170, 176, 182}, {255, 255, 255}, 1.0};
const MarbleColours kPickedUpColours{{18, 52, 52}, {40, 46, 48}, {140, 144, 144}, 0.8};

namespace {

// Whether device pixel (px, py) of a tile at `ratio` lies wholly inside the
// marble's disc: its corner farthest from the centre does.
bool WhollyInsideDisc(int px, int py, double ratio) {
    const double fx =
        std::max(std::abs(px / ratio - kCentre), std::abs((px + 1) / ratio - kCentre));
    const double fy =
        std::max(std::abs(py / ratio - kCentre), std::abs((py + 1) / ratio - kCentre));
    return fx * fx + fy * fy <= kMarbleRadius * kMarbleRadius;
}

}  // namespace

TrueColourTile DrawMarble(const MarbleColours& colours, double ratio) {
    TrueColourTile t(DevicePixels(kTile, ratio));
    const TileGround woodUnder(t.side, ratio);
    const GlassNoise noise;
    const int samples = SamplesPerAxis(ratio);
    for (int py = 0; py < t.side; ++py) {
        for (int px = 0; px < t.side; ++px) {
            const RgbF wood = woodUnder.At(px, py);
            // A soft shadow on the wood, down and to the right of the marble.
            const double sx = (px + 0.5) / ratio - (kCentre + 1.2),
                         sy = (py + 0.5) / ratio - (kCentre + 1.6);
            const double shadow = 1.0 - SmoothStep(kMarbleRadius - 1.0, kMarbleRadius + 1.2,
                                                   std::sqrt(sx * sx + sy * sy));
            const RgbF ground = Scale(wood, 1.0 - 0.45 * shadow);
            const std::size_t i = std::size_t(py) * t.side + px;
            if (ratio != 1.0 && WhollyInsideDisc(px, py, ratio)) {
                // Inside the glass the swirls change little across a device pixel:
                // its centre reads them.  (The files keep the sixteen samples they
                // were drawn with, byte for byte.)
                t.rgb[i] = MarbleSurface((px + 0.5) / ratio, (py + 0.5) / ratio, colours, noise);
                t.wood[i] = false;
                continue;
            }
            RgbF acc;
            int inside = 0;
            for (int sy2 = 0; sy2 < samples; ++sy2) {
                for (int sx2 = 0; sx2 < samples; ++sx2) {
                    const double x = (px + (sx2 + 0.5) / samples) / ratio;
                    const double y = (py + (sy2 + 0.5) / samples) / ratio;
                    const double dx = x - kCentre, dy = y - kCentre;
                    RgbF c = ground;
                    if (dx * dx + dy * dy <= kMarbleRadius * kMarbleRadius) {
                        c = MarbleSurface(x, y, colours, noise);
                        ++inside;
                    }
                    acc = {acc.r + c.r, acc.g + c.g, acc.b + c.b};
                }
            }
            const int n = samples * samples;
            t.rgb[i] = Scale(acc, 1.0 / n);
            t.wood[i] = inside == 0 && shadow < 0.02;
            if (t.wood[i]) t.rgb[i] = wood;
        }
    }
    return t;
}

// An empty hole: a dark brown dish, 19 pixels wide and 17 high.  Its upper
// inside wall lies in shadow and its lower wall catches the light.
TrueColourTile DrawHole(double ratio) {
    constexpr double a = 9.5, b = 8.5, kBevel = 1.18;
    const RgbF deep{52, 31, 14}, wall{104, 70, 36}, rimShade{120, 98, 48};
    // The inside of the dish at (x, y), within its rim.
    const auto dish = [&](double x, double y) {
        const double ex = (x - kCentre) / a, ey = (y - kCentre) / b;
        const double e = std::sqrt(ex * ex + ey * ey);
        // Distance from the upper rim decides how much light reaches in.
        const double lit = SmoothStep(-0.2, 0.95, ey + 0.25 * ex) * SmoothStep(0.35, 0.95, e);
        const RgbF c = Mix(deep, wall, lit);
        return Mix(c, Scale(deep, 0.8), 0.5 * (1.0 - SmoothStep(0.0, 0.6, e)) * 0.4);
    };
    TrueColourTile t(DevicePixels(kTile, ratio));
    const TileGround woodUnder(t.side, ratio);
    const int samples = SamplesPerAxis(ratio);
    for (int py = 0; py < t.side; ++py) {
        for (int px = 0; px < t.side; ++px) {
            const RgbF wood = woodUnder.At(px, py);
            const std::size_t i = std::size_t(py) * t.side + px;
            // A pixel wholly beyond the bevel is plain wood, whatever its samples.
            const double nearX =
                std::max({0.0, px / ratio - kCentre, kCentre - (px + 1) / ratio}) / a;
            const double nearY =
                std::max({0.0, py / ratio - kCentre, kCentre - (py + 1) / ratio}) / b;
            if (nearX * nearX + nearY * nearY > kBevel * kBevel) {
                t.rgb[i] = wood;
                continue;
            }
            // Inside the dish, where the shading changes little across a device
            // pixel, its centre reads it (the files keep their sixteen samples).
            const double farX =
                std::max(std::abs(px / ratio - kCentre), std::abs((px + 1) / ratio - kCentre)) / a;
            const double farY =
                std::max(std::abs(py / ratio - kCentre), std::abs((py + 1) / ratio - kCentre)) / b;
            if (ratio != 1.0 && farX * farX + farY * farY <= 1.0) {
                t.rgb[i] = dish((px + 0.5) / ratio, (py + 0.5) / ratio);
                t.wood[i] = false;
                continue;
            }
            RgbF acc;
            int inside = 0;
            double nearRim = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const double x = (px + (sx + 0.5) / samples) / ratio;
                    const double y = (py + (sy + 0.5) / samples) / ratio;
                    const double ex = (x - kCentre) / a, ey = (y - kCentre) / b;
                    const double e = std::sqrt(ex * ex + ey * ey);
                    RgbF c = wood;
                    if (e <= 1.0) {
                        ++inside;
                        c = dish(x, y);
                    } else if (e <= kBevel) {
                        // A worn bevel round the hole: darker above, lighter below.
                        const double k = 1.0 - SmoothStep(1.0, kBevel, e);
                        nearRim = std::max(nearRim, k);
                        c = ey < 0 ? Mix(wood, rimShade, 0.55 * k * Clamp01(-ey * 1.5))
                                   : Mix(wood, RgbF{186, 162, 98}, 0.45 * k * Clamp01(ey * 1.5));
                    }
                    acc = {acc.r + c.r, acc.g + c.g, acc.b + c.b};
                }
            }
            t.rgb[i] = Scale(acc, 1.0 / (samples * samples));
            t.wood[i] = inside == 0 && nearRim < 0.02;
            if (t.wood[i]) t.rgb[i] = wood;
        }
    }
    return t;
}

TrueColourTile DrawPlainWood(double ratio) {
    TrueColourTile t(DevicePixels(kTile, ratio));
    const TileGround woodUnder(t.side, ratio);
    for (int py = 0; py < t.side; ++py)
        for (int px = 0; px < t.side; ++px)
            t.rgb[std::size_t(py) * t.side + px] = woodUnder.At(px, py);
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
    if (t.side != kTile) throw std::logic_error("only a tile of the files' size has palette wood");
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
    IndexedImage img(kBackgroundWidth, kBackgroundHeight);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) img.at(x, y) = std::uint8_t(WoodShade(x, y));
    return img;
}

// ------------------------------------------------------------------- icon

const Palette kVga16 = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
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

namespace {

QColor Vga(std::uint8_t index) {
    const Rgb& c = kVga16[index];
    return QColor(c.r, c.g, c.b);
}

// A letter of the name as strokes through the centres of its font's pixels:
// each pixel joins its right and lower neighbours, and a diagonal neighbour
// where no pixel beside both links them, so that the letters keep their
// shape at any size without their pixels growing into blocks.
QPainterPath GlyphStrokes(const Glyph& g, double left, double top) {
    const auto on = [&g](int col, int row) {
        return col >= 0 && col < 3 && row >= 0 && row < 5 && g.rows[row][col] == '#';
    };
    QPainterPath path;
    const auto line = [&](int c0, int r0, int c1, int r1) {
        path.moveTo(left + c0 + 0.5, top + r0 + 0.5);
        path.lineTo(left + c1 + 0.5, top + r1 + 0.5);
    };
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (!on(col, row)) continue;
            bool joined = false;
            for (const auto& [dc, dr] :
                 {std::pair{1, 0}, std::pair{0, 1}, std::pair{-1, 0}, std::pair{0, -1}})
                joined = joined || on(col + dc, row + dr);
            if (on(col + 1, row)) line(col, row, col + 1, row);
            if (on(col, row + 1)) line(col, row, col, row + 1);
            for (int dc : {-1, 1}) {
                if (on(col + dc, row + 1) && !on(col + dc, row) && !on(col, row + 1)) {
                    line(col, row, col + dc, row + 1);
                    joined = true;
                }
            }
            if (!joined && !on(col - 1, row - 1) && !on(col + 1, row - 1)) line(col, row, col, row);
        }
    }
    return path;
}

// The emblem of the 32-pixel icon as shapes: the arc of the jumping marble
// with its arrowhead, the two marbles and the empty hole, in the icon's own
// pixels with the disc's centre at (16, 19); its lines are `line` of those
// pixels wide.
void DrawEmblem(QPainter& p, double line) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Vga(kBlack), line, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    QPainterPath arc;
    arc.moveTo(10.5, 17.5);
    arc.cubicTo(10.5, 12.4, 22.5, 12.4, 22.5, 16.6);
    p.drawPath(arc);
    p.setPen(Qt::NoPen);
    p.setBrush(Vga(kBlack));
    p.drawPolygon(QPolygonF({QPointF(20.0, 16.0), QPointF(25.0, 16.0), QPointF(22.5, 19.2)}));
    for (double x : {10.5, 16.5}) p.drawEllipse(QPointF(x, 22.5), 2.6, 2.6);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Vga(kBlack), line));
    p.drawEllipse(QPointF(22.5, 22.5), 2.6 - line / 2, 2.6 - line / 2);
}

}  // namespace

QImage DrawIconAt(int size) {
    QImage img(size, size, QImage::Format_RGB32);
    img.fill(Vga(kSilver));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Drawn in the 32-pixel icon's pixels.
    p.scale(size / 32.0, size / 32.0);
    // Below 32 pixels the name could not be read: the disc takes the whole
    // icon instead, and the ring keeps at least one pixel's width.
    const bool named = size >= 32;
    const double ringWidth = std::max(1.1, 32.0 / size);
    const QPointF centre(16.0, named ? 19.0 : 16.0);
    const double radius = named ? 11.5 : 15.6;

    if (named) {
        const std::string name = "QUORVEL";
        const int textWidth = int(name.size()) * 4 - 1;
        double x0 = (32 - textWidth) / 2;
        QPainterPath letters;
        for (char c : name) {
            letters.addPath(GlyphStrokes(IconGlyph(c), x0, 1.0));
            x0 += 4;
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Vga(kBlue), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawPath(letters);
    }

    p.setPen(Qt::NoPen);
    p.setBrush(Vga(kNavy));
    p.drawEllipse(centre, radius, radius);
    p.setBrush(Vga(kWhite));
    p.drawEllipse(centre, radius - ringWidth, radius - ringWidth);

    // The emblem grows with the disc; its lines stay at least a pixel wide.
    const double emblemScale = radius / 11.5;
    p.translate(centre);
    p.scale(emblemScale, emblemScale);
    p.translate(-16.0, -19.0);
    DrawEmblem(p, std::max(1.0, 32.0 / size / emblemScale));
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
    QList<QPointF> advances =
        font.advancesForGlyphIndexes(glyphs, QRawFont::SeparateAdvances | QRawFont::KernedAdvances);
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

IndexedImage DrawBanner(double ratio) {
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

    QImage canvas(DevicePixels(w, ratio), DevicePixels(h, ratio), QImage::Format_RGB32);
    canvas.fill(QColor(255, 255, 0));
    {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.scale(ratio, ratio);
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
    IndexedImage img(canvas.width(), canvas.height());
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const QRgb c = canvas.pixel(x, y);
            const RgbF f{double(qRed(c)), double(qGreen(c)), double(qBlue(c))};
            img.at(x, y) = std::uint8_t(Nearest(f, palette, 3));
        }
    }
    return img;
}

}  // namespace quorvel::drawing
