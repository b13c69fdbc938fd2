#pragma once

#include <cstdint>
#include <span>

namespace Platform {

// PBKDF2 (RFC 8018) with HMAC-SHA512 as its pseudo-random function: fills the caller's buffer
// (1 to INT_MAX bytes) with key material derived from the password and salt in `iterations`
// (at least 1) rounds. Raises ArgumentError for an out-of-range size or count and
// CryptographicError when the library fails; the buffer then holds nothing to rely on.
void Pbkdf2HmacSha512(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                      std::uint32_t iterations, std::span<std::uint8_t> out);

}  // namespace Platform
