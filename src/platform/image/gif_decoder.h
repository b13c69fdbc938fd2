#pragma once

#include <cstdint>
#include <span>

#include "platform/image/decoded_image.h"

namespace Platform {

// Decodes the first frame of a GIF (87a or 89a, interlaced or not) with giflib, reading no
// further frame. The picture is the logical screen, grown where the frame reaches past it: what
// the frame leaves uncovered and its transparent colour are transparent black. Raises FormatError
// as DecodeImage does.
RgbaImage DecodeGif(std::span<const std::uint8_t> bytes, const ImageLimits& limits);

}  // namespace Platform
