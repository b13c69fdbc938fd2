/*
 * Reads an image file under a size cap and runs its decoding and QR search through
 * SearchInChildProcess, within the given limits. DecodeQrImageData turns the bytes into RGBA
 * pixels under pixel and memory caps, then into luminance, and finally into the code's text.
 */
#include "exchange/qr/qr_image_decoding.h"


#include "platform/memory/secure_containers.h"
#include "platform/image/image_loader.h"
#include "platform/image/luminance.h"
#include "platform/image/qr_reader.h"
#include "platform/image/qr_search_process.h"

namespace Program {

namespace {

// The number in this text is not derived from kMaxQrImageFileSize (64 << 20 bytes), so a change to
// one needs the same change to the other.
constexpr const char* kImageFileTooLarge =
    "The image file is too large: images of more than 64 MiB are not opened.";

std::optional<Platform::SecureString> ReadQrCodeFromImage(Platform::RgbaImage image) {
    const Platform::SecureBytes luminance = Platform::ComputeLuminance(image);
    // The colour pixels take four times the luminance's memory: let them go before the search.
    image.pixels = Platform::SecureBytes();
    return Platform::ReadQrCode(luminance, image.width, image.height);
}

}  // namespace

Platform::QrSearchOutcome DecodeQrImage(ImportFile& file, const Platform::QrSearchLimits& limits) {
    // The file's bytes are let go once the search is over.
    const Platform::SecureBytes bytes = file.ReadRest(kMaxQrImageFileSize, kImageFileTooLarge);
    return Platform::SearchInChildProcess(
        [&bytes] { return DecodeQrImageData(bytes, kMaxQrImagePixels, kMaxQrImageDecodeBytes); },
        limits);
}

Platform::QrSearchOutcome DecodeQrImage(const std::string& path) {
    // Uses the default limits: kQrSearchBudget and no stop test.
    ImportFile file(path);
    return DecodeQrImage(file);
}

std::optional<Platform::SecureString> DecodeQrImageData(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels,
                                             std::uint64_t maxDecodeBytes) {
    return ReadQrCodeFromImage(Platform::DecodeImage(bytes, maxPixels, maxDecodeBytes));
}

}  // namespace Program
