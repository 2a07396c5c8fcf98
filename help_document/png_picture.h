// A help picture decoded from its PNG bytes within limits that hold for
// every file: the side and the pixels are checked against the header before
// any row is inflated, text and other ancillary chunks are skipped without
// being inflated, no chunk may take more than a small buffer, and nothing
// is read or inflated once the last row is done. Errors are counted by the
// caller, never printed.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace quorvel::help {

struct PngPicture {
    enum Status { Ok, NotPng, TooLarge, Broken };
    Status status = NotPng;
    // From the header, once it has been read (also when the rest is broken).
    int width = 0, height = 0;
    // The most the decoder inflates for these rows (filter bytes included),
    // from the header: what the picture costs beside its pixels.
    std::int64_t inflatedBytes = 0;
    // When Ok: width * height pixels, each 4 bytes R, G, B, A, row by row.
    std::vector<std::uint8_t> rgba;
};

// What a picture may be, and the decoder's own defences, each of which can
// be weakened alone in tests to show that the others hold.
struct PngLimits {
    int maxSide;               // either side; the decoder's own limit too
    std::int64_t maxPixels;    // width * height
    std::int64_t maxInflated;  // PngPicture::inflatedBytes
    std::size_t maxChunkBytes;
    std::uint32_t maxChunks;    // ancillary chunks kept
    bool skipAncillary = true;  // text, profiles and the like left uninflated
    bool headerFirst = true;    // the sides read from the bytes before the decoder starts
};

// The limits of one help picture when `pixelsLeft` and `inflatedLeft` are
// what the document's budgets still hold.
PngLimits HelpPictureLimits(std::int64_t pixelsLeft, std::int64_t inflatedLeft);

// A picture beyond maxSide, maxPixels or maxInflated is TooLarge, its rows
// never read.
PngPicture DecodePng(std::string_view bytes, const PngLimits& limits);

}  // namespace quorvel::help
