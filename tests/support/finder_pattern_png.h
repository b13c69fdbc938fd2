#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/png_writer.h"

// A one-bit side x side PNG covered with look-alikes of a QR code's finder pattern, one every 27
// pixels: 7 x 7 modules of 3 pixels (black 21 px, white 15 px, black 9 px). Each is a candidate
// for the exhaustive search, and their combinations have no end.
inline std::string FinderPatternPng(std::uint32_t side) {
    const std::size_t rowBytes = (side + 7) / 8;
    std::vector<std::uint8_t> rows(rowBytes * side, 0xff);
    for (std::uint32_t y = 0; y < side; ++y) {
        for (std::uint32_t x = 0; x < side; ++x) {
            const int tx = static_cast<int>(x % 27);
            const int ty = static_cast<int>(y % 27);
            const int ring = std::min({tx, ty, 20 - tx, 20 - ty});
            if (tx < 21 && ty < 21 && (ring < 3 || ring >= 6)) {
                rows[y * rowBytes + x / 8] &= static_cast<std::uint8_t>(~(0x80u >> (x % 8)));
            }
        }
    }
    return std::string(Platform::AsText(Platform::EncodeBilevelPng(side, side, rows)));
}
