#include "platform/image/image_loader.h"

#include <stb_image.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/errors.h"

namespace Platform {

void ImagePixelsFree::operator()(std::uint8_t* pixels) const noexcept { stbi_image_free(pixels); }

namespace {

struct FileClose {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

std::string SystemReason(const std::string& path) { return path + ": " + std::strerror(errno); }

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
    const std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        throw Program::IoError(SystemReason(path));
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got < sizeof chunk) {
            break;
        }
    }
    if (std::ferror(file.get())) {
        throw Program::IoError(SystemReason(path));
    }
    return bytes;
}

// The four formats the program reads, by their signatures. The image library knows more formats,
// some by weak tests; only these four are ever handed to it.
bool HasSupportedSignature(std::span<const std::uint8_t> bytes) {
    const auto startsWith = [&](std::initializer_list<std::uint8_t> signature) {
        return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
    };
    return startsWith({0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}) || startsWith({0xff, 0xd8, 0xff}) ||
           startsWith({'B', 'M'}) || startsWith({'G', 'I', 'F', '8', '7', 'a'}) ||
           startsWith({'G', 'I', 'F', '8', '9', 'a'});
}

}  // namespace

RgbaImage DecodeImage(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels) {
    if (!HasSupportedSignature(bytes)) {
        throw Program::FormatError("Not a PNG, JPEG, BMP or GIF image.");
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

    int loadedWidth = 0;
    int loadedHeight = 0;
    RgbaImage image;
    image.pixels.reset(stbi_load_from_memory(bytes.data(), length, &loadedWidth, &loadedHeight, &channels, 4));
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

RgbaImage LoadImageFile(const std::string& path, std::uint64_t maxPixels) {
    return DecodeImage(ReadWholeFile(path), maxPixels);
}

}  // namespace Platform
