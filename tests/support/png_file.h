// PNG files put together byte by byte for the help's picture tests, so a
// test can spoil exactly one part of one: a checksum, the end, a chunk.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quorvel::png_file {

// A chunk: length, type, body and checksum (the CRC-32 of type and body,
// or `crc` where given).
std::string Chunk(const std::string& type, const std::string& body,
                  std::optional<std::uint32_t> crc = {});

// zlib's stream of `data`, as a pixel or text chunk holds it.
std::string Deflate(const std::string& data);

// The 8-bit sample kinds a picture is made of.
enum class Colour : std::uint8_t { Grey = 0, Rgb = 2 };

// A whole file of width x height: its header, the `extra` chunks, then the
// pixels `rows` (each row its filter byte and samples) in one chunk, whose
// checksum `badChecksum` spoils.
std::string Png(std::uint32_t width, std::uint32_t height, Colour colour, const std::string& rows,
                const std::string& extra = {}, bool badChecksum = false);

// The same text n times over.
std::string Repeat(const std::string& text, int n);

}  // namespace quorvel::png_file
