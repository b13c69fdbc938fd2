/*
 * Tells an image's format from its leading signature bytes and reads the width and height its
 * headers declare, without decoding it. ImageFormatOf picks the format, and DeclaredImageSize
 * dispatches to a reader for that format. Each reader returns nullopt when the bytes end before
 * the size fields (for JPEG, also when no frame header comes first), and otherwise takes the
 * header's values as given.
 */
#include "platform/image/image_header.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>

namespace Platform {

namespace {

bool StartsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> signature) {
    return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
}

// Reads size bytes most significant first: 0x01 0x02 with size 2 gives 0x0102.
std::uint32_t BigEndian(std::span<const std::uint8_t> bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
        value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

std::uint32_t LittleEndian(std::span<const std::uint8_t> bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

// Bytes 0 to 7 hold the signature, 8 to 11 the chunk length and 12 to 15 its type, then come the
// 4-byte width and height, hence 24 bytes. The signature itself was matched by ImageFormatOf.
std::optional<ImageSize> PngSize(std::span<const std::uint8_t> bytes) {
    // The signature, then the IHDR chunk: its length, its type, width and height.
    if (bytes.size() < 24 || !std::equal(bytes.begin() + 12, bytes.begin() + 16, "IHDR")) {
        return std::nullopt;
    }
    return ImageSize{BigEndian(bytes, 16, 4), BigEndian(bytes, 20, 4)};
}

// The first frame header the library would take: baseline, extended or progressive. Segments are
// skipped by their lengths, and bytes between segments one by one, as the library skips them.
std::optional<ImageSize> JpegSize(std::span<const std::uint8_t> bytes) {
    std::size_t at = 2;  // after the start-of-image marker
    while (at + 1 < bytes.size()) {
        // A byte that is not 0xFF, or a 0xFF followed by another 0xFF, moves on by one, so a run
        // of fill bytes is crossed up to the 0xFF just before a marker.
        if (bytes[at] != 0xFF || bytes[at + 1] == 0xFF) {
            ++at;
            continue;
        }
        const std::uint8_t marker = bytes[at + 1];
        // These segments hold the marker, a 2-byte length, a 1-byte precision, then the 2-byte
        // height at +5 and width at +7, so 9 bytes are needed.
        if (marker >= 0xC0 && marker <= 0xC2) {
            if (at + 9 > bytes.size()) {
                return std::nullopt;
            }
            return ImageSize{BigEndian(bytes, at + 7, 2), BigEndian(bytes, at + 5, 2)};
        }
        if (marker == 0xDA || marker == 0xD9) {
            return std::nullopt;  // image data or its end before any frame header
        }
        // These markers have no length field; every other marker does.
        const bool standsAlone = marker <= 0x01 || (marker >= 0xD0 && marker <= 0xD8);
        if (standsAlone) {
            at += 2;
        } else if (at + 4 > bytes.size()) {
            return std::nullopt;
        } else {
            // The length counts its own 2 bytes but not the marker's: a segment of length 16 at 2
            // moves on to 20.
            at += 2 + BigEndian(bytes, at + 2, 2);
        }
    }
    return std::nullopt;
}

// The sides follow the 14-byte file header, at bytes 18 and 22 for 32-bit fields and at 18 and 20
// for the 12-byte header.
std::optional<ImageSize> BmpSize(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kInfoHeader = 14;
    if (bytes.size() < kInfoHeader + 4) {
        return std::nullopt;
    }
    // The oldest header holds 16-bit sides; the others signed 32-bit ones, a negative height for
    // rows stored from the top.
    if (LittleEndian(bytes, kInfoHeader, 4) == 12) {
        // The 12-byte header's two 16-bit sides end at byte 22.
        if (bytes.size() < kInfoHeader + 8) {
            return std::nullopt;
        }
        return ImageSize{LittleEndian(bytes, kInfoHeader + 4, 2), LittleEndian(bytes, kInfoHeader + 6, 2)};
    }
    if (bytes.size() < kInfoHeader + 12) {
        return std::nullopt;
    }
    const auto width = static_cast<std::int32_t>(LittleEndian(bytes, kInfoHeader + 4, 4));
    const auto height = static_cast<std::int64_t>(static_cast<std::int32_t>(LittleEndian(bytes, kInfoHeader + 8, 4)));
    // A negative width gives no size, while a negative height is taken by its magnitude in 64
    // bits.
    if (width < 0) {
        return std::nullopt;
    }
    return ImageSize{static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height < 0 ? -height : height)};
}

std::optional<ImageSize> GifSize(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 10) {
        return std::nullopt;
    }
    // The 6-byte signature is followed by the logical screen's width and height, 16 bits each,
    // least significant first.
    return ImageSize{LittleEndian(bytes, 6, 2), LittleEndian(bytes, 8, 2)};
}

}  // namespace

std::optional<ImageFormat> ImageFormatOf(std::span<const std::uint8_t> bytes) {
    if (StartsWith(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'})) {
        return ImageFormat::Png;
    }
    if (StartsWith(bytes, {0xff, 0xd8, 0xff})) {
        return ImageFormat::Jpeg;
    }
    if (StartsWith(bytes, {'B', 'M'})) {
        return ImageFormat::Bmp;
    }
    // Only the 87a and 89a signatures count as GIF.
    if (StartsWith(bytes, {'G', 'I', 'F', '8', '7', 'a'}) || StartsWith(bytes, {'G', 'I', 'F', '8', '9', 'a'})) {
        return ImageFormat::Gif;
    }
    return std::nullopt;
}

std::optional<ImageSize> DeclaredImageSize(ImageFormat format, std::span<const std::uint8_t> bytes) {
    switch (format) {
        case ImageFormat::Png: return PngSize(bytes);
        case ImageFormat::Jpeg: return JpegSize(bytes);
        case ImageFormat::Bmp: return BmpSize(bytes);
        case ImageFormat::Gif: return GifSize(bytes);
    }
    // Reached only for a value outside the enumerators.
    return std::nullopt;
}

}  // namespace Platform
