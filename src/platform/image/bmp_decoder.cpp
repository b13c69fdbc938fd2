/*
 * Decodes an uncompressed BMP into an RgbaImage in two steps. ReadLayout checks the file and info
 * headers, the pixel format and the length of the pixel data, then fills a Layout, calling
 * ReadPalette for 1 to 8 bits or ReadChannels for 16 and 32 bits. DecodeBmp then walks the stored
 * rows through that Layout, relying on ReadLayout's bounds checks. Damage is refused through
 * RefuseDamagedImage, and an oversized image through CheckImageLimits.
 */
#include "platform/image/bmp_decoder.h"

#include <array>
#include <bit>
#include <string>

namespace Platform {

namespace {

// The 14-byte file header starts with 'BM' and holds the pixel data's offset at byte 10; the info
// header follows it, its first 4 bytes giving its size.
constexpr std::size_t kFileHeaderBytes = 14;

// These are the only compression codes accepted; ReadLayout refuses any other, and takes 3 and 6
// as bit fields only outside the sizes it treats as OS/2 headers.
enum Compression : std::uint32_t { kNone = 0, kBitFields = 3, kAlphaBitFields = 6 };

// Reads size bytes starting at at, least significant first: 0x34 0x12 with size 2 gives 0x1234.
// The caller keeps at + size within bytes.
std::uint32_t LittleEndian(std::span<const std::uint8_t> bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

// One colour channel of a 16- or 32-bit pixel: a run of bits, scaled to 0..255.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint64_t maximum = 0;

    // Scales the channel's bits to 0..255. With mask 0x03e0 (shift 5, maximum 31), bits of 31 give
    // 31 * 255 / 31 = 255, and bits of 16 give 131. It is called only for a nonzero mask, since
    // maximum is otherwise 0.
    std::uint8_t Of(std::uint32_t pixel) const {
        return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255 / maximum);
    }
};

// maximum & (maximum + 1) is zero only for a run of ones from bit 0: 0x1f & 0x20 is 0, while mask
// 0x05 gives 5 & 6 = 4 and is refused. A mask that reaches past a pixel of 16 bits is refused too.
// An empty mask gives an empty Channel, standing for a missing channel.
Channel ChannelOf(std::uint32_t mask, int bitsPerPixel) {
    if (mask == 0) {
        return {};
    }
    const int shift = std::countr_zero(mask);
    const std::uint64_t maximum = mask >> shift;
    if ((maximum & (maximum + 1)) != 0 || (bitsPerPixel < 32 && mask >> bitsPerPixel != 0)) {
        RefuseDamagedImage("BMP bit field that is no run of bits in the pixel");
    }
    return {mask, shift, maximum};
}

// Holds what ReadLayout learned from the headers and DecodeBmp needs: sides, row order, pixel
// format, where the pixels start and the padded bytes per row.
struct Layout {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    bool topDown = false;
    int bitsPerPixel = 0;
    std::uint32_t compression = kNone;
    std::size_t pixelOffset = 0;
    std::uint64_t stride = 0;
    // Red, green, blue, alpha (an empty mask for none) of a 16- or 32-bit pixel.
    std::array<Channel, 4> channels{};
    // Palette entries (blue, green, red) for 1, 4 and 8 bits; a missing entry is black.
    std::array<std::array<std::uint8_t, 3>, 256> palette{};
};

// Without compression the defaults apply: 5-5-5 with no alpha for 16 bits, 8-8-8-8 for 32.
// Otherwise the masks follow the 40-byte info header: three of them, or four when the compression
// names alpha or the header reaches 56 bytes. Red, green and blue must each get a mask.
void ReadChannels(std::span<const std::uint8_t> bytes, std::size_t headerSize, Layout& layout) {
    std::array<std::uint32_t, 4> masks{};
    if (layout.compression == kNone) {
        masks = layout.bitsPerPixel == 16 ? std::array<std::uint32_t, 4>{0x7c00, 0x03e0, 0x001f, 0}
                                          : std::array<std::uint32_t, 4>{0xff0000, 0xff00, 0xff, 0xff000000};
    } else {
        // Inside the larger headers; after the 40-byte one.
        const std::size_t count = layout.compression == kAlphaBitFields || headerSize >= 56 ? 4 : 3;
        const std::size_t at = kFileHeaderBytes + 40;
        if (bytes.size() < at + 4 * count) {
            RefuseDamagedImage("BMP bit fields cut short");
        }
        for (std::size_t i = 0; i < count; ++i) {
            masks[i] = LittleEndian(bytes, at + 4 * i, 4);
        }
    }
    for (std::size_t i = 0; i < 4; ++i) {
        layout.channels[i] = ChannelOf(masks[i], layout.bitsPerPixel);
    }
    if (layout.channels[0].mask == 0 || layout.channels[1].mask == 0 || layout.channels[2].mask == 0) {
        RefuseDamagedImage("BMP bit fields without a colour");
    }
}

// Copies 2^bits entries, or colours of them when it is set and no larger, from right after the
// info header. 12-byte headers store 3 bytes per entry and the others 4, the fourth unread. For 8
// bits and colours 16, entries 16 to 255 stay zero.
void ReadPalette(std::span<const std::uint8_t> bytes, std::size_t headerSize, std::uint32_t colours, Layout& layout) {
    const std::size_t entryBytes = headerSize == 12 ? 3 : 4;
    const std::size_t maxEntries = std::size_t{1} << layout.bitsPerPixel;
    const std::size_t entries = colours == 0 || colours > maxEntries ? maxEntries : colours;
    const std::size_t at = kFileHeaderBytes + headerSize;
    if (bytes.size() < at + entries * entryBytes) {
        RefuseDamagedImage("BMP palette cut short");
    }
    for (std::size_t i = 0; i < entries; ++i) {
        for (std::size_t c = 0; c < 3; ++c) {
            layout.palette[i][c] = bytes[at + i * entryBytes + c];
        }
    }
}

// The checks run in order (signature and header size, sides and limits, bits per pixel,
// compression, palette or masks, then pixel data), so each read is known to lie within bytes
// before it is made.
Layout ReadLayout(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
    if (bytes.size() < kFileHeaderBytes + 4 || bytes[0] != 'B' || bytes[1] != 'M') {
        RefuseDamagedImage("BMP header cut short");
    }
    const std::size_t headerSize = LittleEndian(bytes, kFileHeaderBytes, 4);
    const bool os2 = headerSize == 12 || headerSize == 16 || headerSize == 64;
    if (!os2 && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 && headerSize != 124) {
        RefuseDamagedImage("BMP header of " + std::to_string(headerSize) + " bytes");
    }
    if (bytes.size() < kFileHeaderBytes + headerSize) {
        RefuseDamagedImage("BMP header cut short");
    }
    const std::size_t at = kFileHeaderBytes;
    Layout layout;
    std::uint32_t colours = 0;
    std::int64_t height = 0;
    if (headerSize == 12) {
        // The oldest header: unsigned 16-bit sides, rows always from the bottom.
        layout.width = LittleEndian(bytes, at + 4, 2);
        height = LittleEndian(bytes, at + 6, 2);
        layout.bitsPerPixel = static_cast<int>(LittleEndian(bytes, at + 10, 2));
    } else {
        // A negative width is clamped to 0 and then refused as no pixels.
        layout.width = static_cast<std::uint64_t>(std::max(static_cast<std::int32_t>(LittleEndian(bytes, at + 4, 4)), 0));
        height = static_cast<std::int32_t>(LittleEndian(bytes, at + 8, 4));
        layout.bitsPerPixel = static_cast<int>(LittleEndian(bytes, at + 14, 2));
        // A 16-byte header ends before the compression and colour-count fields, so they stay at
        // none and 0.
        layout.compression = headerSize >= 20 ? LittleEndian(bytes, at + 16, 4) : kNone;
        colours = headerSize >= 36 ? LittleEndian(bytes, at + 32, 4) : 0;
    }
    layout.topDown = height < 0;
    // The magnitude is taken in 64 bits, so a height of -2^31 becomes 2^31 without overflowing.
    layout.height = static_cast<std::uint64_t>(height < 0 ? -height : height);
    if (layout.width == 0 || layout.height == 0) {
        RefuseDamagedImage("no pixels");
    }
    // Sides are checked before any size-dependent arithmetic below; the decoder's only memory is
    // the picture itself, so wholeImageBytes is 0.
    CheckImageLimits(layout.width, layout.height, 0, limits);

    const int bits = layout.bitsPerPixel;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        RefuseDamagedImage("BMP of " + std::to_string(bits) + " bits per pixel");
    }
    // OS/2's compression 3 is Huffman coding, not bit fields.
    const bool fields = !os2 && (layout.compression == kBitFields || layout.compression == kAlphaBitFields);
    // Only 16- and 32-bit bit fields get past; a 24-bit or paletted image marked with bit fields
    // is refused as compressed.
    if (layout.compression != kNone && !(fields && (bits == 16 || bits == 32))) {
        RefuseDamagedImage("compressed BMP");
    }
    // 24 bits needs neither a palette nor masks: each pixel is stored as blue, green, red bytes.
    if (bits <= 8) {
        ReadPalette(bytes, headerSize, colours, layout);
    } else if (bits != 24) {
        ReadChannels(bytes, headerSize, layout);
    }

