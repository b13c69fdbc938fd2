#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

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
// formats is refused without being parsed. The size declared in its header is read first, and an image of
// more than maxPixels pixels is refused before any pixel memory is taken, so a small file cannot
// make the loader allocate without bound. Raises FormatError, with the reason, for an image that
// is too large, damaged or of an unsupported kind.
RgbaImage DecodeImage(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels);

// Reads the whole file and decodes it as DecodeImage does. Raises IoError, with the system's
// reason, when the file cannot be read.
RgbaImage LoadImageFile(const std::string& path, std::uint64_t maxPixels);

}  // namespace Platform
