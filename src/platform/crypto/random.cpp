/*
 * Produces secure random bytes with OpenSSL's RAND_bytes and, on top of them, uniform integers in
 * a half-open range. RandomInt32 draws four bytes at a time through FillRandom until it gets a
 * value it can accept.
 */
#include "platform/crypto/random.h"

#include <openssl/rand.h>

#include <climits>

#include "platform/errors.h"

namespace Platform {

void FillRandom(std::span<std::uint8_t> out) {
    if (out.empty()) {
        return;
    }
    // RAND_bytes takes an int length, so a larger request is refused rather than truncated.
    if (out.size() > static_cast<std::size_t>(INT_MAX) ||
        RAND_bytes(out.data(), static_cast<int>(out.size())) != 1) {
        throw Program::CryptographicError("The secure random number generator failed.");
    }
}

std::int32_t RandomInt32(std::int32_t lowInclusive, std::int32_t highExclusive) {
    if (lowInclusive >= highExclusive) {
        throw Program::ArgumentError("The random range is empty.");
    }
    // Widened to 64 bits because the span can exceed INT32_MAX: from INT32_MIN to INT32_MAX it is
    // 4294967295.
    const std::uint64_t range = static_cast<std::uint64_t>(
        static_cast<std::int64_t>(highExclusive) - static_cast<std::int64_t>(lowInclusive));
    // Draw 32-bit values and reject the top partial block, so every value is equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % range);
    // For range 6, 2^32 % 6 = 4, so the limit is 4294967292 and only the top four values are
    // redrawn.
    for (;;) {
        std::uint8_t bytes[4];
        FillRandom(bytes);
        const std::uint64_t value = (std::uint64_t{bytes[0]} << 24) | (std::uint64_t{bytes[1]} << 16) |
                                    (std::uint64_t{bytes[2]} << 8) | std::uint64_t{bytes[3]};
        if (value < limit) {
            return static_cast<std::int32_t>(static_cast<std::int64_t>(lowInclusive) +
                                             static_cast<std::int64_t>(value % range));
        }
    }
}

}  // namespace Platform
