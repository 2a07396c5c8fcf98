// Writes every picture of the game into a folder: the wood background, the
// four board tiles, the program icon and the victory banner, drawn by
// picture_drawing.cpp.
//
//   draw-pictures <output folder>
//
// The drawing uses no clock and no random source, so two runs write
// identical bytes.  The 8-bit and 4-bit bitmaps are encoded here because
// they need colour tables of an exact size; Qt writes the PNG copy of the icon.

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
