/*
 * Reads and writes bit fields, most significant bit first, in a byte buffer, and writes or checks
 * the BIP-39 checksum byte. Callers place the 11-bit word indices with WriteBits. They then set
 * the byte after the entropy with WriteChecksumByte, or test it with ChecksumMatches. Both hash
 * only the leading entropy bytes.
 */
#include "core/mnemonic_bits.h"

#include <array>

#include "platform/memory/secure_containers.h"
#include "platform/crypto/sha256.h"

namespace Program {

namespace {

// Only the first digest byte is needed, because no checksum is longer than 8 bits.
std::uint8_t FirstDigestByte(std::span<const std::uint8_t> entropy) {
    std::array<std::uint8_t, Platform::kSha256Size> digest{};
    Platform::Sha256(entropy, digest);
    const std::uint8_t first = digest[0];
    // The rest of the digest says something about the entropy too.
    Platform::SecureWipe(digest);
    return first;
}

}  // namespace

void WriteBits(std::span<std::uint8_t> bits, std::size_t bitOffset, std::uint32_t value, int bitCount) {
    for (int k = 0; k < bitCount; ++k) {
        const std::size_t position = bitOffset + static_cast<std::size_t>(k);
        // For example, position 13 lands in byte 1 with mask 0x80 >> 5 = 0x04.
        const auto mask = static_cast<std::uint8_t>(0x80u >> (position % 8));
        if ((value >> (bitCount - 1 - k)) & 1u) {
            bits[position / 8] |= mask;
        } else {
            // Clearing as well as setting lets a caller overwrite a field in place, for example
            // when trying each last word in turn.
            bits[position / 8] &= static_cast<std::uint8_t>(~mask);
        }
    }
}

std::uint32_t ReadBits(std::span<const std::uint8_t> bits, std::size_t bitOffset, int bitCount) {
    std::uint32_t value = 0;
    for (int k = 0; k < bitCount; ++k) {
        const std::size_t position = bitOffset + static_cast<std::size_t>(k);
        // Each step shifts in the next bit; reading 3 bits from offset 0 of 0xA0 gives 0b101 = 5.
        value = (value << 1) | ((bits[position / 8] >> (7 - position % 8)) & 1u);
    }
    return value;
}

void WriteChecksumByte(std::span<std::uint8_t> bits, int entropyBits) {
    const std::size_t entropyBytes = static_cast<std::size_t>(entropyBits) / 8;
    // This overwrites the whole byte, so any bits written there before are replaced by the digest
    // byte.
    bits[entropyBytes] = FirstDigestByte(bits.first(entropyBytes));
}

bool ChecksumMatches(std::span<const std::uint8_t> bits, int entropyBits, int checksumBits) {
    const std::size_t entropyBytes = static_cast<std::size_t>(entropyBits) / 8;
    const unsigned difference = FirstDigestByte(bits.first(entropyBytes)) ^ bits[entropyBytes];
    // Only the top checksumBits bits of the XOR count. With 4 checksum bits, a difference of 0x0F
    // still passes.
    return (difference >> (8 - checksumBits)) == 0;
}

}  // namespace Program
