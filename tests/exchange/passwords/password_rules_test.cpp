/*
 * Checks the password rules in two ways: the free functions HasObviouslyWeakPasswordPattern,
 * CalculatePasswordStrength and PasswordMeetsRequirements against a table of expected verdicts,
 * and RatedPassword, which updates its rating as code points are appended and removed, against a
 * whole-text reference after every key. WholeTextRules builds that reference by keeping the text
 * as code points, as lower-cased code points for word search and as UTF-16 code units for lengths,
 * variety and blocks, then applying every rule to the whole text. ExpectSameVerdict compares
 * length, pattern, score and requirements. The random test and the table replay feed RatedPassword
 * one code point at a time and call it after each step.
 */
#include "exchange/passwords/password_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/passwords/rated_password.h"
#include "platform/text/unicode.h"

namespace {

// Each case's expected pattern verdict, score from 0 to 4, and whether all the requirements are
// met.
struct RuleCase {
    const char* what;
    std::string text;
    bool weak;
    int score;
    bool meets;
};

// A strong start that fires no rule of its own, to carry each pattern below.
const std::string kBase = "Kv7#mQ2x!Rb";

// Texts built on kBase keep its strength, so a zero score can only come from the pattern added to
// it.
const std::vector<RuleCase> kCases = {
    // Weak patterns: the score is 0 whatever else the text has.
    {"empty", "", true, 0, false},
    {"weak word in another case inside a long text", kBase + "PassWord" + "Zt5&", true, 0, false},
    {"weak word with a digit", kBase + "PASSW0RD", true, 0, false},
    {"weak word qwerty", kBase + "qwERty", true, 0, false},
    {"weak word letmein", kBase + "LetMeIn", true, 0, false},
    {"weak word welcome", kBase + "Welcome", true, 0, false},
    {"weak word admin, lower-cased from a dotted capital I", kBase + "ADM\xC4\xB0N", true, 0, false},
    {"weak word bitcoin", kBase + "BitCoin", true, 0, false},
    {"weak word wallet", kBase + "WALLET", true, 0, false},
    {"weak word crypto", kBase + "Crypto", true, 0, false},
    {"weak word mnemonic", kBase + "mnemonic", true, 0, false},
    {"weak word secret", kBase + "SeCrEt", true, 0, false},
    {"weak word 123456", kBase + "9123456", true, 0, false},
    {"weak word abc123", kBase + "ABC123", true, 0, false},
    {"four equal characters", kBase + "aaaa", true, 0, false},
    {"four equal non-ASCII characters", kBase + "\xC3\x9F\xC3\x9F\xC3\x9F\xC3\x9F", true, 0, false},
    {"four equal astral characters", kBase + "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", true, 0, false},
    {"digit run", kBase + "345678", true, 0, false},
    {"letter run in upper case", kBase + "ABCDEF", true, 0, false},
    {"keyboard run asdfgh", kBase + "aSdFgH", true, 0, false},
    {"keyboard run zxcvbn", kBase + "ZXCVBN", true, 0, false},
    {"12 characters, 3 different (at most 12 / 4)", "aabbcabcacbb", true, 0, false},
    {"16 characters, 4 different (at most 16 / 4)", "abcdabdcbadcacbd", true, 0, false},
    {"8-character block twice", "Kv7#mQ2xKv7#mQ2x", true, 0, false},
    {"block of an astral character and a letter, three times", "\xF0\x9F\x98\x80x\xF0\x9F\x98\x80x\xF0\x9F\x98\x80x", true, 0, false},

    // Near misses: no rule fires.
    {"three equal characters", kBase + "aaa9", false, 2, false},
    {"same letter four times in alternating case", kBase + "aAaA9", false, 3, true},
    {"single character", "a", false, 0, false},
    {"five-digit run", kBase + "12345", false, 3, true},
    {"16 characters, 5 different", "abcdeabdcebadcec", false, 2, true},
    {"11 characters, 2 different", "abbabaabbab", false, 0, false},
    {"9-character block twice is not looked for", "Kv7#mQ2x!Kv7#mQ2x!", false, 3, true},

    // Score steps.
    {"short, one class", "qmzrt", false, 0, false},
    {"short, two classes", "qmzR7", false, 1, false},
    {"15 lower-case letters", "qmzrtpvkwlnxjhg", false, 1, false},
    {"16 lower-case letters", "qmzrtpvkwlnxjhgb", false, 2, true},
    {"20 characters, two classes, 9 different", "qmzrtpvk7qmzrtpvk7qm", false, 3, true},
    {"20 characters, two classes, 10 different", "qmzrtpvk7wqmzrtpvk7w", false, 4, true},
    {"24 characters reach 5, shown as 4", "qmzrtpvk7wqmzrtpvk7wqmzr", false, 4, true},
    {"24 lower-case letters", "qmzrtpvkwlnxjhgbqmzrtpvk", false, 4, true},

    // Non-ASCII text: lengths in UTF-16 code units, classes by Unicode category.
    {"16 non-ASCII lower-case letters", "\xC3\x9F\xC3\xA7\xC3\xB1\xC3\xB8\xC3\xA5\xC3\xA6\xC5\x93\xC3\xB0"
                                        "\xC3\xBE\xC3\xA9\xC3\xA8\xC3\xAA\xC3\xAB\xC3\xAD\xC3\xAC\xC3\xAE",
     false, 2, true},
    {"15 letters and one BMP letter: 16", "qmzrtpvkwlnxjhg\xC3\xA9", false, 2, true},
    {"14 letters and one astral letter count 16", "qmzrtpvkwlnxjh\xF0\x9D\x90\x80", false, 3, true},
    {"14 letters and one BMP letter count 15", "qmzrtpvkwlnxjh\xC3\x89", false, 2, false},
    {"a title-case letter is in no class", "qmzrtpvkwlnxjhg\xC7\x85", false, 2, true},
    {"an ideograph is a letter but in no class", "qmzrtpvkwlnxjhg\xE4\xB8\xAD", false, 2, true},
    {"an Arabic-Indic digit is a decimal digit", "qmzrtpvkwlnxjhg\xD9\xA3", false, 3, true},
    {"a symbol is the fourth class", "qmzrtpvkwlnxjhg\xE2\x82\xAC", false, 3, true},
};

// The same table drives all three free functions, so a case's weak flag, score and requirement
// verdict must agree with one another.
TEST(PasswordRules, EveryRuleAndScoreStep) {
    for (const RuleCase& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Program::HasObviouslyWeakPasswordPattern(c.text), c.weak);
        EXPECT_EQ(Program::CalculatePasswordStrength(c.text), c.score);
        EXPECT_EQ(Program::PasswordMeetsRequirements(c.text), c.meets);
    }
}

