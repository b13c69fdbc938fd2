#pragma once

#include <cstdint>
#include <vector>

#include "platform/image/image_loader.h"

namespace Platform {

// One 8-bit luminance value per pixel, row by row, computed the way ZXing's bitmap luminance
// source does: (19562 R + 38550 G + 7424 B) >> 16; a pixel that is not opaque is blended onto
// white by its alpha, so a transparent background reads as light.
std::vector<std::uint8_t> ComputeLuminance(const RgbaImage& image);

}  // namespace Platform
