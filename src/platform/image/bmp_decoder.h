#pragma once

#include <cstdint>
#include <span>

#include "platform/image/decoded_image.h"

namespace Platform {

// Reads an uncompressed BMP: the OS/2 and Windows headers (12, 16, 40, 52, 56, 64, 108 and 124
// bytes), rows stored from the bottom or (a negative height) from the top, 1, 4 and 8 bits through
// a palette, 16 and 32 bits with the default channels or bit fields (with or without alpha), and
// 24 bits. A 32-bit image whose alpha is zero everywhere was written without alpha and is opaque.
// Compressed BMPs (RLE, embedded JPEG or PNG) are refused. Raises FormatError as DecodeImage does.
RgbaImage DecodeBmp(std::span<const std::uint8_t> bytes, const ImageLimits& limits);

}  // namespace Platform
