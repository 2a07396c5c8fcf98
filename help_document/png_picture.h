// A help picture decoded from its PNG bytes within limits that hold for
// every file: the side and the pixels are checked against the header before
// any row is inflated, text and other ancillary chunks are skipped without
// being inflated, and no chunk may take more than a small buffer. Errors
// are counted by the caller, never printed.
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
    // When Ok: width * height pixels, each 4 bytes R, G, B, A, row by row.
    std::vector<std::uint8_t> rgba;
};

// `maxSide`: the most either side may be; `maxPixels`: the most
// width * height may be. A picture beyond either is TooLarge, its rows
// never read.
PngPicture DecodePng(std::string_view bytes, int maxSide, std::int64_t maxPixels);

}  // namespace quorvel::help
