#include "png_picture.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <utility>

#include "help_budget.h"

namespace quorvel::help {

namespace {

struct Source {
    std::string_view bytes;
    std::size_t at = 0;
};

void Read(png_structp png, png_bytep out, png_size_t size) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (size > source->bytes.size() - source->at) png_error(png, "cut short");
    std::memcpy(out, source->bytes.data() + source->at, size);
    source->at += size;
}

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
    PngPicture Run(std::string_view bytes, int maxSide, std::int64_t maxPixels) {
        if (!png_ || !info_) return std::move(picture_);
        if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8))
            return std::move(picture_);
        picture_.status = PngPicture::Broken;
        // The sides as the header states them, read before the decoder is
        // given anything: a picture beyond the limits costs no more.
        if (bytes.size() >= 24 && bytes.substr(12, 4) == "IHDR") {
            picture_.width =
                static_cast<int>(std::min<std::uint32_t>(BigEndian(bytes, 16), 1u << 30));
            picture_.height =
                static_cast<int>(std::min<std::uint32_t>(BigEndian(bytes, 20), 1u << 30));
            if (picture_.width > maxSide || picture_.height > maxSide ||
                std::int64_t(picture_.width) * picture_.height > maxPixels) {
                picture_.status = PngPicture::TooLarge;
                return std::move(picture_);
            }
        }
        source_ = Source{bytes};
        if (setjmp(png_jmpbuf(png_))) {
            picture_.status = PngPicture::Broken;
            picture_.rgba.clear();
            return std::move(picture_);
        }
        Decode(maxSide);
        picture_.status = PngPicture::Ok;
        return std::move(picture_);
    }

private:
    static std::uint32_t BigEndian(std::string_view bytes, std::size_t at) {
        std::uint32_t n = 0;
        for (std::size_t i = at; i < at + 4; ++i) n = n << 8 | static_cast<unsigned char>(bytes[i]);
        return n;
    }

    void Decode(int maxSide) {
        png_set_read_fn(png_, &source_, Read);
        // The decoder checks the sides itself too; the chunks it keeps are
        // bounded in size and number.
        png_set_user_limits(png_, static_cast<png_uint_32>(maxSide),
                            static_cast<png_uint_32>(maxSide));
        png_set_chunk_malloc_max(png_, kMaxPictureChunkBytes);
        png_set_chunk_cache_max(png_, kMaxPictureChunks);
        png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
        png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, kSkipped,
                                    static_cast<int>(sizeof kSkipped / 5));
        png_read_info(png_, info_);

        png_uint_32 width = 0, height = 0;
        int depth = 0, colour = 0, interlace = 0;
        png_get_IHDR(png_, info_, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
        if (static_cast<int>(width) != picture_.width ||
            static_cast<int>(height) != picture_.height)
            png_error(png_, "header");
        // Every kind of PNG becomes 8-bit RGBA.
        if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png_);
        if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png_);
        if (png_get_valid(png_, info_, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png_);
        if (depth == 16) png_set_scale_16(png_);
        if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(png_);
        png_set_add_alpha(png_, 0xFF, PNG_FILLER_AFTER);
        png_set_interlace_handling(png_);
        png_read_update_info(png_, info_);
        if (png_get_rowbytes(png_, info_) != std::size_t(width) * 4) png_error(png_, "format");

        picture_.rgba.resize(std::size_t(width) * height * 4);
        rows_.resize(height);
        for (png_uint_32 y = 0; y < height; ++y)
            rows_[y] = &picture_.rgba[std::size_t(y) * width * 4];
        png_read_image(png_, rows_.data());
        png_read_end(png_, nullptr);
    }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    PngPicture picture_;
    Source source_;
    std::vector<png_bytep> rows_;
};

}  // namespace

PngPicture DecodePng(std::string_view bytes, int maxSide, std::int64_t maxPixels) {
    Decoder decoder;
    return decoder.Run(bytes, maxSide, maxPixels);
}

}  // namespace quorvel::help
