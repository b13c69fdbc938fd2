#include "platform/crypto/sha256.h"

#include <openssl/evp.h>

#include <memory>

#include "platform/errors.h"

namespace Platform {

namespace {

struct MdFree {
    void operator()(EVP_MD* md) const noexcept { EVP_MD_free(md); }
};

// Fetched once: looking the algorithm up on every call costs more than hashing 32 bytes, and the
// checksum-valid word list hashes 2048 times per keystroke.
const EVP_MD* Sha256Algorithm() {
    static const std::unique_ptr<EVP_MD, MdFree> algorithm(EVP_MD_fetch(nullptr, "SHA256", nullptr));
    return algorithm.get();
}

}  // namespace

void Sha256(std::span<const std::uint8_t> data, std::span<std::uint8_t, kSha256Size> digest) {
    const EVP_MD* algorithm = Sha256Algorithm();
    if (algorithm == nullptr ||
        EVP_Digest(data.data(), data.size(), digest.data(), nullptr, algorithm, nullptr) != 1) {
        throw Program::CryptographicError("SHA-256 failed.");
    }
}

}  // namespace Platform
