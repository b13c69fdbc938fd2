#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/mnemonic_encoding.h"
#include "core/mnemonic_validation.h"
#include "core/program_state.h"
#include "support/secure_values.h"

namespace {

// For 200 random entropies of each length: the words pass the checksum test, their last word is
// one of the candidates of the first words, and any list word in its place passes exactly when
// it is a candidate.
TEST(MnemonicProperties, EncodingValidationAndCandidatesAgree) {
    Program::Initialize();
    std::mt19937 random(0x5eed39);
    for (const std::size_t entropyBits : {128u, 192u, 256u}) {
        for (int round = 0; round < 200; ++round) {
            std::vector<std::int32_t> bits(entropyBits);
            for (auto& bit : bits) {
                bit = static_cast<std::int32_t>(random() & 1);
            }
            Platform::SecureWords words = Program::BuildMnemonicFromEntropyBits(bits);
            ASSERT_TRUE(Program::ValidateMnemonicChecksum(words)) << entropyBits << " bits, round " << round;

            const auto total = static_cast<std::int32_t>(words.size());
            const Platform::SecureWords firstWords(words.begin(), words.end() - 1);
            const Platform::SecureWords candidates = Program::GetChecksumValidFinalWords(firstWords, total);
            const std::size_t tailBits = entropyBits - static_cast<std::size_t>(total - 1) * 11;
            ASSERT_EQ(candidates.size(), std::size_t{1} << tailBits);
            EXPECT_TRUE(std::binary_search(candidates.begin(), candidates.end(), words.back()));

            for (const std::string& replacement : Program::bip39Words) {
                words.back() = replacement;
                const bool isCandidate = std::binary_search(candidates.begin(), candidates.end(), std::string_view(replacement));
                ASSERT_EQ(Program::ValidateMnemonicChecksum(words), isCandidate)
                    << entropyBits << " bits, round " << round << ", last word " << replacement;
            }
        }
    }
}

}  // namespace
