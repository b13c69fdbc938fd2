#include "platform/image/image_loader.h"

#include <stb_image.h>

#include <climits>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/errors.h"
#include "platform/image/image_decode_budget.h"
#include "platform/image/image_header.h"
#include "platform/image/jpeg_table_check.h"

namespace Platform {

void ImagePixelsFree::operator()(std::uint8_t* pixels) const noexcept { stbi_image_free(pixels); }

namespace {

std::string Mebibytes(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

void RefuseAboveLimit(ImageSize size, std::uint64_t maxPixels) {
    // Sides of at most 2^32 - 1 cannot overflow the product.
    if (size.width * size.height > maxPixels) {
        throw Program::FormatError("The image is " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                                   " pixels; at most " + std::to_string(maxPixels) + " pixels can be read.");
    }
}

}  // namespace

RgbaImage DecodeImage(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels, std::uint64_t maxDecodeBytes) {
    // The image library knows more formats, some by weak tests; only these four are ever handed
    // to it.
    const std::optional<ImageFormat> format = ImageFormatOf(bytes);
    if (!format) {
        throw Program::FormatError("Not a PNG, JPEG, BMP or GIF image.");
    }
    // The library refuses some large images with a reason of its own, and tells no size then: the
    // size is read from the header first, so that every image refused for its size hears which.
    if (const std::optional<ImageSize> declared = DeclaredImageSize(*format, bytes)) {
        RefuseAboveLimit(*declared, maxPixels);
    }
    if (*format == ImageFormat::Jpeg && !JpegHuffmanTablesFit(bytes)) {
        throw Program::FormatError("Unsupported or damaged image (bad Huffman table).");
    }
    // stb_image takes the length as an int; larger inputs are no image it could read anyway.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        throw Program::FormatError("The image file is too large to read.");
    }
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int signedHeight = 0;
    int channels = 0;
    if (stbi_info_from_memory(bytes.data(), length, &width, &signedHeight, &channels) == 0) {
        throw Program::FormatError(std::string("Unsupported or damaged image (") + stbi_failure_reason() + ").");
    }
    // A BMP whose rows are stored from the top declares a negative height; the library loads it
    // the right way up all the same.
    const std::int64_t height = std::abs(static_cast<std::int64_t>(signedHeight));
    // A header may declare an empty image; there is nothing to read in it.
    if (width <= 0 || height == 0) {
        throw Program::FormatError("Unsupported or damaged image (no pixels).");
    }
    const ImageSize size{static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)};
    RefuseAboveLimit(size, maxPixels);
    const std::uint64_t pixelCount = size.width * size.height;

    // What the decoded samples take, before the library's own working memory: checked on the
    // header so that an image that could never fit is refused before any decoding starts.
    const std::uint64_t bytesPerChannel = stbi_is_16_bit_from_memory(bytes.data(), length) != 0 ? 2 : 1;
    const std::uint64_t sampleBytes = pixelCount * static_cast<std::uint64_t>(channels) * bytesPerChannel;
    if (sampleBytes > maxDecodeBytes) {
        throw Program::FormatError("The image is " + std::to_string(width) + " x " + std::to_string(height) +
                                   " pixels of " + std::to_string(channels * bytesPerChannel) +
                                   " bytes; at most " + Mebibytes(maxDecodeBytes) + " of pixels can be decoded.");
    }

    int loadedWidth = 0;
    int loadedHeight = 0;
    RgbaImage image;
    {
        const ImageDecodeBudget budget(static_cast<std::size_t>(maxDecodeBytes));
        image.pixels.reset(stbi_load_from_memory(bytes.data(), length, &loadedWidth, &loadedHeight, &channels, 4));
        if (budget.Exceeded()) {
            image.pixels.reset();
            throw Program::FormatError("Decoding the image needs more than " + Mebibytes(maxDecodeBytes) +
                                       " of memory.");
        }
    }
    if (!image.pixels) {
        throw Program::FormatError(std::string("Unsupported or damaged image (") + stbi_failure_reason() + ").");
    }
    // The header was read twice; a loader that disagreed with itself must not overrun the buffer.
    if (loadedWidth != width || loadedHeight != height) {
        throw Program::FormatError("Unsupported or damaged image (inconsistent size).");
    }
    image.width = width;
    image.height = height;
    return image;
}

}  // namespace Platform
