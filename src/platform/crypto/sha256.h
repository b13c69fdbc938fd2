#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace Platform {

inline constexpr std::size_t kSha256Size = 32;

// SHA-256 (FIPS 180-4) of the data into the caller's 32-byte buffer. Raises CryptographicError
// when the library fails; the buffer then holds nothing to rely on.
void Sha256(std::span<const std::uint8_t> data, std::span<std::uint8_t, kSha256Size> digest);

}  // namespace Platform
