#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace Platform {

inline constexpr std::size_t kAesGcmKeySize = 32;
inline constexpr std::size_t kAesGcmNonceSize = 12;
inline constexpr std::size_t kAesGcmTagSize = 16;

// AES-256-GCM seal: a 32-byte key, a 12-byte nonce and authenticated associated data; fills
// `ciphertext` (the size of `plaintext`) and the full 16-byte `tag`. Raises ArgumentError for
// wrong sizes and CryptographicError when the cipher fails.
void AesGcmSeal(std::span<const std::uint8_t> key32, std::span<const std::uint8_t> nonce12,
                std::span<const std::uint8_t> associatedData, std::span<const std::uint8_t> plaintext,
                std::span<std::uint8_t> ciphertext, std::span<std::uint8_t> tag16);

// AES-256-GCM open: fills `plaintext` (the size of `ciphertext`) when the 16-byte tag verifies for
// key, nonce, associated data and ciphertext. Raises CryptographicError when it does not (or the
// cipher fails), with `plaintext` zeroed; ArgumentError for wrong sizes.
void AesGcmOpen(std::span<const std::uint8_t> key32, std::span<const std::uint8_t> nonce12,
                std::span<const std::uint8_t> associatedData, std::span<const std::uint8_t> ciphertext,
                std::span<const std::uint8_t> tag16, std::span<std::uint8_t> plaintext);

}  // namespace Platform
