#pragma once

#include <string_view>

#include "platform/memory/secure_containers.h"

namespace Program {

// Each QR module is drawn as a square of this many pixels, inside a light border of this many
// modules on every side.
inline constexpr int kQrPixelsPerModule = 12;
inline constexpr int kQrQuietZoneModules = 4;

// The payload as a QR code at level Q in the smallest version that holds it, drawn black on
// white as a 1-bit greyscale PNG of (size + 8) x 12 pixels a side. Every intermediate buffer is
// wiped; the caller wipes the result. Raises ArgumentError for an empty payload and FormatError
// when the payload does not fit in any version or encoding fails.
Platform::SecureBytes RenderQrCodePng(std::string_view payload);

}  // namespace Program
