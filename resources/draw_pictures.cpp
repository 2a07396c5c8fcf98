// Writes every picture of the game into a folder: the wood background, the
// four board tiles, the program icon, the victory banner (all drawn by
// picture_drawing.cpp) and the help file's board diagrams.
//
//   draw-pictures <output folder>
//
// The drawing uses no clock and no random source, so two runs write
// identical bytes.  The 8-bit and 4-bit bitmaps are encoded here because
// they need colour tables of an exact size; Qt rasterises the diagrams'
// lettering and writes the PNG files.

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "help_pictures.h"
#include "picture_drawing.h"

namespace {

using namespace quorvel::drawing;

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
void PutDib(LittleEndian& out, const IndexedImage& img, const Palette& palette, int bitsPerPixel,
            int heightFactor) {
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

std::vector<std::uint8_t> EncodePng(const QImage& q) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!q.save(&buffer, "PNG")) throw std::runtime_error("the PNG writer failed");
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
const RgbF kGlass{160, 206, 200};  // a marble, as pale as the game's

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
    const int gx = int(std::floor((x - left) / kDigitScale)),
              gy = int(std::floor((y - top) / kDigitScale));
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
                if (cell == '.' && p.d <= f.radius - 4.0)
                    out = p.d > f.radius - 5.2 ? kDiagramInk : kHoleDepth;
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
                const double across =
                    std::min(std::abs(p.dx - p.dy), std::abs(p.dx + p.dy)) / std::sqrt(2.0);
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
        DrawMarble(kMarbleColours),
        DrawMarble(kPickedUpColours),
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
    // The icon themes' other sizes, each drawn at its size; quorvel.png is
    // their 32-pixel one.
    for (int size : {16, 24, 48, 64, 128, 256})
        WriteFile(dir / ("quorvel-" + std::to_string(size) + ".png"), EncodePng(DrawIconAt(size)));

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
                                     " is missing; install the Debian package " +
                                     kBannerFontPackage);
        std::filesystem::create_directories(dir);
        DrawAll(dir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "draw-pictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
