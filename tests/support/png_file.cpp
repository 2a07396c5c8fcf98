/*
 * Builds PNG files in memory: Chunk frames a body with its length and checksum, Deflate packs the
 * pixel rows, and Png joins the signature and chunks in file order.
 */
#include "png_file.h"

#include <zlib.h>

namespace quorvel::png_file {

namespace {

// Highest byte first, as PNG stores its numbers: 2048 becomes 0, 0, 8, 0.
std::string BigEndian(std::uint32_t n) {
    return {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
}

std::uint32_t Checksum(const std::string& typeAndBody) {
    return static_cast<std::uint32_t>(::crc32(0, reinterpret_cast<const Bytef*>(typeAndBody.data()),
                                              static_cast<uInt>(typeAndBody.size())));
}

}  // namespace

std::string Chunk(const std::string& type, const std::string& body,
                  std::optional<std::uint32_t> crc) {
    // The checksum covers type and body together, but the length counts the body alone.
    const std::string both = type + body;
    return BigEndian(static_cast<std::uint32_t>(body.size())) + both +
           BigEndian(crc.value_or(Checksum(both)));
}

std::string Deflate(const std::string& data) {
    // compressBound gives room for the worst case; compress2 then writes the true length into
    // size, and the resize cuts off the unused tail.
    uLongf size = ::compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    ::compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()), 9);
    out.resize(size);
    return out;
}

std::string Png(std::uint32_t width, std::uint32_t height, Colour colour, const std::string& rows,
                const std::string& extra, bool badChecksum) {
    const std::string header =
        BigEndian(width) + BigEndian(height) + std::string{8, char(colour), 0, 0, 0};
    const std::string pixels = Deflate(rows);
    // One bit off the right sum: wrong, whatever the pixels.
    std::optional<std::uint32_t> crc;
    if (badChecksum) crc = Checksum("IDAT" + pixels) ^ 1u;
    return "\x89PNG\r\n\x1a\n" + Chunk("IHDR", header) + extra + Chunk("IDAT", pixels, crc) +
           Chunk("IEND", "");
}

std::string Repeat(const std::string& text, int n) {
    std::string out;
    // n must not be negative: the cast would turn it into a huge size.
    out.reserve(text.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out += text;
    return out;
}

}  // namespace quorvel::png_file
