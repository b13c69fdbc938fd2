#pragma once

#include <cstdint>
#include <span>

namespace Platform {

// Argon2id, version 0x13 (RFC 9106), with no secret and no associated data. The tag length is the
// size of `out` (4 bytes or more); the `lanes` lanes are computed one after the other in the
// calling thread, using `memoryKiB` KiB of working memory. Raises CryptographicError when the
// library refuses the inputs or fails; `out` is then zeroed.
void Argon2idHash(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                  std::uint32_t passes, std::uint32_t memoryKiB, std::uint32_t lanes,
                  std::span<std::uint8_t> out);

}  // namespace Platform
