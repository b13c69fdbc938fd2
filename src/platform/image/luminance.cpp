#include "platform/image/luminance.h"

namespace Platform {

std::vector<std::uint8_t> ComputeLuminance(const RgbaImage& image) {
    const std::span<const std::uint8_t> pixels = image.Pixels();
    std::vector<std::uint8_t> luminance(pixels.size() / 4);
    for (std::size_t i = 0; i < luminance.size(); ++i) {
        const std::uint32_t red = pixels[4 * i];
        const std::uint32_t green = pixels[4 * i + 1];
        const std::uint32_t blue = pixels[4 * i + 2];
        std::uint32_t value = (19562 * red + 38550 * green + 7424 * blue) >> 16;
        if (image.hasAlpha) {
            const std::uint32_t alpha = pixels[4 * i + 3];
            value = ((value * alpha) >> 8) + ((255 * (255 - alpha)) >> 8);
        }
        luminance[i] = static_cast<std::uint8_t>(value);
    }
    return luminance;
}

}  // namespace Platform
