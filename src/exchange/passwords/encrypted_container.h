#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/memory/secure_containers.h"

// The encrypted container: magic (8 bytes), salt (16), nonce (12), AES-256-GCM tag (16) and the
// ciphertext, back to back. Its layout and key parameters are fixed forever: files written today
// must open in every later version.
namespace Program {

inline constexpr std::size_t kContainerSaltSize = 16;
inline constexpr std::size_t kContainerNonceSize = 12;
inline constexpr std::size_t kContainerTagSize = 16;
// Magic, salt, nonce and tag: the size of a container with an empty plaintext.
inline constexpr std::size_t kContainerHeaderSize = 8 + kContainerSaltSize + kContainerNonceSize + kContainerTagSize;

// The parts of a container, viewing the caller's bytes.
struct EncryptedContainerParts {
    std::span<const std::uint8_t> salt;
    std::span<const std::uint8_t> nonce;
    std::span<const std::uint8_t> tag;
    std::span<const std::uint8_t> ciphertext;
};

// The 32-byte key of a container: Argon2id v0x13, 3 passes, 64 MiB, 2 lanes on 2 threads, over
// the password's UTF-8 bytes exactly as typed. Raises ArgumentError for an empty password or a
// salt that is not 16 bytes; CryptographicError when the derivation fails.
Platform::SecureBytes DeriveArgon2idKey(std::string_view password, std::span<const std::uint8_t> salt16);

// Seals the plaintext under the password with a fresh random salt and nonce; returns the new
// container (52 + plaintext size bytes). The plaintext stays the caller's to wipe. Raises what
// DeriveArgon2idKey raises, and CryptographicError when the random generator or cipher fails.
Platform::SecureBytes EncryptAES(std::span<const std::uint8_t> plaintext, std::string_view password);

// True when the data (an absent buffer is an empty span) starts with encryptedFileMagic.
bool HasEncryptedFileMagic(std::span<const std::uint8_t> data);

// Splits a container into its parts without looking at the magic. Raises CryptographicError
// "Encrypted file is truncated or invalid." for fewer than 52 bytes.
EncryptedContainerParts SplitEncryptedContainer(std::span<const std::uint8_t> data);

// Opens a container with the password, authenticating against the program's own magic (not the
// data's first 8 bytes: callers test HasEncryptedFileMagic first). Returns the plaintext, which
// the caller wipes after use. Raises CryptographicError for short data and for every
// authentication failure (wrong password, altered bytes), leaving no plaintext behind.
Platform::SecureBytes DecryptArgon2AesGcm(std::span<const std::uint8_t> data, std::string_view password);

}  // namespace Program
