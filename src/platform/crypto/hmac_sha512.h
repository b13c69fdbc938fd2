#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace Platform {

inline constexpr std::size_t kHmacSha512Size = 64;

// HMAC-SHA512 (RFC 2104) of the data under the key into the caller's 64-byte buffer. The MAC
// context lives only inside this call. Raises CryptographicError when the library fails; the
// buffer then holds nothing to rely on.
void HmacSha512(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data,
                std::span<std::uint8_t, kHmacSha512Size> mac);

}  // namespace Platform
