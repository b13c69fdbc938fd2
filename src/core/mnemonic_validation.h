#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/memory/secure_containers.h"

namespace Program {

// True exactly for the standard mnemonic lengths 12, 18 and 24.
bool IsStandardMnemonicWordCount(std::int32_t count);

// True when there are 12, 18 or 24 words, each a word of `bip39Words` (exact, case-sensitive; an
// empty entry is no word) and the checksum bits match the entropy's SHA-256.
bool ValidateMnemonicChecksum(std::span<const Platform::SecureString> words);

// Every list word, in list order, that completes `firstWords` to a valid `totalWords` mnemonic:
// 128, 32 or 8 words for 12, 18 or 24. Empty when `firstWords` is absent, does not hold exactly
// `totalWords` - 1 entries, holds a word outside the list, or `totalWords` is not standard.
Platform::SecureWords GetChecksumValidFinalWords(std::optional<std::span<const Platform::SecureString>> firstWords,
                                                    std::int32_t totalWords);

}  // namespace Program
