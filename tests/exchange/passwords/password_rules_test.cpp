#include "exchange/passwords/password_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct RuleCase {
    const char* what;
    std::string text;
    bool weak;
    int score;
    bool meets;
};

// A strong start that fires no rule of its own, to carry each pattern below.
const std::string kBase = "Kv7#mQ2x!Rb";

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

TEST(PasswordRules, EveryRuleAndScoreStep) {
    for (const RuleCase& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Program::HasObviouslyWeakPasswordPattern(c.text), c.weak);
        EXPECT_EQ(Program::CalculatePasswordStrength(c.text), c.score);
        EXPECT_EQ(Program::PasswordMeetsRequirements(c.text), c.meets);
    }
}

}  // namespace
