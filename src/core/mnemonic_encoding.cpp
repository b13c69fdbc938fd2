/*
 * Builds a full BIP-39 mnemonic from entropy bits, and finds a last word whose checksum matches
 * for a partial mnemonic. Both fill a SecureBytes bit buffer with WriteBits, stamp the checksum
 * with WriteChecksumByte, and turn 11-bit fields read with ReadBits into entries of bip39Words.
 * That list must already be loaded. A StackWipe is held for the length of each call.
 */
#include "core/mnemonic_encoding.h"

#include <algorithm>

#include "platform/errors.h"
#include "core/mnemonic_bits.h"
#include "core/mnemonic_validation.h"
#include "core/program_state.h"
#include "core/word_lookup.h"
#include "platform/crypto/random.h"
#include "platform/memory/secure_containers.h"
#include "platform/memory/stack_wipe.h"

namespace Program {

Platform::SecureWords BuildMnemonicFromEntropyBits(std::span<const std::int32_t> entropyBits) {
    const Platform::StackWipe stackWipe;
    const std::size_t count = entropyBits.size();
    if (count != 128 && count != 192 && count != 256) {
        throw ArgumentError("Entropy must contain 128, 192, or 256 bits.");
    }
    // 128 * 3 / 32 = 12 words, 192 gives 18 and 256 gives 24.
    const int words = static_cast<int>(count) * 3 / 32;
    const MnemonicSize size = SizeOfMnemonic(words);
    Platform::SecureBytes bits(BitBufferSize(size.entropyBits));
    for (std::size_t i = 0; i < count; ++i) {
        // Each element becomes one bit in the buffer, in order.
        WriteBits(std::span(bits), i, entropyBits[i] != 0 ? 1 : 0, 1);
    }
    // This runs after all entropy bits are written, because the checksum hashes the complete
    // entropy.
    WriteChecksumByte(std::span(bits), size.entropyBits);

    Platform::SecureWords result;
    result.reserve(static_cast<std::size_t>(words));
    for (int w = 0; w < words; ++w) {
        // An 11-bit field is at most 2047, so it always indexes one of the 2048 words.
        result.emplace_back(bip39Words[ReadBits(bits, static_cast<std::size_t>(w) * kBitsPerWord, kBitsPerWord)]);
    }
    return result;
}

Platform::SecureString CalculateLastWord(std::span<const Platform::SecureString> firstWords, std::int32_t totalWords,
                              std::optional<std::span<const std::int32_t>> manualTailBits) {
    const Platform::StackWipe stackWipe;
    if (!IsStandardMnemonicWordCount(totalWords)) {
        throw ArgumentError("Total words must be 12, 18, or 24.");
    }
    const MnemonicSize size = SizeOfMnemonic(totalWords);
    const auto given = static_cast<std::size_t>(totalWords - 1);
    Platform::SecureBytes bits(BitBufferSize(size.entropyBits));
    // Every entry is looked up, but only the first totalWords - 1 carry bits.
    for (std::size_t i = 0; i < firstWords.size(); ++i) {
        // Every entry is looked up before the length check. An unknown word anywhere, even past
        // totalWords - 1, therefore raises ahead of the too-few-words error.
        const std::optional<std::int32_t> index = FindWordIndex(firstWords[i]);
        if (!index) {
            throw InvalidOperationError("Word not in BIP39 list: " + std::string(firstWords[i]));
        }
        if (i < given) {
            WriteBits(std::span(bits), i * kBitsPerWord, static_cast<std::uint32_t>(*index), kBitsPerWord);
        }
    }
    if (firstWords.size() < given) {
        throw ArgumentError("First words must contain at least " + std::to_string(given) + " words.");
    }

    // The given words may cover fewer bits than the entropy. For 12 words, 11 * 11 = 121 of 128,
    // leaving 7 tail bits; 18 words leave 5 and 24 words leave 3.
    const int givenBits = std::min(size.entropyBits, static_cast<int>(given) * kBitsPerWord);
    const int tailBits = size.entropyBits - givenBits;
    if (manualTailBits) {
        const auto& tail = *manualTailBits;
        const bool valid = tail.size() == static_cast<std::size_t>(tailBits) &&
                           std::all_of(tail.begin(), tail.end(), [](std::int32_t b) { return b == 0 || b == 1; });
        if (!valid) {
            throw ArgumentError("Manual entropy tail must contain exactly " + std::to_string(tailBits) +
                                " bits (0 or 1).");
        }
        for (std::size_t i = 0; i < tail.size(); ++i) {
            // The tail bits follow straight after the given words' bits, one bit per element.
            WriteBits(std::span(bits), static_cast<std::size_t>(givenBits) + i, static_cast<std::uint32_t>(tail[i]), 1);
        }
    } else {
        // Drawn only now that every check has passed.
        const std::int32_t random = Platform::RandomInt32(0, std::int32_t{1} << tailBits);
        WriteBits(std::span(bits), static_cast<std::size_t>(givenBits), static_cast<std::uint32_t>(random), tailBits);
    }
    // The checksum is written only after the tail bits, so it covers the final entropy.
    WriteChecksumByte(std::span(bits), size.entropyBits);
    // The last word is the tail bits followed by the top checksum bits. For 12 words that is 7 + 4
    // = 11 bits, read from bit 121.
    return Platform::SecureString(bip39Words[ReadBits(bits, static_cast<std::size_t>(givenBits), kBitsPerWord)]);
}

}  // namespace Program
