#include "core/mnemonic_validation.h"

#include "core/mnemonic_bits.h"
#include "core/program_state.h"
#include "core/word_lookup.h"
#include "platform/memory/secure_containers.h"
#include "platform/memory/stack_wipe.h"

namespace Program {

namespace {

// Writes the words' 11-bit indices one after the other; false at the first word not in the list.
bool WriteWordIndices(std::span<const Platform::SecureString> words, std::span<std::uint8_t> bits) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::optional<std::int32_t> index = FindWordIndex(words[i]);
        if (!index) {
            return false;
        }
        WriteBits(bits, i * kBitsPerWord, static_cast<std::uint32_t>(*index), kBitsPerWord);
    }
    return true;
}

}  // namespace

bool IsStandardMnemonicWordCount(std::int32_t count) { return count == 12 || count == 18 || count == 24; }

bool ValidateMnemonicChecksum(std::span<const Platform::SecureString> words) {
    const Platform::StackWipe stackWipe;
    if (words.size() > 24 || !IsStandardMnemonicWordCount(static_cast<std::int32_t>(words.size()))) {
        return false;
    }
    const MnemonicSize size = SizeOfMnemonic(static_cast<int>(words.size()));
    Platform::SecureBytes bits(BitBufferSize(size.entropyBits));
    return WriteWordIndices(words, std::span(bits)) && ChecksumMatches(bits, size.entropyBits, size.checksumBits);
}

Platform::SecureWords GetChecksumValidFinalWords(std::optional<std::span<const Platform::SecureString>> firstWords,
                                                    std::int32_t totalWords) {
    const Platform::StackWipe stackWipe;
    Platform::SecureWords result;
    // Without a standard length or with a first word outside the list, no last word can pass.
    if (!firstWords || !IsStandardMnemonicWordCount(totalWords) ||
        firstWords->size() != static_cast<std::size_t>(totalWords - 1)) {
        return result;
    }
    // The same test as ValidateMnemonicChecksum on first words plus each list word in turn; the
    // first words are looked up once instead of 2048 times.
    const MnemonicSize size = SizeOfMnemonic(totalWords);
    Platform::SecureBytes bits(BitBufferSize(size.entropyBits));
    if (!WriteWordIndices(*firstWords, std::span(bits))) {
        return result;
    }
    const std::size_t lastOffset = firstWords->size() * kBitsPerWord;
    for (std::size_t index = 0; index < bip39Words.size(); ++index) {
        WriteBits(std::span(bits), lastOffset, static_cast<std::uint32_t>(index), kBitsPerWord);
        if (ChecksumMatches(bits, size.entropyBits, size.checksumBits)) {
            result.emplace_back(bip39Words[index]);
        }
    }
    return result;
}

}  // namespace Program