// The rules read over the whole text at once, as they are written: the reference that the rating
// kept up to date while typing must agree with after every key.
class WholeTextRules {
public:
    // Astral code points are split into a surrogate pair; for example U+1F600 gives 0x1F600 -
    // 0x10000 = 0xF600, a high unit of 0xD800 + 0x3D = 0xD83D and a low unit of 0xDC00 + 0x200 =
    // 0xDE00.
    explicit WholeTextRules(std::u32string_view codePoints) : codePoints_(codePoints) {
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

    // The rules are tried in order, and any one firing makes the text weak: empty text, a weak
    // word or run, four equal code points in a row, too little variety, or a repeated block.
    bool Weak() const {
        static constexpr std::array<std::u32string_view, 15> kWeakWords = {
            U"password", U"passw0rd", U"qwerty", U"letmein", U"welcome", U"admin", U"bitcoin", U"wallet",
            U"crypto", U"mnemonic", U"secret", U"123456", U"12345678", U"123456789", U"abc123"};
        static constexpr std::array<std::u32string_view, 9> kRuns = {
            U"012345", U"123456", U"234567", U"345678", U"456789", U"abcdef", U"qwerty", U"asdfgh", U"zxcvbn"};
        const std::size_t length = units_.size();
        // Words and runs are searched in the lower-cased code points, so "PassWord" and "QWERTY"
        // match too.
        if (length == 0 || Contains(kWeakWords) || Contains(kRuns)) {
            return true;
        }
        // Repeats are counted in code points, so four equal astral characters fire even though
        // their code units alternate.
        for (std::size_t i = 3; i < codePoints_.size(); ++i) {
            if (codePoints_[i] == codePoints_[i - 1] && codePoints_[i] == codePoints_[i - 2] &&
                codePoints_[i] == codePoints_[i - 3]) {
                return true;
            }
        }
        // With 12 or more units, the text is weak when its distinct units number at most max(2,
        // length / 4): 16 units with 4 different fire, while 16 with 5 do not and 11 units are
        // never checked.
        if (length >= 12 && Distinct() <= std::max<std::size_t>(2, length / 4)) {
            return true;
        }
        // Block sizes run from 1 to 8 units and up to half the length, and the length must be a
        // whole number of blocks; "Kv7#mQ2xKv7#mQ2x" repeats an 8-unit block, while a 9-unit block
        // twice is never looked for.
        for (std::size_t k = 1; k <= std::min<std::size_t>(8, length / 2); ++k) {
            bool repeated = length % k == 0;
            for (std::size_t i = k; i < length && repeated; ++i) {
                repeated = units_[i] == units_[i % k];
            }
            if (repeated) {
                return true;
            }
        }
        return false;
    }

    // One point for each length step of 12, 16 and 24 units, one for two or more character
    // classes, and one for 20 or more units with 10 or more distinct, capped at 4; the 24-unit
    // text with 10 distinct reaches 3 + 1 + 1 = 5 and returns 4.
    int Strength() const {
        if (Weak()) {
            return 0;
        }
        const std::size_t length = units_.size();
        int score = (length >= 12) + (length >= 16) + (length >= 24);
        bool lower = false, upper = false, digit = false, other = false;
        for (const char32_t c : codePoints_) {
            lower = lower || Platform::IsLowerLetter(c);
            upper = upper || Platform::IsUpperLetter(c);
            digit = digit || Platform::IsDecimalDigit(c);
            // "other" means neither a letter nor a decimal digit, so a title-case letter or an
            // ideograph is a letter but in none of the four classes.
            other = other || (!Platform::IsLetter(c) && !Platform::IsDecimalDigit(c));
        }
        score += (int{lower} + int{upper} + int{digit} + int{other} >= 2);
        score += (length >= 20 && Distinct() >= 10);
        return std::min(score, 4);
    }

    // Requires 16 units, no weak pattern and a score of at least Fair (2); Weak() here always
    // makes Strength() 0, so the middle check mostly shortens the path.
    bool Meets() const { return units_.size() >= 16 && !Weak() && Strength() >= 2; }
    std::size_t Length() const { return units_.size(); }

private:
    bool Contains(std::span<const std::u32string_view> needles) const {
        // A plain substring search over the lower-cased code points; a needle found anywhere
        // counts.
        return std::ranges::any_of(needles, [&](std::u32string_view n) { return lower_.find(n) != std::u32string::npos; });
    }
    // Counts distinct UTF-16 units, so the two halves of a surrogate pair count separately.
    std::size_t Distinct() const {
        std::u16string sorted = units_;
        std::ranges::sort(sorted);
        return static_cast<std::size_t>(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
    }

    std::u32string codePoints_;
    std::u32string lower_;
    std::u16string units_;
};

// ASSERTs stop at the first disagreement, and callers wrap this in ASSERT_NO_FATAL_FAILURE so that
// stop reaches them as well.
void ExpectSameVerdict(const Program::RatedPassword& rated, std::u32string_view typed) {
    const WholeTextRules whole(typed);
    ASSERT_EQ(rated.Length(), whole.Length());
    ASSERT_EQ(rated.HasObviousPattern(), whole.Weak());
    ASSERT_EQ(rated.Strength(), whole.Strength());
    ASSERT_EQ(rated.MeetsRequirements(), whole.Meets());
}

constexpr std::array<std::u32string_view, 10> kFragments = {U"PassWord", U"passw0r", U"aDMin", U"\u0130", U"QWERTY",
                                                             U"12345", U"123456789", U"abcdef", U"zXcvbn", U"ABC123"};

TEST(RatedPassword, AgreesWithTheWholeTextRulesAfterEveryKey) {
    // Characters that make every rule fire now and then: pieces of weak words and runs in both
    // cases, a dotted capital I (lower-cased to a plain i), few different characters, astral
    // characters (two code units each, whose halves may repeat as blocks), marks, ideographs,
    // title case, other scripts' digits and symbols.
    const std::u32string alphabet = U"aAbBcCdDeEfFiInNmMoOpPrRsStTwWqQyY0123456789!#\u0130\u00e9\u0301"
                                    U"\u4e2d\u01c5\u0663\u20ac\U0001F600\U0001D400\U0001D401";
    // A fixed seed makes every run type the same sequence, so a failure reported by round and
    // length can be replayed.
    std::mt19937 random(20261215);
    for (int round = 0; round < 400; ++round) {
        // Each round draws from a few characters of the alphabet, so that repeats and blocks come.
        std::u32string pool;
        // Each round draws from a pool of 1 to 12 characters; small pools make the variety and
        // repeated-block rules fire.
        const int poolSize = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < poolSize; ++i) {
            pool.push_back(alphabet[random() % alphabet.size()]);
        }
        Program::RatedPassword rated;
        std::u32string typed;
        // Each round presses 1 to 60 keys.
        const int keys = 1 + static_cast<int>(random() % 60);
        const auto type = [&](char32_t c) {
            rated.Append(c);
            typed.push_back(c);
            ASSERT_NO_FATAL_FAILURE(ExpectSameVerdict(rated, typed)) << "round " << round << ", " << typed.size();
        };
        for (int key = 0; key < keys; ++key) {
            // Two draws in ten press Backspace when there is text, one types a whole fragment, and
            // the rest type one character from the pool, which includes the Backspace draws on
            // empty text.
            const unsigned dice = random() % 10;
            if (!typed.empty() && dice < 2) {
                // RemoveLast must report success whenever the text is not empty.
                EXPECT_TRUE(rated.RemoveLast());
                typed.pop_back();
                ASSERT_NO_FATAL_FAILURE(ExpectSameVerdict(rated, typed)) << "round " << round << ", " << typed.size();
            } else if (dice == 2) {
                // A weak word or run, or most of one, which Backspace may then break.
                const std::u32string_view word = kFragments[random() % kFragments.size()];
                for (const char32_t c : word) {
                    ASSERT_NO_FATAL_FAILURE(type(c));
                }
            } else {
                ASSERT_NO_FATAL_FAILURE(type(pool[random() % pool.size()]));
            }
        }
        // After all the keys, the stored text must be the UTF-8 of exactly the code points typed.
        ASSERT_EQ(rated.Text(), Platform::EncodeUtf8(typed));
    }
}

TEST(RatedPassword, AgreesOnEveryRuleCaseTypedAndTakenBack) {
    // Each case typed key by key, then taken back to nothing: every prefix is judged on the way
    // up and again on the way down.
    for (const RuleCase& c : kCases) {
        SCOPED_TRACE(c.what);
        // The rules table stores UTF-8, so each case is decoded to code points before being typed
        // one key at a time.
        const Platform::SecureU32String codePoints = Platform::DecodeUtf8(c.text);
        Program::RatedPassword rated;
        for (std::size_t i = 0; i < codePoints.size(); ++i) {
            rated.Append(codePoints[i]);
            ASSERT_NO_FATAL_FAILURE(ExpectSameVerdict(rated, std::u32string_view(codePoints).substr(0, i + 1)));
        }
        EXPECT_EQ(rated.HasObviousPattern(), c.weak);
        EXPECT_EQ(rated.Strength(), c.score);
        // On the way down each prefix is checked before its last code point is removed, so the
        // full text is checked again and the loop ends at the empty text.
        for (std::size_t i = codePoints.size(); i > 0; --i) {
            ASSERT_NO_FATAL_FAILURE(ExpectSameVerdict(rated, std::u32string_view(codePoints).substr(0, i)));
            EXPECT_TRUE(rated.RemoveLast());
        }
        // Removing from the empty text must fail and leave it empty, with the same verdict as the
        // empty reference.
        EXPECT_FALSE(rated.RemoveLast());
        EXPECT_TRUE(rated.Empty());
        ExpectSameVerdict(rated, U"");
    }
}

}  // namespace
