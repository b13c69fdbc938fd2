#pragma once

#include <string_view>

#include "platform/memory/secure_containers.h"

namespace Platform {

// A QR code symbol: `size` x `size` modules, row by row, 1 for dark and 0 for light; no quiet zone.
struct QrSymbol {
    int version = 0;
    int size = 0;
    SecureBytes modules;

    bool IsDark(int column, int row) const { return modules[static_cast<std::size_t>(row) * size + column] != 0; }
};

// Encodes the text (ISO-8859-1 bytes, no ECI designator) at error correction level Q. The text
// is cut into numeric, alphanumeric and byte segments for the shortest bit stream, case kept,
// and the smallest version that holds those segments is chosen. The encoder's own buffers are
// wiped before they are released. Raises ArgumentError for an empty text or one holding a NUL,
// and FormatError when no version can hold the text or the encoder fails.
QrSymbol EncodeQrSymbol(std::string_view text);

}  // namespace Platform
