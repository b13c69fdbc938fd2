/*
 * Decodes an image file in this process and searches it for a QR code. Each buffer is released as
 * soon as the next stage no longer needs it: first the file bytes, then the colour pixels, leaving
 * only the luminance for the search.
 */
#include "exchange/qr_image_decoding.h"

#include <vector>

#include "platform/crypto/secure_containers.h"
#include "platform/image/image_loader.h"
#include "platform/image/luminance.h"
#include "platform/image/qr_reader.h"

namespace Program {

namespace {

constexpr const char* kImageFileTooLarge =
    "The image file is too large: images of more than 64 MiB are not opened.";

std::optional<Platform::SecureString> ReadQrCodeFromImage(Platform::RgbaImage image) {
    const std::vector<std::uint8_t> luminance = Platform::ComputeLuminance(image);
    // The colour pixels take four times the luminance's memory: let them go before the search.
    image.pixels.reset();
    return Platform::ReadQrCode(luminance, image.width, image.height);
}

}  // namespace

std::optional<Platform::SecureString> DecodeQrImage(ImportFile& file) {
    // Declared outside the block so that the pixels outlive the bytes they were decoded from.
    Platform::RgbaImage image;
    {
        // The file's bytes are let go once they are decoded.
        const Platform::SecureBytes bytes = file.ReadRest(kMaxQrImageFileSize, kImageFileTooLarge);
        image = Platform::DecodeImage(bytes, kMaxQrImagePixels, kMaxQrImageDecodeBytes);
    }
    // Moved in so that ReadQrCodeFromImage owns the pixels and can drop them before the search.
    return ReadQrCodeFromImage(std::move(image));
}

std::optional<Platform::SecureString> DecodeQrImage(const std::string& path) {
    ImportFile file(path);
    return DecodeQrImage(file);
}

std::optional<Platform::SecureString> DecodeQrImageData(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels,
                                             std::uint64_t maxDecodeBytes) {
    return ReadQrCodeFromImage(Platform::DecodeImage(bytes, maxPixels, maxDecodeBytes));
}

}  // namespace Program
