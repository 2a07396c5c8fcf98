#include "png_picture.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <utility>

#include "help_budget.h"

namespace quorvel::help {

namespace {

// The decoder's complaints go nowhere: a broken picture is one status, not
// a line on the player's terminal for each.
[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void Ignore(png_structp, png_const_charp) {}

// Every ancillary chunk but transparency: text (tEXt, zTXt, iTXt), colour
// profiles (iCCP, also compressed) and the rest change nothing the help
// shows, as the toolkit draws our pictures without them.
constexpr png_byte kSkipped[] =
    "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0tIME\0pCAL\0sCAL\0hIST\0"
    "oFFs\0pHYs\0sBIT\0sRGB\0cHRM\0bKGD\0gAMA";

std::uint32_t BigEndian(std::string_view bytes, std::size_t at) {
    std::uint32_t n = 0;
    for (std::size_t i = at; i < at + 4; ++i) n = n << 8 | static_cast<unsigned char>(bytes[i]);
    return n;
}

int Channels(int colour) {
    switch (colour) {
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;  // grey, palette
    }
}

// The bytes the rows of a width x height picture inflate to: each row of
// each pass its filter byte and its samples. Adam7's seven passes each
// take every xStep-th pixel of every yStep-th row, from (x0, y0).
std::int64_t InflatedBytes(std::int64_t width, std::int64_t height, int depth, int colour,
                           bool interlaced) {
    const std::int64_t bits = std::int64_t(depth) * Channels(colour);
    const auto rows = [&](std::int64_t w, std::int64_t h) {
        return w > 0 && h > 0 ? h * (1 + (w * bits + 7) / 8) : 0;
    };
    if (!interlaced) return rows(width, height);
    constexpr int x0[] = {0, 4, 0, 2, 0, 1, 0}, xStep[] = {8, 8, 4, 4, 2, 2, 1};
    constexpr int y0[] = {0, 0, 4, 0, 2, 0, 1}, yStep[] = {8, 8, 8, 4, 4, 2, 2};
    std::int64_t sum = 0;
    for (int p = 0; p < 7; ++p)
        sum += rows((width - x0[p] + xStep[p] - 1) / xStep[p],
                    (height - y0[p] + yStep[p] - 1) / yStep[p]);
    return sum;
}

class Decoder {
public:
    Decoder() {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Ignore);
        if (png_) info_ = png_create_info_struct(png_);
    }
    ~Decoder() { png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr); }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // What setjmp returns to is kept in members, not in locals that a
    // longjmp may leave stale.
    PngPicture Run(std::string_view bytes, const PngLimits& limits) {
        if (!png_ || !info_) return std::move(picture_);
        if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8))
            return std::move(picture_);
        picture_.status = PngPicture::Broken;
        limits_ = limits;
        // The header as it stands in the bytes, read before the decoder is
        // given any: a picture beyond the limits costs no more.
        if (limits.headerFirst && bytes.size() >= 29 && bytes.substr(12, 4) == "IHDR") {
            Measure(BigEndian(bytes, 16), BigEndian(bytes, 20),
                    static_cast<unsigned char>(bytes[24]), static_cast<unsigned char>(bytes[25]),
                    bytes[28] != 0);
            if (TooLarge()) {
                picture_.status = PngPicture::TooLarge;
                return std::move(picture_);
            }
            measured_ = true;
        }
        if (setjmp(png_jmpbuf(png_))) {
            picture_.status = TooLarge() ? PngPicture::TooLarge : PngPicture::Broken;
            picture_.rgba.clear();
            return std::move(picture_);
        }
        Decode(bytes);
        picture_.status = rowsDone_ ? PngPicture::Ok : PngPicture::Broken;
        if (!rowsDone_) picture_.rgba.clear();
        return std::move(picture_);
    }

