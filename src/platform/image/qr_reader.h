#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/memory/secure_containers.h"

namespace Platform {

// Searches a width x height luminance image (one byte per pixel, row by row) for a QR code, with
// ZXing's exhaustive search and its local-average (hybrid) binariser, QR codes only. Returns the
// code's text as UTF-8, or nothing when no QR code is found. Raises ArgumentError when the
// buffer does not hold width x height bytes.
std::optional<SecureString> ReadQrCode(std::span<const std::uint8_t> luminance, int width, int height);

}  // namespace Platform
