#include "platform/crypto/sha256.h"

#include <openssl/evp.h>

#include "core/errors.h"

namespace Platform {

void Sha256(std::span<const std::uint8_t> data, std::span<std::uint8_t, kSha256Size> digest) {
    if (EVP_Digest(data.data(), data.size(), digest.data(), nullptr, EVP_sha256(), nullptr) != 1) {
        throw Program::CryptographicError("SHA-256 failed.");
    }
}

}  // namespace Platform
