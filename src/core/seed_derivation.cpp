/*
 * Joins the shared mnemonicWords into a sentence and derives the BIP-39 seed from it together with
 * bip39Passphrase. DeriveBip39Seed builds the sentence through GetMnemonicSentence and the salt
 * from "mnemonic" plus the passphrase. It then NFKD-normalises both and runs PBKDF2-HMAC-SHA512
 * into a 64-byte SecureBytes.
 */
#include "core/seed_derivation.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/program_state.h"
#include "platform/crypto/pbkdf2.h"
#include "platform/text/unicode.h"
#include "platform/memory/stack_wipe.h"

namespace Program {

namespace {

constexpr std::size_t kSeedSize = 64;
constexpr std::uint32_t kSeedIterations = 2048;

// The text is decoded from UTF-8, so any Unicode white space counts as blank. An empty string is
// blank, because all_of is true over no code points.
bool IsBlank(std::string_view text) {
    const Platform::SecureU32String codePoints = Platform::DecodeUtf8(text);
    return std::all_of(codePoints.begin(), codePoints.end(), Platform::IsWhiteSpace);
}

}  // namespace

Platform::SecureString GetMnemonicSentence() {
    // The first pass works out the exact length so the sentence is allocated only once. For
    // "abandon", "", "ability" that is 7 + 1 + 7 = 15.
    std::size_t length = 0;
    for (const Platform::SecureString& word : mnemonicWords) {
        if (!IsBlank(word)) {
            // A separating space is counted only after the first word that is kept.
            length += (length == 0 ? 0 : 1) + word.size();
        }
    }
    Platform::SecureString sentence;
    sentence.reserve(length);
    for (const Platform::SecureString& word : mnemonicWords) {
        if (!IsBlank(word)) {
            if (!sentence.empty()) {
                sentence += ' ';
            }
            sentence += word;
        }
    }
    return sentence;
}

Platform::SecureBytes DeriveBip39Seed() {
    const Platform::StackWipe stackWipe;
    const Platform::SecureString sentence = GetMnemonicSentence();
    Platform::SecureString salt;
    constexpr std::string_view kSaltPrefix = "mnemonic";
    // The salt is also reserved at its full length before it is built.
    salt.reserve(kSaltPrefix.size() + bip39Passphrase.size());
    salt.append(kSaltPrefix).append(bip39Passphrase);

    // BIP-39 hashes the NFKD form, so a passphrase typed with composed accents gives the same seed
    // as one typed with combining marks.
    const Platform::SecureString password = Platform::NormalizeNfkd(sentence);
    const Platform::SecureString normalizedSalt = Platform::NormalizeNfkd(salt);

    Platform::SecureBytes seed(kSeedSize);
    Platform::Pbkdf2HmacSha512(Platform::AsBytes(password), Platform::AsBytes(normalizedSalt), kSeedIterations, std::span(seed));
    return seed;
}

}  // namespace Program
