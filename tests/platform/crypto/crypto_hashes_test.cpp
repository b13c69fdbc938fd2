/*
 * Checks SHA-256, HMAC-SHA-512 and PBKDF2-HMAC-SHA-512 against known-answer vectors read as rows
 * of hex fields from data files. It also checks that PBKDF2 refuses zero iterations and an empty
 * output with Program::ArgumentError. Each row is decoded from hex and hashed into a buffer, and
 * the result is encoded back to hex for comparison.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/crypto/hmac_sha512.h"
#include "platform/crypto/pbkdf2.h"
#include "platform/crypto/sha256.h"
#include "support/test_data.h"

namespace {

TEST(CryptoHashes, Sha256MatchesKnownAnswers) {
    const auto cases = TestData::ReadFields("sha256_vectors.txt");
    // The exact row count stops a missing or cut-short vector file from passing with no cases
    // checked.
    ASSERT_EQ(cases.size(), 4u);
    for (const auto& c : cases) {
        std::array<std::uint8_t, Platform::kSha256Size> digest{};
        Platform::Sha256(TestData::FromHex(c[0]), digest);
        EXPECT_EQ(TestData::ToHex(digest), c[1]) << "message " << c[0].substr(0, 16);
    }
}

TEST(CryptoHashes, HmacSha512MatchesKnownAnswers) {
    const auto cases = TestData::ReadFields("hmac_sha512_vectors.txt");
    ASSERT_EQ(cases.size(), 4u);
    for (const auto& c : cases) {
        std::array<std::uint8_t, Platform::kHmacSha512Size> mac{};
        // Field 0 is the key and field 1 the message; a swap would still compile but fail every
        // row.
        Platform::HmacSha512(TestData::FromHex(c[0]), TestData::FromHex(c[1]), mac);
        EXPECT_EQ(TestData::ToHex(mac), c[2]) << "key " << c[0].substr(0, 16);
    }
}

TEST(CryptoHashes, Pbkdf2HmacSha512MatchesKnownAnswers) {
    const auto cases = TestData::ReadFields("pbkdf2_hmac_sha512_vectors.txt");
    ASSERT_EQ(cases.size(), 6u);
    for (const auto& c : cases) {
        // The output length comes from the expected hex, two characters per byte: 128 characters
        // ask for 64 bytes. Each row thus chooses its own derived length.
        std::vector<std::uint8_t> key(c[3].size() / 2);
        Platform::Pbkdf2HmacSha512(TestData::FromHex(c[0]), TestData::FromHex(c[1]),
                                   static_cast<std::uint32_t>(std::stoul(c[2])), key);
        EXPECT_EQ(TestData::ToHex(key), c[3]) << "iterations " << c[2] << ", " << key.size() << " bytes";
    }
}

TEST(CryptoHashes, Pbkdf2RejectsZeroIterationsAndEmptyOutput) {
    const std::vector<std::uint8_t> password{1, 2, 3};
    std::vector<std::uint8_t> key(64);
    // The same bytes serve as password and salt, since only the iteration count and the output
    // size are under test.
    EXPECT_THROW(Platform::Pbkdf2HmacSha512(password, password, 0, key), Program::ArgumentError);
    std::vector<std::uint8_t> none;
    EXPECT_THROW(Platform::Pbkdf2HmacSha512(password, password, 1, none), Program::ArgumentError);
}

}  // namespace
