#include "core/master_key.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/base58.h"
#include "platform/errors.h"
#include "platform/crypto/hmac_sha512.h"
#include "platform/memory/secure_containers.h"
#include "platform/memory/stack_wipe.h"

namespace Program {

namespace {

constexpr std::size_t kKeySize = 32;

// Order n of the secp256k1 group (SEC 2, section 2.4.1), big-endian.
constexpr std::array<std::uint8_t, kKeySize> kGroupOrder = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE,
    0xBA, 0xAE, 0xDC, 0xE6, 0xAF, 0x48, 0xA0, 0x3B, 0xBF, 0xD2, 0x5E, 0x8C, 0xD0, 0x36, 0x41, 0x41};

// BIP-32 serialisation: version 0488ADE4 (main network, private), depth, parent fingerprint and
// child number zero for the master key, then chain code, a zero byte and the private key.
constexpr std::array<std::uint8_t, 4> kMainnetPrivateVersion = {0x04, 0x88, 0xAD, 0xE4};
constexpr std::size_t kChainCodeOffset = 13;
constexpr std::size_t kPrivateKeyOffset = 46;
constexpr std::size_t kSerializedSize = 78;

}  // namespace

Platform::SecureString DeriveBip32MasterExtendedPrivateKey(std::span<const std::uint8_t> seed) {
    const Platform::StackWipe stackWipe;
    constexpr std::string_view kHmacKey = "Bitcoin seed";
    // I, I_L and I_R are wiped by their owners on every way out, the error below included.
    Platform::SecureBytes hmac(Platform::kHmacSha512Size);
    Platform::HmacSha512(Platform::AsBytes(kHmacKey),
                         seed, std::span(hmac).first<Platform::kHmacSha512Size>());
    const Platform::SecureBytes privateKey = Platform::BytesOf(std::span(hmac).first(kKeySize));
    const Platform::SecureBytes chainCode = Platform::BytesOf(std::span(hmac).subspan(kKeySize));
    if (!IsValidSecp256k1PrivateKey(std::span(privateKey))) {
        throw CryptographicError("BIP-32 master key derivation produced an invalid secp256k1 private key.");
    }

    Platform::SecureBytes serialized(kSerializedSize);
    std::copy(kMainnetPrivateVersion.begin(), kMainnetPrivateVersion.end(), serialized.data());
    std::copy(std::span(chainCode).begin(), std::span(chainCode).end(), serialized.data() + kChainCodeOffset);
    std::copy(std::span(privateKey).begin(), std::span(privateKey).end(), serialized.data() + kPrivateKeyOffset);
    return Base58CheckEncode(serialized);
}

bool IsValidSecp256k1PrivateKey(std::optional<std::span<const std::uint8_t>> key) {
    if (!key || key->size() != kKeySize) {
        return false;
    }
    if (std::all_of(key->begin(), key->end(), [](std::uint8_t b) { return b == 0; })) {
        return false;
    }
    // Big-endian comparison: the first differing byte decides; equal to n is out of range.
    for (std::size_t i = 0; i < kKeySize; ++i) {
        if ((*key)[i] != kGroupOrder[i]) {
            return (*key)[i] < kGroupOrder[i];
        }
    }
    return false;
}

}  // namespace Program
