/*
 * Checks building words from entropy bits and completing the last word of a mnemonic. It covers
 * the accepted entropy lengths with their exact error text, the words for uniform entropy, and
 * last words built from typed tail bits. It also checks the order and kinds of the argument
 * errors, and that completions agree with the list of checksum-valid final words. A nullopt tail
 * makes CalculateLastWord pick a tail at random, and the last test checks that this reaches every
 * candidate.
 */
#include "core/mnemonic_encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "core/mnemonic_validation.h"
#include "core/program_state.h"
#include "support/secure_values.h"

namespace {

// Returns count copies of the same word.
std::vector<std::string> Repeat(const std::string& word, std::size_t count) {
    return std::vector<std::string>(count, word);
}

// Takes the list by value and returns it with the word at position replaced; position must be
// below the list's size.
std::vector<std::string> With(std::vector<std::string> words, std::size_t position, const std::string& word) {
    words[position] = word;
    return words;
}

class MnemonicEncoding : public ::testing::Test {
protected:
    void SetUp() override { Program::Initialize(); }
};

// Any bit count but 128, 192 or 256 throws ArgumentError, including 0 and 384, and the message
// text is compared exactly.
TEST_F(MnemonicEncoding, EntropyCountsOtherThan128_192_256AreRejected) {
    for (const std::size_t count : {0u, 1u, 127u, 129u, 160u, 191u, 193u, 255u, 257u, 384u}) {
        const std::vector<std::int32_t> bits(count, 0);
        try {
            Program::BuildMnemonicFromEntropyBits(bits);
            // Reached only if no exception was thrown.
            ADD_FAILURE() << count << " bits were accepted";
        } catch (const Program::ArgumentError& e) {
            EXPECT_STREQ(e.what(), "Entropy must contain 128, 192, or 256 bits.") << count;
        }
    }
}

TEST_F(MnemonicEncoding, UniformEntropyGivesThePublishedWords) {
    struct Case {
        std::size_t bits;
        std::int32_t value;
        std::vector<std::string> expected;
    };
    // With every bit 0, each full 11-bit group is index 0, the first list word; with every bit 1,
    // it is index 2047, the last. Only the final word differs, because it also carries the
    // checksum.
    const Case cases[] = {
        {128, 0, With(Repeat("abandon", 12), 11, "about")},
        {192, 0, With(Repeat("abandon", 18), 17, "agent")},
        {256, 0, With(Repeat("abandon", 24), 23, "art")},
        {128, 1, With(Repeat("zoo", 12), 11, "wrong")},
        {192, 1, With(Repeat("zoo", 18), 17, "when")},
        {256, 1, With(Repeat("zoo", 24), 23, "vote")},
        // Any element other than 0 counts as a set bit.
        {128, 2, With(Repeat("zoo", 12), 11, "wrong")},
        {128, -1, With(Repeat("zoo", 12), 11, "wrong")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Program::BuildMnemonicFromEntropyBits(std::vector<std::int32_t>(c.bits, c.value)), c.expected)
            << c.bits << " bits of " << c.value;
    }
}

// The tail is the entropy bits the given words do not hold: 7 for 12 words, 5 for 18, 3 for 24;
// together with the checksum they make up the last word.
TEST_F(MnemonicEncoding, CalculateLastWordCompletesFromTypedTails) {
    struct Case {
        std::vector<std::string> firstWords;
        std::int32_t totalWords;
        std::vector<std::int32_t> tail;
        std::string expected;
    };
    const Case cases[] = {
        {Repeat("abandon", 11), 12, {0, 0, 0, 0, 0, 0, 0}, "about"},
        {Repeat("abandon", 17), 18, {0, 0, 0, 0, 0}, "agent"},
        {Repeat("abandon", 23), 24, {0, 0, 0}, "art"},
        {Repeat("zoo", 11), 12, {1, 1, 1, 1, 1, 1, 1}, "wrong"},
        {Repeat("zoo", 23), 24, {1, 1, 1}, "vote"},
        // The tail is read most significant bit first: 0000001 is the second candidate.
        {Repeat("abandon", 11), 12, {0, 0, 0, 0, 0, 0, 1}, "actual"},
        // Entries past totalWords - 1 are looked up but carry no bits.
        {With(Repeat("abandon", 12), 11, "zoo"), 12, {0, 0, 0, 0, 0, 0, 0}, "about"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Program::CalculateLastWord(TestData::SecureWordsOf(c.firstWords), c.totalWords, c.tail), c.expected)
            << c.firstWords.front() << " x " << c.firstWords.size() << ", " << c.totalWords;
    }
}

// Names which of the two exception types a case expects.
enum class Kind { Argument, InvalidOperation };

// Checks run in a fixed order and the first failure wins. The total must be 12, 18 or 24. Then
// every entry, even past totalWords - 1, must be an exact list word, and the first bad one is
// named. Then there must be totalWords - 1 words, and a given tail must have the exact count, each
// element 0 or 1. So "length 13 before a bad word" reports the length, and {"abandon", "bad"}
// reports the word, not the count.
TEST_F(MnemonicEncoding, CalculateLastWordChecksInOrderWithExactMessages) {
    const std::vector<std::string> eleven = Repeat("abandon", 11);
    const std::vector<std::int32_t> sevenBits(7, 0);
    struct Case {
        const char* name;
        std::vector<std::string> firstWords;
        std::int32_t totalWords;
        std::optional<std::vector<std::int32_t>> tail;
        Kind kind;
        std::string message;
    };
    const Case cases[] = {
        {"length 13 before a bad word", With(Repeat("abandon", 12), 3, "nope"), 13, sevenBits, Kind::Argument,
         "Total words must be 12, 18, or 24."},
        {"length 0", {}, 0, std::nullopt, Kind::Argument, "Total words must be 12, 18, or 24."},
        {"length -12", eleven, -12, sevenBits, Kind::Argument, "Total words must be 12, 18, or 24."},
        {"length 25", Repeat("abandon", 24), 25, std::nullopt, Kind::Argument, "Total words must be 12, 18, or 24."},
        {"capitalised word", With(eleven, 4, "Abandon"), 12, sevenBits, Kind::InvalidOperation,
         "Word not in BIP39 list: Abandon"},
        {"empty entry", With(eleven, 0, ""), 12, sevenBits, Kind::InvalidOperation, "Word not in BIP39 list: "},
        {"first bad word is named", With(With(eleven, 2, "frist"), 7, "secnd"), 12, sevenBits,
         Kind::InvalidOperation, "Word not in BIP39 list: frist"},
        {"bad word before a short tail", With(eleven, 10, "ABOUT"), 12, std::vector<std::int32_t>(6, 0),
         Kind::InvalidOperation, "Word not in BIP39 list: ABOUT"},
        {"bad extra entry", With(Repeat("abandon", 12), 11, "x"), 12, sevenBits, Kind::InvalidOperation,
         "Word not in BIP39 list: x"},
        {"bad word before too few words", {"abandon", "bad"}, 12, sevenBits, Kind::InvalidOperation,
         "Word not in BIP39 list: bad"},
        {"too few words", Repeat("abandon", 10), 12, sevenBits, Kind::Argument,
         "First words must contain at least 11 words."},
        {"too few words, random tail", Repeat("abandon", 22), 24, std::nullopt, Kind::Argument,
         "First words must contain at least 23 words."},
        {"tail of 6 bits", eleven, 12, std::vector<std::int32_t>(6, 0), Kind::Argument,
         "Manual entropy tail must contain exactly 7 bits (0 or 1)."},
        {"tail of 8 bits", eleven, 12, std::vector<std::int32_t>(8, 1), Kind::Argument,
         "Manual entropy tail must contain exactly 7 bits (0 or 1)."},
        {"tail holding a 2", eleven, 12, std::vector<std::int32_t>{0, 1, 0, 2, 0, 1, 0}, Kind::Argument,
         "Manual entropy tail must contain exactly 7 bits (0 or 1)."},
        {"tail holding -1", Repeat("abandon", 17), 18, std::vector<std::int32_t>{0, 0, -1, 0, 0}, Kind::Argument,
         "Manual entropy tail must contain exactly 5 bits (0 or 1)."},
        {"empty tail for 24 words", Repeat("abandon", 23), 24, std::vector<std::int32_t>{}, Kind::Argument,
         "Manual entropy tail must contain exactly 3 bits (0 or 1)."},
    };
    for (const Case& c : cases) {
        // An optional span over the case's vector, which outlives the call; left empty when the
        // case gives no tail.
        std::optional<std::span<const std::int32_t>> tail;
        if (c.tail) {
            tail = *c.tail;
        }
        try {
            Program::CalculateLastWord(TestData::SecureWordsOf(c.firstWords), c.totalWords, tail);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const Program::ArgumentError& e) {
            // The kind check fails when the thrown type differs from the case's, even if the
            // message matches.
            EXPECT_EQ(c.kind, Kind::Argument) << c.name;
            EXPECT_EQ(e.what(), c.message) << c.name;
        } catch (const Program::InvalidOperationError& e) {
            EXPECT_EQ(c.kind, Kind::InvalidOperation) << c.name;
            EXPECT_EQ(e.what(), c.message) << c.name;
        }
    }
}

// First words are spread over the list by stepping each index by 389 from 17, modulo 2048. Every
// tail from 0 to 2^tailBits - 1 is built most significant bit first; for 24 words, r = 5 gives {1,
// 0, 1}. The completions in that order must equal GetChecksumValidFinalWords' list exactly.
TEST_F(MnemonicEncoding, EveryTailInOrderYieldsTheChecksumValidWordsInListOrder) {
    for (const std::int32_t total : {12, 18, 24}) {
        std::vector<std::string> firstWords;
        for (std::int32_t i = 0; i < total - 1; ++i) {
            firstWords.push_back(Program::bip39Words[static_cast<std::size_t>((i * 389 + 17) % 2048)]);
        }
        const int tailBits = total == 12 ? 7 : total == 18 ? 5 : 3;
        std::vector<std::string> completions;
        for (int r = 0; r < (1 << tailBits); ++r) {
            std::vector<std::int32_t> tail;
            for (int i = tailBits - 1; i >= 0; --i) {
                tail.push_back((r >> i) & 1);
            }
            completions.emplace_back(Program::CalculateLastWord(TestData::SecureWordsOf(firstWords), total, tail));
        }
        EXPECT_EQ(completions.size(), std::size_t{1} << tailBits);
        EXPECT_EQ(completions, Program::GetChecksumValidFinalWords(TestData::SecureWordsOf(firstWords), total)) << total << " words";
    }
}

// Each draw with no tail must be one of GetChecksumValidFinalWords' candidates, and the set of
// draws must cover them all.
TEST_F(MnemonicEncoding, RandomTailsAreDrawnFromEveryCandidate) {
    // Eight candidates for 24 words: 200 draws miss one with probability about 2e-11.
    const std::vector<std::string> firstWords = Repeat("zoo", 23);
    const Platform::SecureWords candidates = Program::GetChecksumValidFinalWords(TestData::SecureWordsOf(firstWords), 24);
    std::set<std::string> drawn;
    for (int i = 0; i < 200; ++i) {
        const Platform::SecureString word = Program::CalculateLastWord(TestData::SecureWordsOf(firstWords), 24, std::nullopt);
        EXPECT_NE(std::find(candidates.begin(), candidates.end(), word), candidates.end()) << word;
        drawn.emplace(word);
    }
    // Candidates are converted to plain strings so the two sets compare as std::string.
    const std::vector<std::string> plainCandidates = TestData::PlainWordsOf(candidates);
    EXPECT_EQ(drawn, std::set<std::string>(plainCandidates.begin(), plainCandidates.end()));
}

}  // namespace
