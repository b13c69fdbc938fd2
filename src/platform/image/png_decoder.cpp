#include "platform/image/png_decoder.h"

#include <spng.h>

#include <algorithm>
#include <memory>
#include <new>

namespace Platform {

namespace {

// The chunks besides the image data that the library keeps while it reads (text, ICC profile,
// EXIF): none is used here, but a photograph's profile or EXIF block may take a few MB.
constexpr std::size_t kMaxChunkBytes = std::size_t{16} << 20;
constexpr std::size_t kMaxKeptChunkBytes = std::size_t{32} << 20;

struct ContextFree {
    void operator()(spng_ctx* context) const noexcept { spng_ctx_free(context); }
};

[[noreturn]] void Refuse(int error) { RefuseDamagedImage(spng_strerror(error)); }

std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

}  // namespace

RgbaImage DecodePng(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
    const std::unique_ptr<spng_ctx, ContextFree> owner(spng_ctx_new(0));
    if (!owner) {
        throw std::bad_alloc();
    }
    spng_ctx* context = owner.get();
    // A side longer than the pixel limit is refused by the library as soon as it reads the header.
    const auto longestSide = static_cast<std::uint32_t>(std::min<std::uint64_t>(limits.maxPixels, 0x7fffffff));
    spng_set_image_limits(context, longestSide, longestSide);
    spng_set_chunk_limits(context, kMaxChunkBytes, kMaxKeptChunkBytes);
    // A damaged ancillary chunk is passed over, as common readers do; damaged image data is not.
    spng_set_crc_action(context, SPNG_CRC_ERROR, SPNG_CRC_DISCARD);
    if (const int error = spng_set_png_buffer(context, bytes.data(), bytes.size())) {
        Refuse(error);
    }
    spng_ihdr header{};
    if (const int error = spng_get_ihdr(context, &header)) {
        if (error == SPNG_EUSER_WIDTH || error == SPNG_EUSER_HEIGHT) {
            // The header was read to get here: the sides stand after the signature and the
            // chunk's length and type.
            CheckImageLimits(BigEndian32(bytes, 16), BigEndian32(bytes, 20), 0, limits);
        }
        Refuse(error);
    }
    CheckImageLimits(header.width, header.height, 0, limits);
    // Reads the chunks before the image data, so that a file without any is refused before the
    // pixels' memory is taken.
    constexpr int kFormat = SPNG_FMT_RGBA8;
    if (const int error = spng_decode_image(context, nullptr, 0, kFormat, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE)) {
        Refuse(error);
    }
    RgbaImage image = BlankImage(header.width, header.height);
    const std::size_t rowBytes = static_cast<std::size_t>(header.width) * 4;
    // Row by row, each into its place: an interlaced image's passes fill the rows in turn.
    int error = 0;
    spng_row_info row{};
    while (error == 0) {
        error = spng_get_row_info(context, &row);
        if (error == 0) {
            error = spng_decode_row(context, image.pixels.data() + row.row_num * rowBytes, rowBytes);
        }
    }
    if (error != SPNG_EOI) {
        Refuse(error);
    }
    return image;
}

}  // namespace Platform
