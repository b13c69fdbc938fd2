// Image loading and QR decoding of arbitrary file content: the signature test, the limits, the
// decoders (the system's libspng, libjpeg-turbo and giflib, which are not instrumented, and the
// BMP reader, which is) and the QR search must refuse or decode every input without crashing.
// Images are decoded up to the program's own pixel and memory limits; the QR search, which is not
// instrumented, gets the small ones only, so that each input stays fast.
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <span>

#include "exchange/qr/qr_image_decoding.h"
#include "platform/memory/secure_containers.h"
#include "platform/errors.h"
#include "platform/image/image_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::uint64_t kMaxSearchedPixels = 1024 * 1024;
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        const Platform::RgbaImage image =
            Platform::DecodeImage(bytes, Program::kMaxQrImagePixels, Program::kMaxQrImageDecodeBytes);
        if (image.width <= 0 || image.height <= 0) {
            std::abort();
        }
        if (static_cast<std::uint64_t>(image.width) * static_cast<std::uint64_t>(image.height) > kMaxSearchedPixels) {
            return 0;
        }
        const std::optional<Platform::SecureString> text =
            Program::DecodeQrImageData(bytes, kMaxSearchedPixels, Program::kMaxQrImageDecodeBytes);
        if (text && text->empty()) {
            std::abort();
        }
    } catch (const Program::FormatError&) {
    }
    return 0;
}
