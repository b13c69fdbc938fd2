/*
 * Checks IsStandardMnemonicWordCount, ValidateMnemonicChecksum and GetChecksumValidFinalWords. It
 * covers which counts are standard, which word lists pass the checksum, and the size and order of
 * the final-word candidates. It also checks that inputs which cannot be completed return an empty
 * result instead of an error.
 */
#include "core/mnemonic_validation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "support/secure_values.h"

namespace {

// Gives count copies of "abandon" with the last replaced by last; a count of 0 gives an empty
// list.
std::vector<std::string> Abandons(std::size_t count, const std::string& last) {
    std::vector<std::string> words(count, "abandon");
    if (count > 0) {
        words.back() = last;
    }
    return words;
}

class MnemonicValidation : public ::testing::Test {
protected:
    void SetUp() override { Program::Initialize(); }
};

// Every count from -2 to 30 and both int extremes are tried; only 12, 18 and 24 pass.
TEST_F(MnemonicValidation, OnlyTwelveEighteenAndTwentyFourAreStandardCounts) {
    for (std::int32_t count = -2; count <= 30; ++count) {
        EXPECT_EQ(Program::IsStandardMnemonicWordCount(count), count == 12 || count == 18 || count == 24) << count;
    }
    EXPECT_FALSE(Program::IsStandardMnemonicWordCount(INT_MIN));
    EXPECT_FALSE(Program::IsStandardMnemonicWordCount(INT_MAX));
}

TEST_F(MnemonicValidation, ChecksumTestAcceptsOnlyExactListWordsWithTheirChecksum) {
    struct Case {
        const char* name;
        std::vector<std::string> words;
        bool valid;
    };
    // A list passes only when the count is standard, every word matches a list word exactly, with
    // no capitals, padding or empty entries, and the last word carries the right checksum; the
    // same last word fails at another length, as "about" does in 24 words.
    const Case cases[] = {
        {"12 valid", Abandons(12, "about"), true},
        {"18 valid", Abandons(18, "agent"), true},
        {"24 valid", Abandons(24, "art"), true},
        {"wrong checksum", Abandons(12, "abandon"), false},
        {"wrong checksum, 24", Abandons(24, "about"), false},
        {"capitalised word", [] { auto w = Abandons(12, "about"); w[3] = "Abandon"; return w; }(), false},
        {"empty entry", [] { auto w = Abandons(12, "about"); w[5] = ""; return w; }(), false},
        {"padded word", Abandons(12, " about"), false},
        {"11 words", Abandons(11, "about"), false},
        {"13 words", Abandons(13, "about"), false},
        {"25 words", Abandons(25, "art"), false},
        {"no words", {}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Program::ValidateMnemonicChecksum(TestData::SecureWordsOf(c.words)), c.valid) << c.name;
    }
}

// 11 given words of 12 leave 7 free bits, so 2^7 = 128 candidates; they come back sorted, matching
// list order.
TEST_F(MnemonicValidation, FinalWordsOfElevenAbandonsAreTheOneHundredTwentyEightInListOrder) {
    const auto words = Program::GetChecksumValidFinalWords(TestData::SecureWordsOf(std::vector<std::string>(11, "abandon")), 12);
    ASSERT_EQ(words.size(), 128u);
    EXPECT_EQ(std::vector<std::string>(words.begin(), words.begin() + 4),
              (std::vector<std::string>{"about", "actual", "age", "alpha"}));
    EXPECT_TRUE(std::is_sorted(words.begin(), words.end()));
}

// 23 given words of 24 leave 3 free bits, so 2^3 = 8 candidates.
TEST_F(MnemonicValidation, FinalWordsOfTwentyThreeZoosAreExactlyEight) {
    EXPECT_EQ(Program::GetChecksumValidFinalWords(TestData::SecureWordsOf(std::vector<std::string>(23, "zoo")), 24),
              (std::vector<std::string>{"buddy", "cash", "gap", "leaf", "move", "party", "sudden", "vote"}));
}

// An empty list comes back, rather than an error, when the total is non-standard, the word count
// does not match total - 1, the words are absent, or any word is not an exact list word.
TEST_F(MnemonicValidation, FinalWordsAreEmptyWhenNoCompletionCanPass) {
    const std::vector<std::string> eleven(11, "abandon");
    std::vector<std::string> withStranger = eleven;
    withStranger[6] = "Zoo";
    EXPECT_TRUE(Program::GetChecksumValidFinalWords(TestData::SecureWordsOf(eleven), 24).empty());
    EXPECT_TRUE(Program::GetChecksumValidFinalWords(TestData::SecureWordsOf(eleven), 11).empty());
    EXPECT_TRUE(Program::GetChecksumValidFinalWords(std::nullopt, 12).empty());
    EXPECT_TRUE(Program::GetChecksumValidFinalWords(TestData::SecureWordsOf(withStranger), 12).empty());
    EXPECT_TRUE(Program::GetChecksumValidFinalWords(TestData::SecureWordsOf(std::vector<std::string>(12, "abandon")), 13).empty());
    EXPECT_TRUE(Program::GetChecksumValidFinalWords(TestData::SecureWordsOf(std::vector<std::string>{}), 1).empty());
    EXPECT_TRUE(Program::GetChecksumValidFinalWords(TestData::SecureWordsOf(std::vector<std::string>{}), INT_MIN).empty());
}

}  // namespace
