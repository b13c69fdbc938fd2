/*
 * Base58 and Base58Check encoding are checked against fixed hex inputs, and each call must leave
 * its input bytes as they were.
 */
#include "core/base58.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_data.h"
#include "support/secure_values.h"

namespace {

// Each leading zero byte becomes a '1', and the rest is the number in base 58 with '1' as digit 0:
// 0x3a is 58, digits 1 and 0, so "21"; 0x39 is 57, the last digit, 'z'.
TEST(Base58, EncodesWithOneLeadingOneForEachLeadingZeroByte) {
    struct Case {
        std::string hex;
        std::string expected;
    };
    const Case cases[] = {
        {"", ""},
        {"0000", "11"},
        {"0001", "12"},
        {"3a", "21"},
        {"39", "z"},
        {"00ff", "15Q"},
        {"0000287fb4cd", "11233QC4"},
        {"ffffffffffffffff", "jpXCZedGfVQ"},
        {"48656c6c6f20576f726c6421", "2NEpo7TZRRrLZSi2U"},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> data = TestData::FromHex(c.hex);
        EXPECT_EQ(Program::Base58Encode(data), c.expected) << c.hex;
        EXPECT_EQ(TestData::ToHex(data), c.hex) << "the data must not be changed";
    }
}

// Even an empty payload gets the four-byte checksum, and 21 zero bytes give 21 leading '1's before
// the checksum digits.
TEST(Base58, CheckEncodingAppendsTheDoubleSha256Checksum) {
    struct Case {
        std::string hex;
        std::string expected;
    };
    const Case cases[] = {
        {"", "3QJmnh"},
        {std::string(42, '0'), "1111111111111111111114oLvT2"},
        {"800c28fca386c7a227600b2fe50b7cae11ec86d3bf1fbe471be89827e19d72aa1d",
         "5HueCGU8rMjxEXxiPuD5BDku4MkFqeZyd4dZ1jvhTVqvbTLvyTJ"},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> payload = TestData::FromHex(c.hex);
        EXPECT_EQ(Program::Base58CheckEncode(payload), c.expected) << c.hex;
        EXPECT_EQ(TestData::ToHex(payload), c.hex) << "the payload must not be changed";
    }
}

}  // namespace
