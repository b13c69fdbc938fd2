/*
 * Renders a payload as a 1-bit PNG QR image. The symbol from EncodeQrSymbol is scaled to
 * kQrPixelsPerModule pixels a module inside a quiet zone, packed eight pixels to a byte and handed
 * to EncodeBilevelPng.
 */
#include "exchange/qr/qr_code_png.h"

#include <cstddef>
#include <cstdint>

#include "platform/image/png_writer.h"
#include "platform/image/qr_symbol.h"

namespace Program {

Platform::SecureBytes RenderQrCodePng(std::string_view payload) {
    const Platform::QrSymbol symbol = Platform::EncodeQrSymbol(payload);
    const int modulesPerSide = symbol.size + 2 * kQrQuietZoneModules;
    const std::size_t side = static_cast<std::size_t>(modulesPerSide) * kQrPixelsPerModule;
    // Rows are padded to whole bytes. A 21-module symbol gives 29 modules, or 348 pixels, and (348
    // + 7) / 8 = 44 bytes a row, whose last four bits stay set.
    const std::size_t rowBytes = (side + 7) / 8;

    // Start all white (bits set), then clear the pixels of the dark modules.
    Platform::SecureBytes rows(rowBytes * side);
    for (std::uint8_t& byte : std::span(rows)) {
        byte = 0xff;
    }
    for (int moduleRow = 0; moduleRow < symbol.size; ++moduleRow) {
        for (int moduleColumn = 0; moduleColumn < symbol.size; ++moduleColumn) {
            if (!symbol.IsDark(moduleColumn, moduleRow)) {
                continue;
            }
            const std::size_t top = static_cast<std::size_t>(moduleRow + kQrQuietZoneModules) * kQrPixelsPerModule;
            const std::size_t left = static_cast<std::size_t>(moduleColumn + kQrQuietZoneModules) * kQrPixelsPerModule;
            for (std::size_t y = top; y < top + kQrPixelsPerModule; ++y) {
                for (std::size_t x = left; x < left + kQrPixelsPerModule; ++x) {
                    // Pixels are packed most significant bit first: x = 13 lands in byte 1 under
                    // the mask 0x80 >> 5 = 0x04, and clearing that bit makes the pixel black.
                    rows[y * rowBytes + x / 8] &= static_cast<std::uint8_t>(~(0x80u >> (x % 8)));
                }
            }
        }
    }
    return Platform::EncodeBilevelPng(static_cast<std::uint32_t>(side), static_cast<std::uint32_t>(side), rows);
}

}  // namespace Program
