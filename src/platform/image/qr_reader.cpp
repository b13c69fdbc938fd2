/*
 * Decodes a QR code from a one-byte-per-pixel luminance image and returns its text in a
 * SecureString, or nothing when no QR code is found.
 */
#include "platform/image/qr_reader.h"

// Text results as UTF-8 std::string, the library's coming default.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include "platform/errors.h"
#include "platform/memory/stack_wipe.h"

namespace Platform {

std::optional<SecureString> ReadQrCode(std::span<const std::uint8_t> luminance, int width, int height) {
    const StackWipe stackWipe;
    // Both sides are widened to size_t before multiplying, so large dimensions cannot overflow
    // int; a 640 x 480 image needs exactly 307200 bytes.
    if (width <= 0 || height <= 0 ||
        luminance.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw Program::ArgumentError("The luminance buffer does not match the image size.");
    }
    const ZXing::ImageView view(luminance.data(), width, height, ZXing::ImageFormat::Lum);
    const ZXing::DecodeHints hints = ZXing::DecodeHints()
                                         .setTryHarder(true)
                                         .setFormats(ZXing::BarcodeFormat::QRCode)
                                         .setBinarizer(ZXing::Binarizer::LocalAverage);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    // An invalid result means no QR code was found, which is not an error.
    if (!result.isValid()) {
        return std::nullopt;
    }
    // The library's own copies inside the result cannot be reached; this one can.
    std::string text = result.text();
    SecureString secret(text);
    // The whole capacity is wiped, not just the text's length, so no spare bytes of the temporary
    // copy keep the text.
    SecureWipe(text.data(), text.capacity());
    return secret;
}

}  // namespace Platform
