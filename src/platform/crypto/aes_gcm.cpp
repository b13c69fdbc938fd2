/*
 * Encrypts and decrypts with AES-256-GCM through OpenSSL's EVP interface, writing into buffers the
 * caller owns. Both public functions first check sizes with CheckSizes, then get a context from
 * Start, which is already keyed for the chosen direction and has taken the associated data, and
 * then process the body. Sealing reads the tag after the final step. Opening must hand over the
 * expected tag before the final step, because that step is where the tag is verified. The context
 * is held in a unique_ptr, so it is freed on every exception path.
 */
#include "platform/crypto/aes_gcm.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

#include "platform/errors.h"
#include "platform/memory/secure_containers.h"

namespace Platform {

namespace {

// Freeing the context also cleanses its key schedule.
struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const noexcept { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

// Throws ArgumentError before any OpenSSL call. The INT_MAX bounds exist because EVP lengths are
// int, so the later static_casts cannot wrap: a 3 GiB input would otherwise become a negative
// length.
void CheckSizes(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce,
                std::span<const std::uint8_t> associatedData, std::size_t inputSize,
                std::size_t outputSize, std::size_t tagSize) {
    if (key.size() != kAesGcmKeySize || nonce.size() != kAesGcmNonceSize || tagSize != kAesGcmTagSize) {
        throw Program::ArgumentError("AES-256-GCM needs a 32-byte key, a 12-byte nonce and a 16-byte tag.");
    }
    // GCM is a stream mode, so its ciphertext is exactly as long as its plaintext. For this reason
    // the output span must match the input span in size.
    if (inputSize != outputSize) {
        throw Program::ArgumentError("AES-256-GCM output must be the size of its input.");
    }
    if (inputSize > INT_MAX || associatedData.size() > INT_MAX) {
        throw Program::ArgumentError("AES-256-GCM input is too long.");
    }
}

enum class CipherDirection { Encrypt, Decrypt };

// Key and nonce into a fresh context, then the associated data.
CipherContext Start(CipherDirection direction, std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce,
                    std::span<const std::uint8_t> associatedData) {
    CipherContext context(EVP_CIPHER_CTX_new());
    int length = 0;
    // The first init picks the cipher without a key, so that the nonce length can be set before
    // the second init supplies the key and nonce; the -1 keeps the direction already chosen. An
    // update with a null output feeds associated data only, and empty associated data skips that
    // call.
    if (!context ||
        EVP_CipherInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr,
                          direction == CipherDirection::Encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(nonce.size()), nullptr) != 1 ||
        EVP_CipherInit_ex(context.get(), nullptr, nullptr, key.data(), nonce.data(), -1) != 1 ||
        (!associatedData.empty() &&
         EVP_CipherUpdate(context.get(), nullptr, &length, associatedData.data(),
                          static_cast<int>(associatedData.size())) != 1)) {
        throw Program::CryptographicError("AES-256-GCM could not be set up.");
    }
    return context;
}

}  // namespace

void AesGcmSeal(std::span<const std::uint8_t> key32, std::span<const std::uint8_t> nonce12,
                std::span<const std::uint8_t> associatedData, std::span<const std::uint8_t> plaintext,
                std::span<std::uint8_t> ciphertext, std::span<std::uint8_t> tag16) {
    CheckSizes(key32, nonce12, associatedData, plaintext.size(), ciphertext.size(), tag16.size());
    CipherContext context = Start(CipherDirection::Encrypt, key32, nonce12, associatedData);
    int length = 0;
    int finalLength = 0;
    // With an empty plaintext the update is skipped and length stays 0, so the final step writes
    // at ciphertext.data(). The tag can only be read after EVP_CipherFinal_ex, which is why it
    // comes last.
    if ((!plaintext.empty() &&
         EVP_CipherUpdate(context.get(), ciphertext.data(), &length, plaintext.data(),
                          static_cast<int>(plaintext.size())) != 1) ||
        EVP_CipherFinal_ex(context.get(), ciphertext.data() + length, &finalLength) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(tag16.size()),
                            tag16.data()) != 1) {
        throw Program::CryptographicError("AES-256-GCM encryption failed.");
    }
}

void AesGcmOpen(std::span<const std::uint8_t> key32, std::span<const std::uint8_t> nonce12,
                std::span<const std::uint8_t> associatedData, std::span<const std::uint8_t> ciphertext,
                std::span<const std::uint8_t> tag16, std::span<std::uint8_t> plaintext) {
    // The expected tag is set after the body but before the final call, because that call compares
    // it and fails on a mismatch.
    CheckSizes(key32, nonce12, associatedData, ciphertext.size(), plaintext.size(), tag16.size());
    CipherContext context = Start(CipherDirection::Decrypt, key32, nonce12, associatedData);
    int length = 0;
    int finalLength = 0;
    // OpenSSL takes the expected tag through a non-const pointer but only reads it.
    if ((!ciphertext.empty() &&
         EVP_CipherUpdate(context.get(), plaintext.data(), &length, ciphertext.data(),
                          static_cast<int>(ciphertext.size())) != 1) ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(tag16.size()),
                            const_cast<std::uint8_t*>(tag16.data())) != 1 ||
        EVP_CipherFinal_ex(context.get(), plaintext.data() + length, &finalLength) != 1) {
        // The plaintext was written before the tag was checked: none of it may be trusted or kept.
        SecureWipe(plaintext);
        throw Program::CryptographicError("AES-256-GCM authentication failed: wrong key or altered data.");
    }
}

}  // namespace Platform
