/*
 * Reduces each four-byte pixel to one grey byte, in order.
 */
#include "platform/image/luminance.h"

namespace Platform {

SecureBytes ComputeLuminance(const RgbaImage& image) {
    const std::span<const std::uint8_t> pixels = image.Pixels();
    SecureBytes luminance(pixels.size() / 4);
    const std::uint8_t* pixel = pixels.data();
    for (std::uint8_t& value : luminance) {
        // The weights sum to 65536, so white gives 255.
        const std::uint32_t grey = (19562u * pixel[0] + 38550u * pixel[1] + 7424u * pixel[2]) >> 16;
        const std::uint32_t alpha = pixel[3];
        // Fully transparent black gives 0 + (255 * 255 >> 8) = 65025 >> 8 = 254.
        value = static_cast<std::uint8_t>(alpha == 255 ? grey : ((grey * alpha) >> 8) + ((255 * (255 - alpha)) >> 8));
        pixel += 4;
    }
    return luminance;
}

}  // namespace Platform
