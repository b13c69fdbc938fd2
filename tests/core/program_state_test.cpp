/*
 * Checks that Program::Initialize loads the word list and puts the shared Program fields back to
 * their start values. The word-list test checks the size, both ends, uniqueness, sort order and a
 * SHA-256 of the whole list, so a change to any word or to the order fails. The state test first
 * sets each field to a value Initialize must overwrite, so a field it failed to reset would keep
 * that value and fail its check.
 */
#include "core/program_state.h"
#include "support/secure_values.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

TEST(WordList, HasThePublishedWordsInOrder) {
    Program::Initialize();
    const auto& words = Program::bip39Words;
    ASSERT_EQ(words.size(), 2048u);
    EXPECT_EQ(words.front(), "abandon");
    EXPECT_EQ(words.back(), "zoo");
    // A set drops repeats, so a size of 2048 proves that no word occurs twice.
    EXPECT_EQ(std::set<std::string>(words.begin(), words.end()).size(), 2048u);
    EXPECT_TRUE(std::is_sorted(words.begin(), words.end()));

    std::string joined;
    // Every word, the last one included, is followed by "\n", which fixes the exact bytes that are
    // hashed.
    for (const auto& word : words) {
        joined += word + "\n";
    }
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(joined.data()), joined.size(), digest);
    std::string hex;
    // Each byte becomes two lowercase hex digits, high nibble first: 0xa3 gives 'a' from 0xa3 >> 4
    // = 10, then '3' from 0xa3 & 15 = 3.
    for (unsigned char b : digest) {
        constexpr char kHex[] = "0123456789abcdef";
        hex += kHex[b >> 4];
        hex += kHex[b & 15];
    }
    EXPECT_EQ(hex, "2f5eed53a4727b4bf8880d8f3f199efc90e58503646d9ff8eff3a2ed3b24dbda");
}

TEST(ProgramState, InitializeSetsEveryFieldToItsStartValue) {
    Program::wordCount = 12;
    Program::mnemonicWords.assign(12, "zoo");
    Program::capturedNumbers = {1, 2, 3};
    Program::capturedCount = 5;
    Program::cycleRunning = false;
    Program::cycleSpeed = 7;
    Program::currentNumber = 99;
    Program::timerHidden = true;
    Program::wordCycleManualEntropyEnabled = true;
    Program::allowUnencryptedExports = true;
    Program::advancedWalletOptionsEnabled = true;
    Program::bip39Passphrase = "secret";

    Program::Initialize();

    EXPECT_EQ(Program::wordCount, 24);
    ASSERT_EQ(Program::mnemonicWords.size(), 24u);
    EXPECT_TRUE(std::all_of(Program::mnemonicWords.begin(), Program::mnemonicWords.end(),
                            [](const Platform::SecureString& w) { return w.empty(); }));
    EXPECT_TRUE(Program::capturedNumbers.empty());
    // Initialize leaves the vector empty but reserves room for at least 24 numbers.
    EXPECT_GE(Program::capturedNumbers.capacity(), 24u);
    EXPECT_EQ(Program::capturedCount, 0);
    EXPECT_TRUE(Program::cycleRunning);
    EXPECT_EQ(Program::cycleSpeed, 2048);
    EXPECT_EQ(Program::currentNumber, 1);
    EXPECT_FALSE(Program::timerHidden);
    EXPECT_FALSE(Program::wordCycleManualEntropyEnabled);
    EXPECT_FALSE(Program::allowUnencryptedExports);
    EXPECT_FALSE(Program::advancedWalletOptionsEnabled);
    EXPECT_EQ(Program::bip39Passphrase, "");
    EXPECT_EQ(std::string(Program::encryptedFileMagic.begin(), Program::encryptedFileMagic.end()),
              "TVRARG02");
}

}  // namespace
