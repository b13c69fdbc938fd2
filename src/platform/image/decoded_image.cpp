/*
 * Checks a decoded image's size against the limits, makes blank pictures of a checked size, and
 * raises the shared FormatError messages that name the image's size and the limit it broke.
 */
#include "platform/image/decoded_image.h"

#include <limits>
#include <string>

#include "platform/errors.h"

namespace Platform {

namespace {

constexpr std::uint64_t kBytesPerPixel = 4;

// Whole mebibytes, rounded down: 1,572,864 bytes reads as 1 MiB.
std::string Mebibytes(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

std::string SizeOf(std::uint64_t width, std::uint64_t height) {
    return "The image is " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

}  // namespace

// The checks run in order. First comes the pixel count. Each side is then held to int's maximum,
// since RgbaImage keeps its sides as int. Last, the pixels at 4 bytes each are held to
// maxDecodeBytes, dividing rather than multiplying to avoid overflow.
void CheckImageLimits(std::uint64_t width, std::uint64_t height, std::uint64_t wholeImageBytes,
                      const ImageLimits& limits) {
    // Sides of at most 2^32 - 1 cannot overflow the product.
    const std::uint64_t pixels = width * height;
    if (pixels > limits.maxPixels) {
        throw Program::FormatError(SizeOf(width, height) + "; at most " + std::to_string(limits.maxPixels) +
                                   " pixels can be read.");
    }
    constexpr std::uint64_t kMaxSide = std::numeric_limits<int>::max();
    if (width > kMaxSide || height > kMaxSide) {
        throw Program::FormatError(SizeOf(width, height) + "; sides of at most " + std::to_string(kMaxSide) +
                                   " pixels can be read.");
    }
    if (pixels > limits.maxDecodeBytes / kBytesPerPixel) {
        throw Program::FormatError(SizeOf(width, height) + " of " + std::to_string(kBytesPerPixel) + " bytes; at most " +
                                   Mebibytes(limits.maxDecodeBytes) + " of pixels can be decoded.");
    }
    // This subtraction cannot wrap: the check above keeps pixels * 4 at or below maxDecodeBytes,
    // so the result is the memory left for the decoder's own working storage.
    if (wholeImageBytes > limits.maxDecodeBytes - pixels * kBytesPerPixel) {
        RefuseForDecodeMemory(width, height, limits);
    }
}

RgbaImage BlankImage(std::uint64_t width, std::uint64_t height) {
    RgbaImage image;
    // These casts fit in int because CheckImageLimits capped each side at int's maximum.
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.resize(static_cast<std::size_t>(width * height * kBytesPerPixel));
    return image;
}

void RefuseDamagedImage(std::string_view reason) {
    throw Program::FormatError("Unsupported or damaged image (" + std::string(reason) + ").");
}

void RefuseForDecodeMemory(std::uint64_t width, std::uint64_t height, const ImageLimits& limits) {
    throw Program::FormatError(SizeOf(width, height) + "; decoding it needs more than " +
                               Mebibytes(limits.maxDecodeBytes) + " of memory.");
}

}  // namespace Platform
