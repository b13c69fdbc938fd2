/*
 * Zeroes memory through OPENSSL_cleanse; a null pointer or zero size does nothing.
 */
#include "platform/crypto/secure_wipe.h"

#include <openssl/crypto.h>

namespace Platform {

void SecureWipe(void* data, std::size_t size) noexcept {
    if (data != nullptr && size != 0) {
        OPENSSL_cleanse(data, size);
    }
}

void SecureWipe(std::span<std::uint8_t> bytes) noexcept { SecureWipe(bytes.data(), bytes.size()); }

}  // namespace Platform
