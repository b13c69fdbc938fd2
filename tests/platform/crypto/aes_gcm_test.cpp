/*
 * Checks the AES-GCM seal and open functions against vectors read from a data file, each line
 * holding six hex fields. It then checks that changing any single input makes Open throw
 * CryptographicError with the output buffer zeroed. Finally, a 16-byte key, a 16-byte nonce, an
 * output one byte short or a 12-byte tag must each raise ArgumentError. Each test builds its
 * Vector values from the file and passes them straight to the two functions.
 */
#include "platform/crypto/aes_gcm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/errors.h"
#include "support/test_data.h"

namespace {

// Fields in the data file's order: key, nonce, associated data, plaintext, ciphertext, tag.
struct Vector {
    std::vector<std::uint8_t> key, nonce, associatedData, plaintext, ciphertext, tag;
};

std::vector<Vector> PublishedVectors() {
    std::vector<Vector> vectors;
    for (const auto& f : TestData::ReadFields("aes256_gcm_vectors.txt")) {
        vectors.push_back({TestData::FromHex(f.at(0)), TestData::FromHex(f.at(1)), TestData::FromHex(f.at(2)),
                           TestData::FromHex(f.at(3)), TestData::FromHex(f.at(4)), TestData::FromHex(f.at(5))});
    }
    return vectors;
}

bool AllZero(const std::vector<std::uint8_t>& bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

TEST(AesGcm, SealsAndOpensThePublishedVectors) {
    for (const Vector& v : PublishedVectors()) {
        std::vector<std::uint8_t> ciphertext(v.plaintext.size());
        // The tag buffer is sized 16 to match the vectors' tags.
        std::vector<std::uint8_t> tag(16);
        Platform::AesGcmSeal(v.key, v.nonce, v.associatedData, v.plaintext, ciphertext, tag);
        EXPECT_EQ(ciphertext, v.ciphertext);
        EXPECT_EQ(tag, v.tag);

        std::vector<std::uint8_t> plaintext(v.ciphertext.size());
        Platform::AesGcmOpen(v.key, v.nonce, v.associatedData, v.ciphertext, v.tag, plaintext);
        EXPECT_EQ(plaintext, v.plaintext);
    }
}

TEST(AesGcm, EveryAlteredInputFailsAndLeavesThePlaintextZeroed) {
    // The last vector must hold at least 32 key bytes, 20 of associated data and 60 of ciphertext
    // for the flips at 31, 19 and 59. Each case flips the lowest bit of one byte, except one that
    // drops the associated data entirely.
    const Vector v = PublishedVectors().back();
    auto flipped = [](std::vector<std::uint8_t> bytes, std::size_t i) {
        bytes[i] ^= 0x01;
        return bytes;
    };
    const std::vector<Vector> altered{
        {flipped(v.key, 31), v.nonce, v.associatedData, {}, v.ciphertext, v.tag},
        {v.key, flipped(v.nonce, 0), v.associatedData, {}, v.ciphertext, v.tag},
        {v.key, v.nonce, flipped(v.associatedData, 19), {}, v.ciphertext, v.tag},
        {v.key, v.nonce, {}, {}, v.ciphertext, v.tag},
        {v.key, v.nonce, v.associatedData, {}, flipped(v.ciphertext, 59), v.tag},
        {v.key, v.nonce, v.associatedData, {}, v.ciphertext, flipped(v.tag, 15)},
    };
    for (std::size_t i = 0; i < altered.size(); ++i) {
        const Vector& a = altered[i];
        // Filled with 0xAA first, so an all-zero buffer afterwards shows that Open wiped it rather
        // than leaving it untouched.
        std::vector<std::uint8_t> plaintext(a.ciphertext.size(), 0xAA);
        EXPECT_THROW(Platform::AesGcmOpen(a.key, a.nonce, a.associatedData, a.ciphertext, a.tag, plaintext),
                     Program::CryptographicError)
            << "case " << i;
        EXPECT_TRUE(AllZero(plaintext)) << "case " << i;
    }
}

TEST(AesGcm, WrongSizesAreArgumentErrors) {
    const Vector v = PublishedVectors().back();
    std::vector<std::uint8_t> out(v.plaintext.size());
    std::vector<std::uint8_t> tag(16);
    const std::vector<std::uint8_t> shortKey(16);
    const std::vector<std::uint8_t> longNonce(16);
    // The plaintext must not be empty here, since this buffer is one byte shorter than it.
    std::vector<std::uint8_t> shortOut(v.plaintext.size() - 1);
    std::vector<std::uint8_t> shortTag(12);
    EXPECT_THROW(Platform::AesGcmSeal(shortKey, v.nonce, {}, v.plaintext, out, tag), Program::ArgumentError);
    EXPECT_THROW(Platform::AesGcmSeal(v.key, longNonce, {}, v.plaintext, out, tag), Program::ArgumentError);
    EXPECT_THROW(Platform::AesGcmSeal(v.key, v.nonce, {}, v.plaintext, shortOut, tag), Program::ArgumentError);
    EXPECT_THROW(Platform::AesGcmSeal(v.key, v.nonce, {}, v.plaintext, out, shortTag), Program::ArgumentError);
    EXPECT_THROW(Platform::AesGcmOpen(v.key, v.nonce, {}, v.ciphertext, shortTag, out), Program::ArgumentError);
}

}  // namespace
