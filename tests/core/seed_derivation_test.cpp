/*
 * Checks how the mnemonic sentence is built from Program::mnemonicWords, and that DeriveBip39Seed
 * turns that sentence and Program::bip39Passphrase into the expected seed. The fixture calls
 * Program::Initialize before each test, so the words start blank and the passphrase starts empty.
 */
#include "core/seed_derivation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/program_state.h"
#include "support/test_data.h"
#include "support/secure_values.h"

namespace {

class SeedDerivation : public ::testing::Test {
protected:
    void SetUp() override { Program::Initialize(); }
};

TEST_F(SeedDerivation, SentenceJoinsTheNonBlankEntriesWithSingleSpaces) {
    EXPECT_EQ(Program::GetMnemonicSentence(), "");
    // Every entry except the three words is dropped, and the three are joined in order with one
    // space between them and none at either end.
    Program::mnemonicWords = TestData::SecureWordsOf({"", "abandon", " ", "\t\r\n", "\xE3\x80\x80", "ability", "", "able", ""});
    EXPECT_EQ(Program::GetMnemonicSentence(), "abandon ability able");
    Program::mnemonicWords = TestData::SecureWordsOf({"zoo"});
    EXPECT_EQ(Program::GetMnemonicSentence(), "zoo");
}

// Composed and decomposed spellings of a passphrase give one seed, equal to that of an
// independent implementation; an empty passphrase and the empty sentence are covered too.
TEST_F(SeedDerivation, SeedMatchesIndependentImplementationForBothSpellingsOfThePassphrase) {
    // Each row holds the expected seed in hex, then the passphrase in two spellings as hex, then
    // the words; a row of only three fields leaves the sentence empty.
    const auto vectors = TestData::ReadFields("bip39_seed_vectors.txt");
    ASSERT_EQ(vectors.size(), 4u);
    for (const auto& v : vectors) {
        // Resetting for each row keeps one row's words from carrying over into a row that has no
        // words.
        Program::Initialize();
        if (v.size() > 3) {
            Program::mnemonicWords.assign(v.begin() + 3, v.end());
        }
        const std::string composed = TestData::TextFromHex(v[1]);
        const std::string decomposed = TestData::TextFromHex(v[2]);
        // Unless the passphrase is empty, the two spellings must differ, or the second seed check
        // would only repeat the first.
        EXPECT_TRUE(composed != decomposed || composed.empty()) << "the row must spell the passphrase twice";

        Program::bip39Passphrase = composed;
        EXPECT_EQ(TestData::ToHex(Program::DeriveBip39Seed()), v[0]) << "composed " << v[1];
        Program::bip39Passphrase = decomposed;
        EXPECT_EQ(TestData::ToHex(Program::DeriveBip39Seed()), v[0]) << "decomposed " << v[2];
    }
}

TEST_F(SeedDerivation, BlankEntriesDoNotChangeTheSeed) {
    // Eleven "abandon" and one "about" make twelve words; their seed is taken as the reference
    // before any blanks are added.
    Program::mnemonicWords = TestData::SecureWordsOf(std::vector<std::string>(11, "abandon"));
    Program::mnemonicWords.emplace_back("about");
    const std::string expected = TestData::ToHex(Program::DeriveBip39Seed());
    Program::mnemonicWords.insert(Program::mnemonicWords.begin() + 3, " ");
    Program::mnemonicWords.emplace_back("");
    EXPECT_EQ(TestData::ToHex(Program::DeriveBip39Seed()), expected);
}

}  // namespace
