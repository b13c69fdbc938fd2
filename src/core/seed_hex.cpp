/*
 * Writes each byte as two lower-case hexadecimal digits, high nibble first, into a SecureBytes.
 */
#include "core/seed_hex.h"

#include <string_view>

namespace Program {

Platform::SecureBytes FormatSeedHex(std::span<const std::uint8_t> seed) {
    constexpr char kDigits[] = "0123456789abcdef";
    Platform::SecureBytes hex;
    for (const std::uint8_t byte : seed) {
        // For example, 0xA5 gives 'a' then '5'.
        const char pair[2] = {kDigits[byte >> 4], kDigits[byte & 0x0f]};
        Platform::Append(hex, std::string_view(pair, 2));
    }
    return hex;
}

}  // namespace Program
