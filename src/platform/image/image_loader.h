#pragma once

#include <cstdint>
#include <memory>
#include <span>

// Loading of PNG, JPEG, BMP and GIF images (the first frame of a GIF) into 8-bit RGBA pixels.
// No colour management: the stored sample values are taken as they are.
namespace Platform {

struct ImagePixelsFree {
    void operator()(std::uint8_t* pixels) const noexcept;
};

struct RgbaImage {
    int width = 0;
    int height = 0;
    // width x height pixels, row by row from the top, 4 bytes each: red, green, blue, alpha.
    std::unique_ptr<std::uint8_t, ImagePixelsFree> pixels;

    std::span<const std::uint8_t> Pixels() const {
        return {pixels.get(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4};
    }
};

// Decodes the image in the bytes; data that does not start with the signature of one of the four
// formats is refused without being parsed. The header is read first: an image of more than
// maxPixels pixels, or whose samples (width x height x channels x bytes per channel) take more
// than maxDecodeBytes, is refused before any pixel memory is taken; and the decoding itself may
// hold at most maxDecodeBytes at any time (its working memory included). So a small file cannot
// make the loader allocate without bound. Raises FormatError, with the reason, for an image that
// is too large, damaged or of an unsupported kind.
RgbaImage DecodeImage(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels, std::uint64_t maxDecodeBytes);

}  // namespace Platform
