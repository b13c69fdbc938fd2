#include "exchange/qr_image_decoding.h"

#include <vector>

#include "platform/image/image_loader.h"
#include "platform/image/luminance.h"
#include "platform/image/qr_reader.h"

namespace Program {

namespace {

std::optional<std::string> ReadQrCodeFromImage(Platform::RgbaImage image) {
    const std::vector<std::uint8_t> luminance = Platform::ComputeLuminance(image);
    // The colour pixels take four times the luminance's memory: let them go before the search.
    image.pixels.reset();
    return Platform::ReadQrCode(luminance, image.width, image.height);
}

}  // namespace

std::optional<std::string> DecodeQrImage(const std::string& path) {
    return ReadQrCodeFromImage(Platform::LoadImageFile(path, kMaxQrImagePixels));
}

std::optional<std::string> DecodeQrImageData(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels) {
    return ReadQrCodeFromImage(Platform::DecodeImage(bytes, maxPixels));
}

}  // namespace Program
