#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace Platform {

// The four formats the program reads.
enum class ImageFormat { Png, Jpeg, Bmp, Gif };

// The format whose signature the bytes start with: PNG's eight bytes, JPEG's FF D8 FF, BMP's "BM",
// GIF87a or GIF89a; nothing for any other data. The one list of image signatures: the import's
// sniffing of a file and the image loader both ask it.
std::optional<ImageFormat> ImageFormatOf(std::span<const std::uint8_t> bytes);

}  // namespace Platform
