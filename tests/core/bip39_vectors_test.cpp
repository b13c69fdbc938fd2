/*
 * The published BIP39 English vectors are run end to end: entropy to words, a checksum check on
 * the words, the last word rebuilt from the first words and the entropy's tail bits, then the seed
 * and the BIP32 root key derived from it. Each record holds the entropy hex, the seed hex and the
 * root key, followed by the words.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/master_key.h"
#include "core/mnemonic_encoding.h"
#include "core/mnemonic_validation.h"
#include "core/program_state.h"
#include "core/seed_derivation.h"
#include "support/test_data.h"
#include "support/secure_values.h"

namespace {

// Expands bytes into one 0/1 element per bit, most significant bit of each byte first, the order
// the entropy functions read.
std::vector<std::int32_t> BitsOf(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::int32_t> bits;
    for (const std::uint8_t byte : bytes) {
        for (int i = 7; i >= 0; --i) {
            bits.push_back((byte >> i) & 1);
        }
    }
    return bits;
}

// Each published vector runs the whole chain: entropy -> words -> seed ("TREZOR") -> root key.
TEST(Bip39Vectors, EntropyToWordsToSeedToMasterKey) {
    const auto vectors = TestData::ReadFields("bip39_english_vectors.txt");
    ASSERT_EQ(vectors.size(), 24u);
    for (const auto& v : vectors) {
        // Re-run for each record, since the seed step reads wordCount, mnemonicWords and
        // bip39Passphrase from the Program globals set below.
        Program::Initialize();
        const std::vector<std::int32_t> bits = BitsOf(TestData::FromHex(v[0]));
        const std::vector<std::string> expectedWords(v.begin() + 3, v.end());

        const Platform::SecureWords words = Program::BuildMnemonicFromEntropyBits(bits);
        ASSERT_EQ(words, expectedWords) << v[0];
        EXPECT_TRUE(Program::ValidateMnemonicChecksum(words)) << v[0];

        // The word cycle's path to the same last word: first words plus the entropy's tail bits.
        const auto total = static_cast<std::int32_t>(words.size());
        // The given words carry 11 bits each; for 12 words that is 11 * 11 = 121 bits, leaving 7
        // of the 128 as the tail.
        const std::size_t givenBits = static_cast<std::size_t>(total - 1) * 11;
        const std::vector<std::int32_t> tail(bits.begin() + static_cast<std::ptrdiff_t>(givenBits), bits.end());
        const Platform::SecureWords firstWords(words.begin(), words.end() - 1);
        EXPECT_EQ(Program::CalculateLastWord(firstWords, total, tail), words.back()) << v[0];

        Program::wordCount = total;
        Program::mnemonicWords = words;
        Program::bip39Passphrase = "TREZOR";
        const Platform::SecureBytes seed = Program::DeriveBip39Seed();
        EXPECT_EQ(TestData::ToHex(seed), v[1]) << v[0];
        EXPECT_EQ(Program::DeriveBip32MasterExtendedPrivateKey(seed), v[2]) << v[0];
    }
}

}  // namespace
