#include "platform/image/png_decoder.h"

#include <spng.h>

#include <algorithm>
#include <array>
#include <cstring>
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

// The colours of a palette image, or the grey levels of a grey image of up to 8 bits, by sample
// value, with the transparency of the tRNS chunk. A palette index beyond the palette is black.
std::array<std::array<std::uint8_t, 4>, 256> ColourTable(spng_ctx* context, const spng_ihdr& header) {
    std::array<std::array<std::uint8_t, 4>, 256> table{};
    for (std::array<std::uint8_t, 4>& colour : table) {
        colour[3] = 255;
    }
    spng_trns transparency{};
    const bool transparent = spng_get_trns(context, &transparency) == 0;
    if (header.color_type == SPNG_COLOR_TYPE_INDEXED) {
        spng_plte palette{};
        if (const int error = spng_get_plte(context, &palette)) {
            Refuse(error);
        }
        for (std::size_t i = 0; i < palette.n_entries && i < table.size(); ++i) {
            const bool listed = transparent && i < transparency.n_type3_entries;
            table[i] = {palette.entries[i].red, palette.entries[i].green, palette.entries[i].blue,
                        listed ? transparency.type3_alpha[i] : std::uint8_t{255}};
        }
        return table;
    }
    const unsigned top = (1u << header.bit_depth) - 1;
    for (unsigned value = 0; value <= top; ++value) {
        const auto grey = static_cast<std::uint8_t>(value * 255 / top);
        table[value] = {grey, grey, grey, transparent && transparency.gray == value ? std::uint8_t{0} : std::uint8_t{255}};
    }
    return table;
}

// The rows of a palette or grey image of up to 8 bits, as stored, expanded through its colour
// table: the library's own expansion to RGBA takes many times as long for the 1-bit images the
// program exports.
int DecodeThroughTable(spng_ctx* context, const spng_ihdr& header, RgbaImage& image) {
    const std::array<std::array<std::uint8_t, 4>, 256> table = ColourTable(context, header);
    const unsigned bits = header.bit_depth;
    const unsigned mask = (1u << bits) - 1;
    const std::size_t width = header.width;
    SecureBytes row((width * bits + 7) / 8);
    int error = 0;
    spng_row_info info{};
    while (error == 0) {
        error = spng_get_row_info(context, &info);
        if (error != 0) {
            break;
        }
        // The last row comes with the end of the image.
        error = spng_decode_row(context, row.data(), row.size());
        if (error == 0 || error == SPNG_EOI) {
            std::uint8_t* out = image.pixels.data() + static_cast<std::size_t>(info.row_num) * width * 4;
            for (std::size_t x = 0; x < width; ++x, out += 4) {
                const std::size_t bit = x * bits;
                const unsigned value = (row[bit / 8] >> (8 - bits - bit % 8)) & mask;
                std::memcpy(out, table[value].data(), 4);
            }
        }
    }
    return error;
}

// The rows of any other image, each into its place: an interlaced image's passes fill the rows in
// turn.
int DecodeAsRgba(spng_ctx* context, RgbaImage& image) {
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    int error = 0;
    spng_row_info row{};
    while (error == 0) {
        error = spng_get_row_info(context, &row);
        if (error == 0) {
            error = spng_decode_row(context, image.pixels.data() + row.row_num * rowBytes, rowBytes);
        }
    }
    return error;
}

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
    const bool tabled = header.interlace_method == SPNG_INTERLACE_NONE && header.bit_depth <= 8 &&
                        (header.color_type == SPNG_COLOR_TYPE_GRAYSCALE || header.color_type == SPNG_COLOR_TYPE_INDEXED);
    // Reads the chunks before the image data, so that a file without any is refused before the
    // pixels' memory is taken.
    const int error = tabled ? spng_decode_image(context, nullptr, 0, SPNG_FMT_PNG, SPNG_DECODE_PROGRESSIVE)
                             : spng_decode_image(context, nullptr, 0, SPNG_FMT_RGBA8,
                                                 SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
    if (error != 0) {
        Refuse(error);
    }
    RgbaImage image = BlankImage(header.width, header.height);
    if (const int end = tabled ? DecodeThroughTable(context, header, image) : DecodeAsRgba(context, image); end != SPNG_EOI) {
        Refuse(end);
    }
    return image;
}

}  // namespace Platform
