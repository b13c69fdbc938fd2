#include "core/seed_derivation.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/program_state.h"
#include "platform/crypto/pbkdf2.h"
#include "platform/text/unicode.h"

namespace Program {

namespace {

constexpr std::size_t kSeedSize = 64;
constexpr std::uint32_t kSeedIterations = 2048;

bool IsBlank(std::string_view text) {
    const std::u32string codePoints = Platform::DecodeUtf8(text);
    return std::all_of(codePoints.begin(), codePoints.end(), Platform::IsWhiteSpace);
}

std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The sentence and the passphrase pass through plain strings on the way to PBKDF2; each is wiped
// when the derivation leaves, also by an error.
class WipeOnExit {
public:
    explicit WipeOnExit(std::string& text) : text_(text) {}
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;
    ~WipeOnExit() { Platform::SecureWipe(text_); }

private:
    std::string& text_;
};

}  // namespace

std::string GetMnemonicSentence() {
    // Sized first so the sentence is never reallocated, which would leave a copy behind.
    std::size_t length = 0;
    for (const std::string& word : mnemonicWords) {
        if (!IsBlank(word)) {
            length += (length == 0 ? 0 : 1) + word.size();
        }
    }
    std::string sentence;
    sentence.reserve(length);
    for (const std::string& word : mnemonicWords) {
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
    std::string sentence = GetMnemonicSentence();
    WipeOnExit wipeSentence(sentence);
    std::string salt;
    WipeOnExit wipeSalt(salt);
    constexpr std::string_view kSaltPrefix = "mnemonic";
    salt.reserve(kSaltPrefix.size() + bip39Passphrase.size());
    salt.append(kSaltPrefix).append(bip39Passphrase);

    // BIP-39 hashes the NFKD form, so a passphrase typed with composed accents gives the same seed
    // as one typed with combining marks.
    std::string password = Platform::NormalizeNfkd(sentence);
    WipeOnExit wipePassword(password);
    std::string normalizedSalt = Platform::NormalizeNfkd(salt);
    WipeOnExit wipeNormalizedSalt(normalizedSalt);

    Platform::SecureBytes seed(kSeedSize);
    Platform::Pbkdf2HmacSha512(AsBytes(password), AsBytes(normalizedSalt), kSeedIterations, seed.span());
    return seed;
}

}  // namespace Program
