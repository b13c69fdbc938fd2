#include "platform/crypto/pbkdf2.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <algorithm>
#include <array>
#include <climits>
#include <memory>

#include "platform/memory/secure_containers.h"
#include "platform/errors.h"

// The rounds are run here over an HMAC context rather than by the library's PBKDF2: that one keeps
// a copy of the salt and frees it unwiped, and a BIP-39 salt holds the passphrase. The HMAC context
// takes the salt straight into its digest state and wipes that state and its copy of the key when
// freed.
namespace Platform {

namespace {

constexpr std::size_t kBlockSize = 64;

struct MacFree {
    void operator()(EVP_MAC* mac) const noexcept { EVP_MAC_free(mac); }
};
struct MacContextFree {
    void operator()(EVP_MAC_CTX* context) const noexcept { EVP_MAC_CTX_free(context); }
};
using MacContext = std::unique_ptr<EVP_MAC_CTX, MacContextFree>;

EVP_MAC* HmacAlgorithm() {
    static const std::unique_ptr<EVP_MAC, MacFree> algorithm(EVP_MAC_fetch(nullptr, "HMAC", nullptr));
    return algorithm.get();
}

[[noreturn]] void Fail() { throw Program::CryptographicError("PBKDF2-HMAC-SHA512 failed."); }

// HMAC-SHA512 keyed with the password; every later round restarts it with the same key.
MacContext KeyedHmac(std::span<const std::uint8_t> password) {
    EVP_MAC* algorithm = HmacAlgorithm();
    MacContext context(algorithm == nullptr ? nullptr : EVP_MAC_CTX_new(algorithm));
    char digest[] = "SHA512";
    const std::array<OSSL_PARAM, 2> parameters{
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0), OSSL_PARAM_construct_end()};
    // An empty password still needs a valid pointer for the library.
    static constexpr std::uint8_t kEmpty = 0;
    if (!context || EVP_MAC_init(context.get(), password.empty() ? &kEmpty : password.data(), password.size(),
                                 parameters.data()) != 1) {
        Fail();
    }
    return context;
}

void Update(EVP_MAC_CTX* context, std::span<const std::uint8_t> data) {
    if (!data.empty() && EVP_MAC_update(context, data.data(), data.size()) != 1) {
        Fail();
    }
}

void Restart(EVP_MAC_CTX* context) {
    if (EVP_MAC_init(context, nullptr, 0, nullptr) != 1) {
        Fail();
    }
}

void Finish(EVP_MAC_CTX* context, std::span<std::uint8_t> mac) {
    std::size_t written = 0;
    if (EVP_MAC_final(context, mac.data(), &written, mac.size()) != 1 || written != mac.size()) {
        Fail();
    }
}

}  // namespace

void Pbkdf2HmacSha512(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                      std::uint32_t iterations, std::span<std::uint8_t> out) {
    constexpr std::size_t kIntMax = static_cast<std::size_t>(INT_MAX);
    if (iterations == 0 || iterations > kIntMax || out.empty() || out.size() > kIntMax) {
        throw Program::ArgumentError("PBKDF2 needs at least one iteration and 1 to INT_MAX output bytes.");
    }
    if (password.size() > kIntMax || salt.size() > kIntMax) {
        throw Program::ArgumentError("PBKDF2 password and salt must be shorter than INT_MAX bytes.");
    }
    const MacContext context = KeyedHmac(password);
    // The last round's output and the running sum of the rounds: key material, so wiped on every path.
    SecureBytes rounds(2 * kBlockSize);
    const std::span<std::uint8_t> round(rounds.data(), kBlockSize);
    const std::span<std::uint8_t> sum(rounds.data() + kBlockSize, kBlockSize);
    std::uint32_t blockNumber = 0;
    for (std::size_t offset = 0; offset < out.size(); offset += kBlockSize) {
        ++blockNumber;
        const std::array<std::uint8_t, 4> blockIndex{
            static_cast<std::uint8_t>(blockNumber >> 24), static_cast<std::uint8_t>(blockNumber >> 16),
            static_cast<std::uint8_t>(blockNumber >> 8), static_cast<std::uint8_t>(blockNumber)};
        if (offset != 0) {
            Restart(context.get());
        }
        Update(context.get(), salt);
        Update(context.get(), blockIndex);
        Finish(context.get(), round);
        std::copy(round.begin(), round.end(), sum.begin());
        for (std::uint32_t i = 1; i < iterations; ++i) {
            Restart(context.get());
            Update(context.get(), round);
            Finish(context.get(), round);
            std::transform(sum.begin(), sum.end(), round.begin(), sum.begin(),
                           [](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(a ^ b); });
        }
        const std::size_t take = std::min(kBlockSize, out.size() - offset);
        std::copy_n(sum.begin(), take, out.begin() + static_cast<std::ptrdiff_t>(offset));
    }
}

}  // namespace Platform
