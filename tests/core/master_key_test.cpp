/*
 * Checks BIP32 master-key derivation and the secp256k1 private-key range test. Published seeds
 * must give their published keys, and random seeds must give keys of the fixed serialised shape.
 * The range test must accept exactly the 32-byte values from 1 to the curve order minus 1.
 */
#include "core/master_key.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/test_data.h"
#include "support/secure_values.h"

namespace {

TEST(MasterKey, Bip32VectorSeedsGiveTheirPublishedMasterKeys) {
    const auto vectors = TestData::ReadFields("bip32_master_keys.txt");
    ASSERT_EQ(vectors.size(), 4u);
    for (const auto& v : vectors) {
        const std::vector<std::uint8_t> seed = TestData::FromHex(v[0]);
        EXPECT_EQ(Program::DeriveBip32MasterExtendedPrivateKey(seed), v[1]) << v[0];
        EXPECT_EQ(TestData::ToHex(seed), v[0]) << "the seed must not be changed";
    }
}

TEST(MasterKey, EveryMasterKeyIs111CharactersBeginningWithXprv) {
    // A fixed seed makes the 200 random 64-byte seeds the same on every run.
    std::mt19937 random(20240601);
    for (int i = 0; i < 200; ++i) {
        std::vector<std::uint8_t> seed(64);
        for (auto& b : seed) {
            b = static_cast<std::uint8_t>(random());
        }
        const Platform::SecureString key = Program::DeriveBip32MasterExtendedPrivateKey(seed);
        EXPECT_EQ(key.size(), 111u) << key;
        EXPECT_EQ(key.substr(0, 4), "xprv") << key;
    }
}

TEST(MasterKey, PrivateKeyRangeIsOneToOrderMinusOne) {
    // n is the secp256k1 group order, written as 64 hex digits for 32 big-endian bytes.
    const std::string n = "fffffffffffffffffffffffffffffffebaaedce6af48a03bbfd25e8cd0364141";
    struct Case {
        const char* name;
        std::optional<std::string> hex;
        bool valid;
    };
    // Values are compared as big-endian numbers: n's byte 15 is fe, so fd there puts the key below
    // n whatever follows, and n's byte 16 is ba, so bb there puts it above n even with zeros
    // after. Only exactly 32 bytes pass the length check.
    const Case cases[] = {
        {"absent", std::nullopt, false},
        {"no bytes", "", false},
        {"31 bytes", std::string(62, '1'), false},
        {"33 bytes", std::string(66, '1'), false},
        {"zero", std::string(64, '0'), false},
        {"one", std::string(62, '0') + "01", true},
        {"n - 1", n.substr(0, 62) + "40", true},
        {"n", n, false},
        {"n + 1", n.substr(0, 62) + "42", false},
        {"all ones", std::string(64, 'f'), false},
        // Smaller at byte 15 wins even though later bytes are larger than n's.
        {"below n at byte 15", std::string(30, 'f') + "fd" + std::string(32, 'f'), true},
        {"above n at byte 16", n.substr(0, 32) + "bb" + std::string(30, '0'), false},
    };
    for (const Case& c : cases) {
        // The absent case passes nullopt itself, which counts as invalid.
        if (!c.hex) {
            EXPECT_EQ(Program::IsValidSecp256k1PrivateKey(std::nullopt), c.valid) << c.name;
            continue;
        }
        const std::vector<std::uint8_t> key = TestData::FromHex(*c.hex);
        EXPECT_EQ(Program::IsValidSecp256k1PrivateKey(key), c.valid) << c.name;
    }
}

}  // namespace
