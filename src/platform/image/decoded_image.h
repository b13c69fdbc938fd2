#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/memory/secure_containers.h"

// What the image decoders share: the picture they make, the limits they are held to and the
// errors they raise.
namespace Platform {

struct RgbaImage {
    int width = 0;
    int height = 0;
    // width x height pixels, row by row from the top, 4 bytes each: red, green, blue, alpha. The
    // picture may show a mnemonic: it lives in wiping storage.
    SecureBytes pixels;

    std::span<const std::uint8_t> Pixels() const { return pixels; }
};

struct ImageLimits {
    std::uint64_t maxPixels = 0;
    // The decoded pixels and the decoder's memory that grows with the whole image.
    std::uint64_t maxDecodeBytes = 0;
};

// Raises FormatError, naming the image's size, when a width x height image has more pixels than
// the limits allow, or when its decoded pixels (4 bytes each) together with wholeImageBytes (the
// decoder's working memory that grows with the image, beyond a few rows) take more than
// maxDecodeBytes.
void CheckImageLimits(std::uint64_t width, std::uint64_t height, std::uint64_t wholeImageBytes,
                      const ImageLimits& limits);

// A transparent black picture of a size that passed CheckImageLimits.
RgbaImage BlankImage(std::uint64_t width, std::uint64_t height);

// "Unsupported or damaged image (reason)."
[[noreturn]] void RefuseDamagedImage(std::string_view reason);

// For a decoder whose own memory limit stopped it: the size and the limit, named.
[[noreturn]] void RefuseForDecodeMemory(std::uint64_t width, std::uint64_t height, const ImageLimits& limits);

}  // namespace Platform
