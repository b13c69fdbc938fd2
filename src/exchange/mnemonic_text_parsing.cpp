/*
 * Turns free text into mnemonic words. It decodes the UTF-8, lower-cases each code point and
 * splits on runs of whitespace. The list is then rejected unless its word count is standard, every
 * word is in the word list and the checksum holds. The decoded code points are wiped however the
 * function returns.
 */
#include "exchange/mnemonic_text_parsing.h"

#include <cstdint>
#include <span>

#include "core/mnemonic_validation.h"
#include "core/word_lookup.h"
#include "platform/crypto/secure_bytes.h"
#include "platform/text/unicode.h"

namespace Program {

namespace {

// The decoded text may be a decrypted mnemonic: its code points are wiped once split.
struct WipedCodePoints {
    std::u32string text;
    ~WipedCodePoints() {
        Platform::SecureWipe({reinterpret_cast<std::uint8_t*>(text.data()), text.size() * sizeof(char32_t)});
    }
};

}  // namespace

std::optional<std::vector<std::string>> TryParseAndValidateMnemonic(std::optional<std::string_view> text) {
    // An absent text decodes as empty, which yields no words and fails the word-count check.
    const WipedCodePoints codePoints{Platform::DecodeUtf8(text.value_or(std::string_view()))};
    std::vector<std::string> words;
    std::string word;
    for (const char32_t c : codePoints.text) {
        if (!Platform::IsWhiteSpace(c)) {
            Platform::AppendUtf8(word, Platform::ToLowerInvariant(c));
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            // Clearing after the move makes the moved-from string empty for the next word.
            word.clear();
        }
    }
    if (!word.empty()) {
        words.push_back(std::move(word));
    }
    if (!IsStandardMnemonicWordCount(static_cast<std::int32_t>(words.size()))) {
        return std::nullopt;
    }
    for (const std::string& candidate : words) {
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
