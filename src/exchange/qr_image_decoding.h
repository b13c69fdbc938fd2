#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Program {

// Images whose header declares more pixels than this are refused before they are decoded, so a
// small file cannot make the import allocate gigabytes. A 100-megapixel photograph still loads.
inline constexpr std::uint64_t kMaxQrImagePixels = 100'000'000;

// Loads the image file (PNG, JPEG, BMP or GIF, no colour management) and searches it for a QR
// code with ZXing's exhaustive search and hybrid binarisation. Returns the code's text, or
// nothing when no QR code is found. Raises IoError when the file cannot be read and FormatError
// when it is no readable image or is larger than kMaxQrImagePixels.
std::optional<std::string> DecodeQrImage(const std::string& path);

// The same for image bytes already in memory, with the pixel limit given.
std::optional<std::string> DecodeQrImageData(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels);

}  // namespace Program
