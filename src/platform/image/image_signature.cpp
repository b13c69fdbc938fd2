/*
 * Tests the data's first bytes against each format's fixed signature in order and names the first
 * that matches.
 */
#include "platform/image/image_signature.h"

#include <algorithm>
#include <initializer_list>

namespace Platform {

namespace {

// The size test comes first, so data shorter than the signature is refused without being read past
// its end.
bool StartsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> signature) {
    return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
}

}  // namespace

std::optional<ImageFormat> ImageFormatOf(std::span<const std::uint8_t> bytes) {
    if (StartsWith(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'})) {
        return ImageFormat::Png;
    }
    if (StartsWith(bytes, {0xff, 0xd8, 0xff})) {
        return ImageFormat::Jpeg;
    }
    // Only two bytes are checked: any data starting with "BM" counts as BMP here.
    if (StartsWith(bytes, {'B', 'M'})) {
        return ImageFormat::Bmp;
    }
    if (StartsWith(bytes, {'G', 'I', 'F', '8', '7', 'a'}) || StartsWith(bytes, {'G', 'I', 'F', '8', '9', 'a'})) {
        return ImageFormat::Gif;
    }
    return std::nullopt;
}

}  // namespace Platform
