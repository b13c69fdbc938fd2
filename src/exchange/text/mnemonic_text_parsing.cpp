/*
 * Splits free text into words at Unicode white space, lower-casing each code point as it is
 * appended, and returns the words only when the count, every lookup and the checksum all pass.
 */
#include "exchange/text/mnemonic_text_parsing.h"

#include <cstdint>
#include <span>

#include "core/mnemonic_validation.h"
#include "core/word_lookup.h"
#include "platform/memory/secure_containers.h"
#include "platform/text/unicode.h"

namespace Program {

std::optional<Platform::SecureWords> TryParseAndValidateMnemonic(std::optional<std::string_view> text) {
    const Platform::SecureU32String codePoints = Platform::DecodeUtf8(text.value_or(std::string_view()));
    Platform::SecureWords words;
    Platform::SecureString word;
    for (const char32_t c : codePoints) {
        if (!Platform::IsWhiteSpace(c)) {
            Platform::AppendUtf8(word, Platform::ToLowerInvariant(c));
        } else if (!word.empty()) {
            // A copy, so the buffer keeps storage of its own for the next word.
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    // The count is tested before any lookup, so a missing or empty text, with zero words, fails
    // here.
    if (!IsStandardMnemonicWordCount(static_cast<std::int32_t>(words.size()))) {
        return std::nullopt;
    }
    for (const Platform::SecureString& candidate : words) {
        if (!FindWordIndex(candidate)) {
            return std::nullopt;
        }
    }
    if (!ValidateMnemonicChecksum(words)) {
        return std::nullopt;
    }
    return words;
}

}  // namespace Program
