// The help pictures' PNG decoder: each kind of file the help may meet,
// whole, cut short, spoiled or beyond the limits, with the limits written
// out as numbers (sides of 2048, 4,194,304 pixels in all).
#include "png_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <ostream>
#include <string>

#include "png_file.h"

namespace {

using quorvel::help::DecodePng;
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

struct PngCase {
    const char* name;
    std::string bytes;
    std::int64_t maxPixels;
    PngPicture::Status status;
    int width, height;  // as the header says
};

void PrintTo(const PngCase& c, std::ostream* os) { *os << c.name; }

class PngPictureTest : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngPictureTest, DecodesWithinTheLimitsOnly) {
    const PngCase& c = GetParam();
    const std::clock_t start = std::clock();
    const PngPicture got = DecodePng(c.bytes, 2048, c.maxPixels);
    // Inflating the text chunks alone would take most of a second: these
    // files take a few milliseconds, even in a sanitizer build.
    EXPECT_LT(double(std::clock() - start) / CLOCKS_PER_SEC, 0.25);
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

INSTANTIATE_TEST_SUITE_P(
    Files, PngPictureTest,
    ::testing::Values(
        PngCase{"small", RgbPng(3, 2, 10, 20, 30), 4194304, PngPicture::Ok, 3, 2},
        PngCase{"side_at_the_limit", RgbPng(2048, 1, 10, 20, 30), 4194304, PngPicture::Ok, 2048, 1},
        PngCase{"side_beyond_the_limit", RgbPng(2049, 1, 10, 20, 30), 4194304, PngPicture::TooLarge,
                2049, 1},
        PngCase{"pixels_at_what_is_left", RgbPng(64, 64, 10, 20, 30), 4096, PngPicture::Ok, 64, 64},
        PngCase{"pixels_beyond_what_is_left", RgbPng(64, 64, 10, 20, 30), 4095,
                PngPicture::TooLarge, 64, 64},
        // Never inflated: 40 chunks of 7.9 MB of text would be 316 MB.
        PngCase{"text_chunks_skipped",
                RgbPng(4, 4, 10, 20, 30, quorvel::png_file::Repeat(kText, 40)), 4194304,
                PngPicture::Ok, 4, 4},
        PngCase{"cut_short", RgbPng(64, 64, 10, 20, 30).substr(0, 60), 4194304, PngPicture::Broken,
                64, 64},
        PngCase{"bad_checksum", RgbPng(64, 64, 10, 20, 30, {}, true), 4194304, PngPicture::Broken,
                64, 64},
        PngCase{"not_a_png", "GIF89a", 4194304, PngPicture::NotPng, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
