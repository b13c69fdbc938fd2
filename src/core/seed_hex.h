#pragma once

#include <cstdint>
#include <span>

#include "platform/memory/secure_containers.h"

namespace Program {

// The bytes as lower-case hexadecimal digits, two per byte in byte order, without separators
// (128 digits for a 64-byte seed), in a buffer that is wiped when released.
Platform::SecureBytes FormatSeedHex(std::span<const std::uint8_t> seed);

}  // namespace Program
