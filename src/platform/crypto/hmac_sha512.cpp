#include "platform/crypto/hmac_sha512.h"

#include <openssl/evp.h>

#include "platform/errors.h"

namespace Platform {

void HmacSha512(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data,
                std::span<std::uint8_t, kHmacSha512Size> mac) {
    // One-shot: the library creates and frees the MAC context within the call.
    std::size_t written = 0;
    // An empty key still needs a valid pointer for the library.
    static constexpr std::uint8_t kNoKey = 0;
    const std::uint8_t* keyData = key.empty() ? &kNoKey : key.data();
    if (EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA512", nullptr, keyData, key.size(), data.data(),
                  data.size(), mac.data(), mac.size(), &written) == nullptr ||
        written != mac.size()) {
        throw Program::CryptographicError("HMAC-SHA512 failed.");
    }
}

}  // namespace Platform
