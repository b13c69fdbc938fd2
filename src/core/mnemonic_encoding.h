#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/memory/secure_containers.h"

namespace Program {

// The BIP-39 words of 128, 192 or 256 entropy bits (most significant first; any element other
// than 0 counts as 1) with their SHA-256 checksum: 12, 18 or 24 words from `bip39Words`.
// Raises ArgumentError "Entropy must contain 128, 192, or 256 bits." for any other count.
Platform::SecureWords BuildMnemonicFromEntropyBits(std::span<const std::int32_t> entropyBits);

// The last word of a `totalWords` (12, 18 or 24) word mnemonic whose first words are the first
// `totalWords` - 1 entries of `firstWords` (every entry must be a list word). The last word's
// 7, 5 or 3 tail bits are `manualTailBits` (0 or 1, most significant first) or, when absent,
// drawn from the secure random generator once every check has passed. Raises, in this order:
// ArgumentError "Total words must be 12, 18, or 24."; InvalidOperationError
// "Word not in BIP39 list: <entry>" for the first entry not in the list; ArgumentError when
// fewer than `totalWords` - 1 words are given; ArgumentError "Manual entropy tail must contain
// exactly <t> bits (0 or 1)." for a tail of the wrong length or with an element other than 0, 1.
Platform::SecureString CalculateLastWord(std::span<const Platform::SecureString> firstWords, std::int32_t totalWords,
                              std::optional<std::span<const std::int32_t>> manualTailBits);

}  // namespace Program
