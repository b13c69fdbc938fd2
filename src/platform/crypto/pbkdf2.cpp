#include "platform/crypto/pbkdf2.h"

#include <openssl/evp.h>

#include <climits>

#include "platform/errors.h"

namespace Platform {

void Pbkdf2HmacSha512(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                      std::uint32_t iterations, std::span<std::uint8_t> out) {
    // The library takes int sizes and counts.
    constexpr std::size_t kIntMax = static_cast<std::size_t>(INT_MAX);
    if (iterations == 0 || iterations > kIntMax || out.empty() || out.size() > kIntMax) {
        throw Program::ArgumentError("PBKDF2 needs at least one iteration and 1 to INT_MAX output bytes.");
    }
    if (password.size() > kIntMax || salt.size() > kIntMax) {
        throw Program::ArgumentError("PBKDF2 password and salt must be shorter than INT_MAX bytes.");
    }
    // An empty password or salt still needs valid pointers for the library.
    static constexpr std::uint8_t kEmpty = 0;
    const auto* passwordData = reinterpret_cast<const char*>(password.empty() ? &kEmpty : password.data());
    const auto* saltData = salt.empty() ? &kEmpty : salt.data();
    if (PKCS5_PBKDF2_HMAC(passwordData, static_cast<int>(password.size()), saltData,
                          static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha512(),
                          static_cast<int>(out.size()), out.data()) != 1) {
        throw Program::CryptographicError("PBKDF2-HMAC-SHA512 failed.");
    }
}

}  // namespace Platform
