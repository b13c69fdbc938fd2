#include "platform/image/image_loader.h"

#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <string>

#include "platform/errors.h"
#include "platform/image/image_decode_budget.h"
#include "platform/image/jpeg_table_check.h"

namespace Platform {

void ImagePixelsFree::operator()(std::uint8_t* pixels) const noexcept { stbi_image_free(pixels); }

namespace {

// The four formats the program reads, by their signatures. The image library knows more formats,
// some by weak tests; only these four are ever handed to it.
std::string Mebibytes(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

bool HasSupportedSignature(std::span<const std::uint8_t> bytes) {
    const auto startsWith = [&](std::initializer_list<std::uint8_t> signature) {
        return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
    };
    return startsWith({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}) || startsWith({0xff, 0xd8, 0xff}) ||
           startsWith({'B', 'M'}) || startsWith({'G', 'I', 'F', '8', '7', 'a'}) ||
           startsWith({'G', 'I', 'F', '8', '9', 'a'});
}

}  // namespace

RgbaImage DecodeImage(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels, std::uint64_t maxDecodeBytes) {
    if (!HasSupportedSignature(bytes)) {
        throw Program::FormatError("Not a PNG, JPEG, BMP or GIF image.");
    }
    if (bytes[0] == 0xff && !JpegHuffmanTablesFit(bytes)) {
        throw Program::FormatError("Unsupported or damaged image (bad Huffman table).");
    }
    // stb_image takes the length as an int; larger inputs are no image it could read anyway.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        throw Program::FormatError("The image file is too large to read.");
    }
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) == 0) {
        throw Program::FormatError(std::string("Unsupported or damaged image (") + stbi_failure_reason() + ").");
    }
    // A header may declare an empty image; there is nothing to read in it.
    if (width <= 0 || height <= 0) {
        throw Program::FormatError("Unsupported or damaged image (no pixels).");
    }
    const std::uint64_t pixelCount = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (pixelCount > maxPixels) {
        throw Program::FormatError("The image is " + std::to_string(width) + " x " + std::to_string(height) +
                                   " pixels; at most " + std::to_string(maxPixels) + " pixels can be read.");
    }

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
