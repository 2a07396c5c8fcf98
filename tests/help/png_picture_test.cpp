// The help pictures' PNG decoder: each kind of file the help may meet,
// whole, cut short, spoiled or beyond the limits, with the limits written
// out as numbers (sides of 2048, 4,194,304 pixels and 20,971,520 inflated
// bytes in all, chunks of 65,536 bytes, 16 kept).
#include "png_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <ostream>
#include <string>
#include <utility>

#include "png_file.h"

namespace {

using quorvel::help::DecodePng;
using quorvel::help::PngLimits;
using quorvel::help::PngPicture;

using quorvel::png_file::Chunk;
using quorvel::png_file::Deflate;

// An RGB picture of width x height, every pixel (r, g, b), with `extra`
// chunks before its pixels.
std::string RgbPng(int width, int height, char r, char g, char b, const std::string& extra = {},
                   bool badChecksum = false) {
    std::string rows;
    for (int y = 0; y < height; ++y) {
        rows += '\0';
        for (int x = 0; x < width; ++x) rows += std::string{r, g, b};
    }
    return quorvel::png_file::Png(static_cast<std::uint32_t>(width),
                                  static_cast<std::uint32_t>(height),
                                  quorvel::png_file::Colour::Rgb, rows, extra, badChecksum);
}

// The help's limits but for the pixels and inflated bytes left.
PngLimits Limits(std::int64_t maxPixels, std::int64_t maxInflated = 20971520) {
    return {2048, maxPixels, maxInflated, 65536, 16};
}

std::string BigEndian(std::uint32_t n) {
    return {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
}

double Seconds(std::clock_t since) { return double(std::clock() - since) / CLOCKS_PER_SEC; }

struct PngCase {
    const char* name;
    std::string bytes;
    PngLimits limits;
    PngPicture::Status status;
    int width, height;  // as the header says
};

void PrintTo(const PngCase& c, std::ostream* os) { *os << c.name; }

class PngPictureTest : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngPictureTest, DecodesWithinTheLimitsOnly) {
    const PngCase& c = GetParam();
    const std::clock_t start = std::clock();
    const PngPicture got = DecodePng(c.bytes, c.limits);
    // Inflating the text chunks alone would take most of a second: these
    // files take a few milliseconds, even in a sanitizer build.
    EXPECT_LT(Seconds(start), 0.25);
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.width, c.width);
    EXPECT_EQ(got.height, c.height);
    if (c.status == PngPicture::Ok) {
        ASSERT_EQ(got.rgba.size(), std::size_t(c.width) * c.height * 4);
        EXPECT_EQ(got.rgba[0], 10);
        EXPECT_EQ(got.rgba[1], 20);
        EXPECT_EQ(got.rgba[2], 30);
        EXPECT_EQ(got.rgba[3], 255);
    } else {
        EXPECT_TRUE(got.rgba.empty());
    }
}

const std::string kText =
    Chunk("zTXt", std::string("Comment\0\0", 9) + Deflate(std::string(7900000, '\0')));

// A 1 x 1 RGB picture (10, 20, 30) whose one row is followed by `after`:
// what the file holds once its data stream has given the row.
std::string OnePixelThen(const std::string& after) {
    return "\x89PNG\r\n\x1a\n" +
           Chunk("IHDR", BigEndian(1) + BigEndian(1) + std::string{8, 2, 0, 0, 0}) +
           Chunk("IDAT", Deflate(std::string{0, 10, 20, 30})) + after;
}