    // Rows are padded to whole 4-byte words; the last one may come without its padding.
    const std::uint64_t size = bytes.size();
    const std::uint64_t offset = LittleEndian(bytes, 10, 4);
    // Width 3 at 24 bits is 72 bits: a stride of (72 + 31) / 32 * 4 = 12 bytes, while the last row
    // needs only (72 + 7) / 8 = 9.
    layout.stride = (layout.width * static_cast<std::uint64_t>(bits) + 31) / 32 * 4;
    const std::uint64_t lastRow = (layout.width * static_cast<std::uint64_t>(bits) + 7) / 8;
    // The order keeps each subtraction from wrapping: offset <= size comes before size - offset,
    // and lastRow <= size - offset before the last difference. Dividing by stride, which is above
    // zero since width and bits are, counts the whole rows left, and height - 1 of them must come
    // before the last row.
    if (offset < kFileHeaderBytes + headerSize || offset > size || lastRow > size - offset ||
        (size - offset - lastRow) / layout.stride < layout.height - 1) {
        RefuseDamagedImage("BMP pixel data cut short");
    }
    layout.pixelOffset = static_cast<std::size_t>(offset);
    return layout;
}

}  // namespace

// Rows are read in stored order and each is placed at y from the top: in a bottom-up image, stored
// row 0 lands at y = height - 1.
RgbaImage DecodeBmp(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
    const Layout layout = ReadLayout(bytes, limits);
    RgbaImage image = BlankImage(layout.width, layout.height);
    const int bits = layout.bitsPerPixel;
    const auto width = static_cast<std::size_t>(layout.width);
    const bool hasAlpha = layout.channels[3].mask != 0;
    bool anyAlpha = false;
    for (std::size_t stored = 0; stored < layout.height; ++stored) {
        const std::size_t y = layout.topDown ? stored : static_cast<std::size_t>(layout.height) - 1 - stored;
        const std::uint8_t* in = bytes.data() + layout.pixelOffset + stored * layout.stride;
        std::uint8_t* out = image.pixels.data() + y * width * 4;
        for (std::size_t x = 0; x < width; ++x, out += 4) {
            if (bits <= 8) {
                const std::size_t bit = x * static_cast<std::size_t>(bits);
                // Pixels below 8 bits are packed from the high bits of each byte. At 4 bits, x = 3
                // is bit 12, in byte 1, shifted by 8 - 4 - 4 = 0, giving the low nibble.
                const unsigned index = (in[bit / 8] >> (8 - bits - static_cast<int>(bit % 8))) & ((1u << bits) - 1);
                const std::array<std::uint8_t, 3>& entry = layout.palette[index];
                // Palette entries and 24-bit pixels are stored blue, green, red; the output order
                // is red, green, blue, alpha.
                out[0] = entry[2];
                out[1] = entry[1];
                out[2] = entry[0];
                out[3] = 255;
            } else if (bits == 24) {
                out[0] = in[x * 3 + 2];
                out[1] = in[x * 3 + 1];
                out[2] = in[x * 3];
                out[3] = 255;
            } else {
                const std::size_t pixelBytes = static_cast<std::size_t>(bits) / 8;
                // in - bytes.data() turns the row pointer back into an offset, so LittleEndian
                // reads the 2 or 4 pixel bytes through the span.
                const std::uint32_t pixel = LittleEndian(bytes, static_cast<std::size_t>(in - bytes.data()) + x * pixelBytes,
                                                         static_cast<int>(pixelBytes));
                for (std::size_t c = 0; c < 3; ++c) {
                    out[c] = layout.channels[c].Of(pixel);
                }
                out[3] = hasAlpha ? layout.channels[3].Of(pixel) : 255;
                // Notes whether any pixel has alpha above zero; this counts only when an alpha
                // mask exists.
                anyAlpha = anyAlpha || out[3] != 0;
            }
        }
    }
    // When an alpha mask yields zero everywhere, every pixel is made opaque instead of fully
    // transparent.
    if (hasAlpha && !anyAlpha) {
        for (std::size_t at = 3; at < image.pixels.size(); at += 4) {
            image.pixels[at] = 255;
        }
    }
    return image;
}

}  // namespace Platform
