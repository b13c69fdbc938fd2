#pragma once

#include <cstdint>
#include <span>

#include "platform/image/decoded_image.h"

namespace Platform {

// Decodes a JPEG (baseline, extended, progressive or arithmetic-coded; grey, YCbCr, RGB, CMYK or
// YCCK) with libjpeg-turbo and its default (accurate) transform and upsampling. Its memory is held
// to the limits, and a progressive image's scans are counted as they are read: one of more than
// 500 is refused, as the library's own guidance for untrusted images advises. Data that ends
// before the image does is refused; other damage that the library repairs is not. CMYK is shown
// as printed ink on white. Raises FormatError as DecodeImage does.
RgbaImage DecodeJpeg(std::span<const std::uint8_t> bytes, const ImageLimits& limits);

}  // namespace Platform
