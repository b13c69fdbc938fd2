#pragma once

#include <cstdint>
#include <span>

#include "platform/image/decoded_image.h"

namespace Platform {

// Decodes a PNG (every bit depth and colour type, palette with or without transparency,
// interlaced or not) with libspng, its image size and chunk limits set. 16-bit samples keep their
// high byte; no gamma or colour profile is applied. Raises FormatError as DecodeImage does.
RgbaImage DecodePng(std::span<const std::uint8_t> bytes, const ImageLimits& limits);

}  // namespace Platform
