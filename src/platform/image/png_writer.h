#pragma once

#include <cstdint>
#include <span>

#include "platform/memory/secure_containers.h"

namespace Platform {

// A black-and-white PNG file: signature, IHDR (greyscale, bit depth 1, no interlace), one IDAT
// of the deflated scanlines and IEND, each chunk with its CRC. `packedRows` holds `height` rows
// of (width + 7) / 8 bytes, pixels from the most significant bit on, 1 for white and 0 for black.
// Every buffer that held the picture, zlib's own included, is wiped before it is released.
// Raises ArgumentError for a zero or oversized side or rows of the wrong size.
SecureBytes EncodeBilevelPng(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> packedRows);

}  // namespace Platform
