/*
 * Picks a decoder from the data's leading signature and hands it both limits as one ImageLimits;
 * each decoder does its own parsing, limit checks and raising.
 */
#include "platform/image/image_loader.h"

#include <optional>

#include "platform/errors.h"
#include "platform/image/bmp_decoder.h"
#include "platform/image/gif_decoder.h"
#include "platform/image/image_signature.h"
#include "platform/image/jpeg_decoder.h"
#include "platform/image/png_decoder.h"

namespace Platform {

RgbaImage DecodeImage(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels, std::uint64_t maxDecodeBytes) {
    const std::optional<ImageFormat> format = ImageFormatOf(bytes);
    if (!format) {
        throw Program::FormatError("Not a PNG, JPEG, BMP or GIF image.");
    }
    const ImageLimits limits{maxPixels, maxDecodeBytes};
    switch (*format) {
        case ImageFormat::Png: return DecodePng(bytes, limits);
        case ImageFormat::Jpeg: return DecodeJpeg(bytes, limits);
        case ImageFormat::Bmp: return DecodeBmp(bytes, limits);
        case ImageFormat::Gif: return DecodeGif(bytes, limits);
    }
    // Reached only by a format value outside the switch's four cases, so no path leaves the
    // function without an image or an error.
    throw Program::FormatError("Not a PNG, JPEG, BMP or GIF image.");
}

}  // namespace Platform
