/*
 * Seals and opens the password container. A password and a 16-byte salt go through Argon2id to a
 * 32-byte key, and AES-GCM uses that key on the bytes after the header, with the magic as
 * associated data. EncryptAES writes the magic, a fresh salt and a fresh nonce into its output,
 * and the cipher writes ciphertext and tag straight into their slots. DecryptArgon2AesGcm splits
 * its input into views and reverses this. Each function that handles key material holds a
 * StackWipe while it runs.
 */
#include "exchange/passwords/encrypted_container.h"

#include <algorithm>

#include "platform/errors.h"
#include "core/program_state.h"
#include "platform/crypto/aes_gcm.h"
#include "platform/crypto/argon2id.h"
#include "platform/crypto/random.h"
#include "platform/memory/stack_wipe.h"

namespace Program {

namespace {

// Key derivation parameters. Containers record none of them, so changing any value would make
// every existing container unreadable.
constexpr std::uint32_t kArgon2Passes = 3;
constexpr std::uint32_t kArgon2MemoryKiB = 65536;
constexpr std::uint32_t kArgon2Lanes = 2;
constexpr std::size_t kKeySize = 32;

// The static assertion below forces this to 8, the magic length the header's size assumes.
constexpr std::size_t kMagicSize = std::tuple_size_v<decltype(encryptedFileMagic)>;
constexpr std::size_t kSaltOffset = kMagicSize;
// Worked offsets: salt at 8, nonce at 24, tag at 36, ciphertext from 52.
constexpr std::size_t kNonceOffset = kSaltOffset + kContainerSaltSize;
constexpr std::size_t kTagOffset = kNonceOffset + kContainerNonceSize;
static_assert(kTagOffset + kContainerTagSize == kContainerHeaderSize);

}  // namespace

Platform::SecureBytes DeriveArgon2idKey(std::string_view password, std::span<const std::uint8_t> salt16) {
    const Platform::StackWipe stackWipe;
    // Both checks run before any memory-hard derivation starts.
    if (password.empty()) {
        throw ArgumentError("The password must not be empty.");
    }
    if (salt16.size() != kContainerSaltSize) {
        throw ArgumentError("The salt must be 16 bytes long.");
    }
    // The text is already UTF-8; this copy is the buffer the derivation reads, wiped on every path.
    const Platform::SecureBytes passwordBytes = Platform::BytesOf(password);
    Platform::SecureBytes key(kKeySize);
    Platform::Argon2idHash(passwordBytes, salt16, kArgon2Passes, kArgon2MemoryKiB, kArgon2Lanes, std::span(key));
    return key;
}

Platform::SecureBytes EncryptAES(std::span<const std::uint8_t> plaintext, std::string_view password) {
    const Platform::StackWipe stackWipe;
    // One buffer for the whole container: 52 header bytes, then as many ciphertext bytes as
    // plaintext bytes, since GCM adds no padding.
    Platform::SecureBytes container(kContainerHeaderSize + plaintext.size());
    const std::span<std::uint8_t> bytes = std::span(container);
    std::copy(encryptedFileMagic.begin(), encryptedFileMagic.end(), bytes.begin());
    const auto salt = bytes.subspan(kSaltOffset, kContainerSaltSize);
    const auto nonce = bytes.subspan(kNonceOffset, kContainerNonceSize);
    Platform::FillRandom(salt);
    Platform::FillRandom(nonce);
    // The key comes from the salt already stored in the buffer, so the salt written is exactly the
    // one used.
    const Platform::SecureBytes key = DeriveArgon2idKey(password, salt);
    // The magic is authenticated but not encrypted; the tag lands in its header slot.
    Platform::AesGcmSeal(key, nonce, encryptedFileMagic, plaintext, bytes.subspan(kContainerHeaderSize),
                         bytes.subspan(kTagOffset, kContainerTagSize));
    return container;
}

bool HasEncryptedFileMagic(std::span<const std::uint8_t> data) {
    // The length test runs first, so std::equal never reads past a short buffer.
    return data.size() >= kMagicSize && std::equal(encryptedFileMagic.begin(), encryptedFileMagic.end(), data.begin());
}

EncryptedContainerParts SplitEncryptedContainer(std::span<const std::uint8_t> data) {
    // Only the length is checked: a 52-byte input gives an empty ciphertext view.
    if (data.size() < kContainerHeaderSize) {
        throw CryptographicError("Encrypted file is truncated or invalid.");
    }
    return {data.subspan(kSaltOffset, kContainerSaltSize), data.subspan(kNonceOffset, kContainerNonceSize),
            data.subspan(kTagOffset, kContainerTagSize), data.subspan(kContainerHeaderSize)};
}

Platform::SecureBytes DecryptArgon2AesGcm(std::span<const std::uint8_t> data, std::string_view password) {
    const Platform::StackWipe stackWipe;
    const EncryptedContainerParts parts = SplitEncryptedContainer(data);
    Platform::SecureBytes plaintext(parts.ciphertext.size());
    const Platform::SecureBytes key = DeriveArgon2idKey(password, parts.salt);
    // On failure the cipher zeroes the plaintext, and both buffers are wiped as the error leaves.
    Platform::AesGcmOpen(key, parts.nonce, encryptedFileMagic, parts.ciphertext, parts.tag, std::span(plaintext));
    return plaintext;
}

}  // namespace Program
