// The BMP reader is the program's own parser of image files: on any bytes it decodes a picture of
// exactly its declared size or refuses with FormatError, within the program's pixel and memory
// limits, never reading outside the bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "exchange/qr/qr_image_decoding.h"
#include "platform/errors.h"
#include "platform/image/bmp_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Platform::ImageLimits limits{Program::kMaxQrImagePixels, Program::kMaxQrImageDecodeBytes};
    try {
        const Platform::RgbaImage image = Platform::DecodeBmp(std::span(data, size), limits);
        if (image.width <= 0 || image.height <= 0 ||
            image.Pixels().size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
            __builtin_trap();
        }
    } catch (const Program::FormatError&) {
    }
    return 0;
}
