#pragma once

#include <cstdint>
#include <span>

namespace Platform {

// Fills the buffer with cryptographically secure random bytes; raises CryptographicError when the
// generator fails (the buffer then holds nothing to rely on).
void FillRandom(std::span<std::uint8_t> out);

// A uniformly distributed integer in [lowInclusive, highExclusive), drawn from the secure
// generator without modulo bias. Raises ArgumentError when the range is empty.
std::int32_t RandomInt32(std::int32_t lowInclusive, std::int32_t highExclusive);

}  // namespace Platform
