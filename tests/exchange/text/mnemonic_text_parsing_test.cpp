/*
 * Checks that free mnemonic text is split at any white space, matched in any case, and accepted
 * only when the words form a mnemonic with a valid checksum. Accepted input comes back as the
 * lower-case word list. The tests accept 12, 18 and 24 words and reject 11 and 15, numbered words,
 * attached punctuation and invalid UTF-8. Each test initialises program state first.
 */
#include "exchange/text/mnemonic_text_parsing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "support/secure_values.h"

namespace {

// The words every accepted case in the first test must give back, in lower case.
const std::vector<std::string> kAbandon12 = {"abandon", "abandon", "abandon", "abandon", "abandon", "abandon",
                                             "abandon", "abandon", "abandon", "abandon", "abandon", "about"};

TEST(TryParseAndValidateMnemonic, AcceptsAnyCaseAndWhiteSpaceAndRejectsTheRest) {
    Program::Initialize();
    struct Case {
        const char* what;
        std::optional<std::string> text;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"single spaces", "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon about",
         true},
        {"upper and mixed case", "ABANDON abandon AbAnDoN abandon abandon abandon abandon abandon abandon abandon "
                                 "abandon ABOUT", true},
        {"runs of white space, tabs, line breaks, no-break and ideographic spaces",
         "\n\t abandon  abandon\r\nabandon\xc2\xa0" "abandon\xe3\x80\x80" "abandon\xe2\x80\xa8" "abandon abandon "
         "abandon abandon abandon abandon about \t\n", true},
        {"none", std::nullopt, false},
        {"empty", "", false},
        {"white space only", " \t\n", false},
        {"bad checksum", "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon "
                         "abandon", false},
        {"11 words", "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon about", false},
        {"15 valid words", "abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon abandon "
                           "abandon abandon abandon address", false},
        {"numbered words", "1. abandon 2. abandon 3. abandon 4. abandon 5. abandon 6. abandon 7. abandon 8. abandon "
                           "9. abandon 10. abandon 11. abandon 12. about", false},
        {"punctuation stuck to a word", "abandon, abandon abandon abandon abandon abandon abandon abandon abandon "
                                        "abandon abandon about", false},
        {"invalid UTF-8 inside a word", "abandon aban\xff" "don abandon abandon abandon abandon abandon abandon "
                                        "abandon abandon abandon about", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A missing text is passed as nullopt and must give nullopt, not an exception.
        const std::optional<Platform::SecureWords> words =
            c.text ? Program::TryParseAndValidateMnemonic(std::string_view(*c.text))
                   : Program::TryParseAndValidateMnemonic(std::nullopt);
        EXPECT_EQ(words.has_value(), c.valid);
        // Only accepted cases are compared with the expected words.
        if (words && c.valid) {
            EXPECT_EQ(*words, kAbandon12);
        }
    }
}

TEST(TryParseAndValidateMnemonic, AcceptsEighteenAndTwentyFourWords) {
    Program::Initialize();
    // Published BIP-39 vectors for all-zero entropy.
    std::string eighteen;
    for (int i = 0; i < 17; ++i) {
        eighteen += "abandon ";
    }
    EXPECT_TRUE(Program::TryParseAndValidateMnemonic(eighteen + "agent"));
    std::string twentyFour;
    for (int i = 0; i < 23; ++i) {
        twentyFour += "abandon ";
    }
    EXPECT_TRUE(Program::TryParseAndValidateMnemonic(twentyFour + "art"));
    // The last word that completes the 18-word mnemonic fails with 24 words, so the checksum
    // depends on the length.
    EXPECT_FALSE(Program::TryParseAndValidateMnemonic(twentyFour + "agent"));
}

}  // namespace