private:
    void Measure(std::uint32_t width, std::uint32_t height, int depth, int colour,
                 bool interlaced) {
        picture_.width = static_cast<int>(std::min<std::uint32_t>(width, 1u << 30));
        picture_.height = static_cast<int>(std::min<std::uint32_t>(height, 1u << 30));
        picture_.inflatedBytes =
            InflatedBytes(picture_.width, picture_.height, depth, colour, interlaced);
    }

    bool TooLarge() const {
        return picture_.width > limits_.maxSide || picture_.height > limits_.maxSide ||
               BeyondWhatIsLeft();
    }
    bool BeyondWhatIsLeft() const {
        return std::int64_t(picture_.width) * picture_.height > limits_.maxPixels ||
               picture_.inflatedBytes > limits_.maxInflated;
    }

    // The bytes are handed over a chunk at a time, and no more once the
    // last row is done: whatever the data stream holds after it is never
    // inflated (the decoder would otherwise inflate all of it to see where
    // it ends), and nothing after it is read.
    void Decode(std::string_view bytes) {
        png_set_progressive_read_fn(png_, this, Header, Row, nullptr);
        // The decoder checks the sides itself too; the chunks it keeps are
        // bounded in size and number.
        png_set_user_limits(png_, static_cast<png_uint_32>(limits_.maxSide),
                            static_cast<png_uint_32>(limits_.maxSide));
        png_set_chunk_malloc_max(png_, limits_.maxChunkBytes);
        png_set_chunk_cache_max(png_, limits_.maxChunks);
        png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
        if (limits_.skipAncillary)
            png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, kSkipped,
                                        static_cast<int>(sizeof kSkipped / 5));
        auto* data = reinterpret_cast<png_bytep>(const_cast<char*>(bytes.data()));
        png_process_data(png_, info_, data, 8);
        for (std::size_t at = 8; at < bytes.size() && !rowsDone_;) {
            const std::size_t left = bytes.size() - at;
            const std::size_t chunk =
                left < 12 ? left
                          : std::min<std::size_t>(left, 12 + std::size_t(BigEndian(bytes, at)));
            png_process_data(png_, info_, data + at, chunk);
            at += chunk;
        }
    }

    static void Header(png_structp png, png_infop info) {
        static_cast<Decoder*>(png_get_progressive_ptr(png))->Start(info);
    }
    static void Row(png_structp png, png_bytep row, png_uint_32 number, int pass) {
        static_cast<Decoder*>(png_get_progressive_ptr(png))->Take(row, number, pass);
    }

    void Start(png_infop info) {
        png_uint_32 width = 0, height = 0;
        int depth = 0, colour = 0, interlace = 0;
        png_get_IHDR(png_, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
        if (measured_) {
            if (static_cast<int>(width) != picture_.width ||
                static_cast<int>(height) != picture_.height)
                png_error(png_, "header");
        } else {
            // The sides were the decoder's to check (png_set_user_limits);
            // what the budgets still hold is ours.
            Measure(width, height, depth, colour, interlace != PNG_INTERLACE_NONE);
            if (BeyondWhatIsLeft()) png_error(png_, "too large");
        }
        // Every kind of PNG becomes 8-bit RGBA.
        if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png_);
        if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png_);
        if (png_get_valid(png_, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png_);
        if (depth == 16) png_set_scale_16(png_);
        if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(png_);
        png_set_add_alpha(png_, 0xFF, PNG_FILLER_AFTER);
        // With interlacing handled, every pass hands over every row of the
        // picture; the last row of the last pass ends the picture.
        lastPass_ = png_set_interlace_handling(png_) - 1;
        png_read_update_info(png_, info);
        if (png_get_rowbytes(png_, info) != std::size_t(width) * 4) png_error(png_, "format");
        picture_.rgba.resize(std::size_t(width) * height * 4);
    }

    void Take(png_bytep row, png_uint_32 number, int pass) {
        const auto width = static_cast<std::size_t>(picture_.width);
        if (number >= static_cast<png_uint_32>(picture_.height)) return;
        png_progressive_combine_row(png_, &picture_.rgba[number * width * 4], row);
        if (pass == lastPass_ && number + 1 == static_cast<png_uint_32>(picture_.height))
            rowsDone_ = true;
    }

    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    PngPicture picture_;
    PngLimits limits_{};
    bool measured_ = false, rowsDone_ = false;
    int lastPass_ = 0;
};

}  // namespace

PngLimits HelpPictureLimits(std::int64_t pixelsLeft, std::int64_t inflatedLeft) {
    return {kMaxPictureSide, pixelsLeft, inflatedLeft, kMaxPictureChunkBytes, kMaxPictureChunks};
}

PngPicture DecodePng(std::string_view bytes, const PngLimits& limits) {
    Decoder decoder;
    return decoder.Run(bytes, limits);
}

}  // namespace quorvel::help
