#pragma once

#include "platform/image/image_loader.h"
#include "platform/memory/secure_containers.h"

namespace Platform {

// One 8-bit luminance value per pixel, row by row, computed the way ZXing's bitmap luminance
// source does: (19562 R + 38550 G + 7424 B) >> 16; a pixel that is not opaque is blended onto
// white by its alpha, so a transparent background reads as light. The grey levels show what the
// image shows, a mnemonic's QR code too: they are held as a secret.
SecureBytes ComputeLuminance(const RgbaImage& image);

}  // namespace Platform
