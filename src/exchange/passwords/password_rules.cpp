#include "exchange/passwords/password_rules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/memory/secure_containers.h"
#include "platform/text/unicode.h"

namespace Program {

namespace {

constexpr std::array<std::u32string_view, 15> kWeakWords = {
    U"password", U"passw0rd", U"qwerty", U"letmein", U"welcome", U"admin", U"bitcoin", U"wallet",
    U"crypto", U"mnemonic", U"secret", U"123456", U"12345678", U"123456789", U"abc123"};

// The alternatives of the run pattern "(?:012345|123456|...|zxcvbn)", matched on the lower-cased text.
constexpr std::array<std::u32string_view, 9> kRuns = {U"012345", U"123456", U"234567", U"345678", U"456789",
                                                      U"abcdef", U"qwerty", U"asdfgh", U"zxcvbn"};

// The copies of a password that judging it needs.
class JudgedText {
public:
    explicit JudgedText(std::string_view text) : codePoints_(Platform::DecodeUtf8(text)) {
        lower_.reserve(codePoints_.size());
        units_.reserve(codePoints_.size() * 2);
        for (const char32_t c : codePoints_) {
            lower_.push_back(Platform::ToLowerInvariant(c));
            if (c > 0xFFFF) {
                units_.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
                units_.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            } else {
                units_.push_back(static_cast<char16_t>(c));
            }
        }
    }
    JudgedText(const JudgedText&) = delete;
    JudgedText& operator=(const JudgedText&) = delete;

    // Characters as typed, as lower-cased (invariant, one to one) and as UTF-16 code units.
    const Platform::SecureU32String& CodePoints() const { return codePoints_; }
    const Platform::SecureU32String& Lower() const { return lower_; }
    const Platform::BasicSecureString<char16_t>& Units() const { return units_; }
    std::size_t Length() const { return units_.size(); }

    std::size_t DistinctCount() const {
        Platform::BasicSecureString<char16_t> sorted = units_;
        std::sort(sorted.begin(), sorted.end());
        return static_cast<std::size_t>(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
    }

private:
    Platform::SecureU32String codePoints_;
    Platform::SecureU32String lower_;
    Platform::BasicSecureString<char16_t> units_;
};

bool ContainsAny(std::u32string_view text, std::span<const std::u32string_view> needles) {
    return std::any_of(needles.begin(), needles.end(),
                       [&](std::u32string_view needle) { return text.find(needle) != std::u32string_view::npos; });
}

// The repeat pattern "(.)\1{3,}": a character and three more copies of it, compared as typed.
bool HasFourEqualInARow(std::u32string_view text) {
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        run = (i > 0 && text[i] == text[i - 1]) ? run + 1 : 1;
        if (run >= 4) {
            return true;
        }
    }
    return false;
}

bool IsOneBlockRepeated(std::u16string_view units) {
    const std::size_t length = units.size();
    for (std::size_t k = 1; k <= std::min<std::size_t>(8, length / 2); ++k) {
        if (length % k != 0) {
            continue;
        }
        bool repeated = true;
        for (std::size_t i = k; i < length && repeated; ++i) {
            repeated = units[i] == units[i % k];
        }
        if (repeated) {
            return true;
        }
    }
    return false;
}

bool IsWeak(const JudgedText& text) {
    if (text.Length() == 0) {
        return true;
    }
    if (ContainsAny(text.Lower(), kWeakWords) || HasFourEqualInARow(text.CodePoints()) ||
        ContainsAny(text.Lower(), kRuns)) {
        return true;
    }
    if (text.Length() >= 12 && text.DistinctCount() <= std::max<std::size_t>(2, text.Length() / 4)) {
        return true;
    }
    return IsOneBlockRepeated(text.Units());
}

int Strength(const JudgedText& text) {
    if (IsWeak(text)) {
        return 0;
    }
    const std::size_t length = text.Length();
    int score = (length >= 12 ? 1 : 0) + (length >= 16 ? 1 : 0) + (length >= 24 ? 1 : 0);

    bool lower = false, upper = false, digit = false, other = false;
    for (const char32_t c : text.CodePoints()) {
        lower = lower || Platform::IsLowerLetter(c);
        upper = upper || Platform::IsUpperLetter(c);
        digit = digit || Platform::IsDecimalDigit(c);
        other = other || (!Platform::IsLetter(c) && !Platform::IsDecimalDigit(c));
    }
    if (int{lower} + int{upper} + int{digit} + int{other} >= 2) {
        ++score;
    }
    if (length >= 20 && text.DistinctCount() >= 10) {
        ++score;
    }
    return std::min(score, 4);
}

}  // namespace

bool PasswordMeetsRequirements(std::string_view text) {
    const JudgedText judged(text);
    return judged.Length() >= 16 && !IsWeak(judged) && Strength(judged) >= 2;
}

int CalculatePasswordStrength(std::string_view text) { return Strength(JudgedText(text)); }

bool HasObviouslyWeakPasswordPattern(std::string_view text) { return IsWeak(JudgedText(text)); }

}  // namespace Program
