#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/memory/secure_containers.h"

namespace Program {

// Base58Check: the payload followed by the first 4 bytes of SHA-256(SHA-256(payload)), in Base58.
// The payload is not changed; every work buffer is wiped on every way out.
Platform::SecureString Base58CheckEncode(std::span<const std::uint8_t> payload);

// The bytes in Base58 with the Bitcoin alphabet, one "1" for each leading zero byte; no bytes give
// the empty string. The data is not changed; the work copy is wiped.
Platform::SecureString Base58Encode(std::span<const std::uint8_t> data);

}  // namespace Program
