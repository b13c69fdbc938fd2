#include "platform/image/jpeg_table_check.h"

#include <cstddef>

namespace Platform {

namespace {

constexpr std::uint8_t kMarkerPrefix = 0xFF;
constexpr std::uint8_t kDefineHuffmanTables = 0xC4;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr int kMaxCodesPerTable = 256;

// Markers that stand alone, without a length: the byte stuffed after 0xFF in entropy-coded data,
// TEM, the restart markers and the start of the image.
bool StandsAlone(std::uint8_t marker) { return marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8); }

// The library reads past the end of its data as zeros.
std::uint8_t ByteAt(std::span<const std::uint8_t> bytes, std::size_t at) { return at < bytes.size() ? bytes[at] : 0; }

// Walks the tables of a table segment whose length field starts at `at`; false when one declares
// too many codes. `at` ends after the last table the library would read.
bool TablesFit(std::span<const std::uint8_t> bytes, std::size_t& at) {
    long remaining = (ByteAt(bytes, at) << 8 | ByteAt(bytes, at + 1)) - 2;
    at += 2;
    while (remaining > 0 && at < bytes.size()) {
        int codes = 0;
        for (std::size_t i = 0; i < 16; ++i) {
            codes += ByteAt(bytes, at + 1 + i);
        }
        if (codes > kMaxCodesPerTable) {
            return false;
        }
        at += 17 + static_cast<std::size_t>(codes);
        remaining -= 17 + codes;
    }
    return true;
}

}  // namespace

bool JpegHuffmanTablesFit(std::span<const std::uint8_t> bytes) {
    std::size_t at = 2;  // after the start-of-image marker
    while (at + 1 < bytes.size()) {
        if (bytes[at] != kMarkerPrefix) {
            ++at;  // entropy-coded data, or damage the library refuses
            continue;
        }
        const std::uint8_t marker = bytes[at + 1];
        if (marker == kMarkerPrefix) {
            ++at;  // fill byte
        } else if (marker == kEndOfImage) {
            return true;
        } else if (StandsAlone(marker)) {
            at += 2;
        } else if (marker == kDefineHuffmanTables) {
            at += 2;
            if (!TablesFit(bytes, at)) {
                return false;
            }
        } else {
            at += 2 + (static_cast<std::size_t>(ByteAt(bytes, at + 2)) << 8 | ByteAt(bytes, at + 3));
        }
    }
    return true;
}

}  // namespace Platform