INSTANTIATE_TEST_SUITE_P(
    Files, PngPictureTest,
    ::testing::Values(
        PngCase{"small", RgbPng(3, 2, 10, 20, 30), Limits(4194304), PngPicture::Ok, 3, 2},
        PngCase{"side_at_the_limit", RgbPng(2048, 1, 10, 20, 30), Limits(4194304), PngPicture::Ok,
                2048, 1},
        PngCase{"side_beyond_the_limit", RgbPng(2049, 1, 10, 20, 30), Limits(4194304),
                PngPicture::TooLarge, 2049, 1},
        PngCase{"pixels_at_what_is_left", RgbPng(64, 64, 10, 20, 30), Limits(4096), PngPicture::Ok,
                64, 64},
        PngCase{"pixels_beyond_what_is_left", RgbPng(64, 64, 10, 20, 30), Limits(4095),
                PngPicture::TooLarge, 64, 64},
        // 64 rows of a filter byte and 64 x 3 samples: 12,352 bytes.
        PngCase{"inflated_at_what_is_left", RgbPng(64, 64, 10, 20, 30), Limits(4194304, 12352),
                PngPicture::Ok, 64, 64},
        PngCase{"inflated_beyond_what_is_left", RgbPng(64, 64, 10, 20, 30), Limits(4194304, 12351),
                PngPicture::TooLarge, 64, 64},
        // Never inflated: 40 chunks of 7.9 MB of text would be 316 MB.
        PngCase{"text_chunks_skipped",
                RgbPng(4, 4, 10, 20, 30, quorvel::png_file::Repeat(kText, 40)), Limits(4194304),
                PngPicture::Ok, 4, 4},
        // Once the row is done nothing more is read: not the data chunk
        // that follows, cut short, nor the end.
        PngCase{"nothing_read_after_the_rows",
                OnePixelThen(Chunk("IDAT", Deflate(std::string(4096, '\0'))).substr(0, 20)),
                Limits(4194304), PngPicture::Ok, 1, 1},
        PngCase{"nothing_read_after_the_rows_not_a_spoiled_end",
                OnePixelThen(Chunk("IEND", "", 0x12345678u)), Limits(4194304), PngPicture::Ok, 1,
                1},
        PngCase{"cut_short", RgbPng(64, 64, 10, 20, 30).substr(0, 60), Limits(4194304),
                PngPicture::Broken, 64, 64},
        PngCase{"bad_checksum", RgbPng(64, 64, 10, 20, 30, {}, true), Limits(4194304),
                PngPicture::Broken, 64, 64},
        PngCase{"not_a_png", "GIF89a", Limits(4194304), PngPicture::NotPng, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A picture's data stream that goes on after its rows (the attack: a
// 1 x 1 picture whose stream inflates to a gigabyte) costs nothing more:
// the decoder stops when the row is done. 128 MiB of zeros here, which
// take the decoder a quarter of a second to inflate.
TEST(PngPictureSurplusTest, TheDataStreamAfterTheRowsIsNeverInflated) {
    std::string rows(128u << 20, '\0');
    rows[1] = 10, rows[2] = 20, rows[3] = 30;
    const std::string file =
        "\x89PNG\r\n\x1a\n" +
        Chunk("IHDR", BigEndian(1) + BigEndian(1) + std::string{8, 2, 0, 0, 0}) +
        Chunk("IDAT", Deflate(rows)) + Chunk("IEND", "");
    rows = {};
    ASSERT_LT(file.size(), 1048576u);
    const std::clock_t start = std::clock();
    const PngPicture got = DecodePng(file, Limits(4194304));
    EXPECT_LT(Seconds(start), 0.05);
    EXPECT_EQ(got.status, PngPicture::Ok);
    EXPECT_EQ(got.inflatedBytes, 4);
    ASSERT_EQ(got.rgba.size(), 4u);
    EXPECT_EQ(got.rgba[0], 10);
    EXPECT_EQ(got.rgba[2], 30);
}

// The sides of the help's own limits: 2048 is shown, 2049 is not.
TEST(PngPictureLimitsTest, TheHelpsSideLimitIs2048) {
    const PngLimits help = quorvel::help::HelpPictureLimits(4194304, 20971520);
    EXPECT_EQ(DecodePng(RgbPng(2048, 2, 10, 20, 30), help).status, PngPicture::Ok);
    EXPECT_EQ(DecodePng(RgbPng(2, 2049, 10, 20, 30), help).status, PngPicture::TooLarge);
    EXPECT_EQ(
        DecodePng(RgbPng(64, 64, 10, 20, 30), quorvel::help::HelpPictureLimits(4096, 12351)).status,
        PngPicture::TooLarge);
}

// Each defence alone, the others weakened, holds against what it is for.
TEST(PngPictureDefencesTest, EachHoldsAlone) {
    const std::string texts = RgbPng(4, 4, 10, 20, 30, quorvel::png_file::Repeat(kText, 40));
    struct Case {
        const char* name;
        std::string bytes;
        PngLimits limits;
        bool ok;
    };
    PngLimits skipOnly = Limits(4194304);
    skipOnly.maxChunkBytes = std::size_t(1) << 30;
    skipOnly.maxChunks = 1000;
    PngLimits sizeOnly = Limits(4194304);
    sizeOnly.skipAncillary = false;
    PngLimits decoderSides = Limits(4194304);
    decoderSides.headerFirst = false;
    const Case cases[] = {
        {"skipped without a chunk limit", texts, skipOnly, true},
        {"chunk limit without skipping", texts, sizeOnly, true},
        {"the decoder's side limit alone, at it", RgbPng(2048, 1, 10, 20, 30), decoderSides, true},
        {"the decoder's side limit alone, beyond it", RgbPng(2049, 1, 10, 20, 30), decoderSides,
         false},
        {"the pixels without the header read first", RgbPng(64, 64, 10, 20, 30),
         [] {
             PngLimits l = Limits(4095);
             l.headerFirst = false;
             return l;
         }(),
         false},
    };
    for (const Case& c : cases) {
        const std::clock_t start = std::clock();
        const PngPicture got = DecodePng(c.bytes, c.limits);
        EXPECT_LT(Seconds(start), 0.25) << c.name;
        EXPECT_EQ(got.status == PngPicture::Ok, c.ok) << c.name;
    }
}

// An interlaced picture's seven passes of every size, small ones with
// passes left empty: every pixel arrives, and only once the last pass is
// done is the picture whole.
TEST(PngPictureInterlacedTest, EveryPassIsRead) {
    constexpr int x0[] = {0, 4, 0, 2, 0, 1, 0}, xStep[] = {8, 8, 4, 4, 2, 2, 1};
    constexpr int y0[] = {0, 0, 4, 0, 2, 0, 1}, yStep[] = {8, 8, 8, 4, 4, 2, 2};
    for (const auto& [width, height] :
         {std::pair{1, 1}, {1, 2}, {2, 1}, {3, 3}, {8, 8}, {9, 7}, {5, 16}, {17, 1}, {1, 17}}) {
        std::string rows;
        for (int p = 0; p < 7; ++p) {
            const int w = (width - x0[p] + xStep[p] - 1) / xStep[p];
            const int h = (height - y0[p] + yStep[p] - 1) / yStep[p];
            for (int y = 0; w > 0 && y < h; ++y) {
                rows += '\0';
                for (int x = 0; x < w; ++x) rows += std::string{10, 20, 30};
            }
        }
        const std::string head =
            "\x89PNG\r\n\x1a\n" +
            Chunk("IHDR", BigEndian(std::uint32_t(width)) + BigEndian(std::uint32_t(height)) +
                              std::string{8, 2, 0, 0, 1});
        const std::string name = std::to_string(width) + "x" + std::to_string(height);
        const PngPicture got =
            DecodePng(head + Chunk("IDAT", Deflate(rows)) + Chunk("IEND", ""), Limits(4194304));
        ASSERT_EQ(got.status, PngPicture::Ok) << name;
        EXPECT_EQ(got.inflatedBytes, std::int64_t(rows.size())) << name;
        ASSERT_EQ(got.rgba.size(), std::size_t(width) * height * 4) << name;
        for (std::size_t i = 0; i < got.rgba.size(); i += 4)
            ASSERT_EQ(got.rgba[i + 2], 30) << name << " pixel " << i / 4;
        // The last pass short of its last row is not a whole picture.
        EXPECT_EQ(DecodePng(head + Chunk("IDAT", Deflate(rows.substr(0, rows.size() - 1))),
                            Limits(4194304))
                      .status,
                  PngPicture::Broken)
            << name;
    }
}

}  // namespace
