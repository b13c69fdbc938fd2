#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace Platform {

// The four formats the program reads.
enum class ImageFormat { Png, Jpeg, Bmp, Gif };

// The format whose signature the bytes start with; nothing for any other data.
std::optional<ImageFormat> ImageFormatOf(std::span<const std::uint8_t> bytes);

struct ImageSize {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};

// The size the image's header declares, as the image library reads it: PNG's first chunk, the
// first baseline or progressive frame header of a JPEG, a BMP's header (the height's sign only
// says in which order the rows are stored) and a GIF's logical screen. Nothing when the header is
// cut short or declares no size that could be read; such an image is left to the library.
std::optional<ImageSize> DeclaredImageSize(ImageFormat format, std::span<const std::uint8_t> bytes);

}  // namespace Platform
