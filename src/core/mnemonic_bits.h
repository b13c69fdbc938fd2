#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The BIP-39 bit layout shared by encoding and validation. A mnemonic's bits are kept in a buffer
// of entropy bytes followed by one more byte whose top 4, 6 or 8 bits are the checksum; bit i is
// bit (7 - i mod 8) of byte i div 8, so every word's 11 bits can be read straight across it.
namespace Program {

inline constexpr int kBitsPerWord = 11;

// Entropy and checksum bit counts of a mnemonic of 12, 18 or 24 words (128/4, 192/6, 256/8).
struct MnemonicSize {
    int entropyBits;
    int checksumBits;
};
constexpr MnemonicSize SizeOfMnemonic(int words) { return {words * 32 / 3, words * 32 / 3 / 32}; }

// Size in bytes of the bit buffer for `entropyBits` of entropy (the entropy bytes plus one).
constexpr std::size_t BitBufferSize(int entropyBits) { return static_cast<std::size_t>(entropyBits) / 8 + 1; }

// Writes the low `bitCount` bits of value, most significant first, at `bitOffset`; the bits must
// lie inside the buffer.
void WriteBits(std::span<std::uint8_t> bits, std::size_t bitOffset, std::uint32_t value, int bitCount);
// Reads `bitCount` bits (at most 32) from `bitOffset`, most significant first.
std::uint32_t ReadBits(std::span<const std::uint8_t> bits, std::size_t bitOffset, int bitCount);

// Sets the byte after the entropy to the first byte of the entropy's SHA-256, whose top bits
// are the checksum.
void WriteChecksumByte(std::span<std::uint8_t> bits, int entropyBits);
// Whether the `checksumBits` bits after the entropy equal the top bits of its SHA-256.
bool ChecksumMatches(std::span<const std::uint8_t> bits, int entropyBits, int checksumBits);

}  // namespace Program
