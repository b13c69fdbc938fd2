#include "platform/text/base64.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "support/test_data.h"

namespace {

struct DecodeCase {
    std::string text;
    // Hex of the bytes; none when the text must be refused.
    std::optional<std::string> bytes;
};

TEST(Base64, DecodesByTheStrictRules) {
    const std::vector<DecodeCase> cases = {
        {"", ""},
        {"TWFu", "4d616e"},
        {"TWE=", "4d61"},
        {"TQ==", "4d"},
        {"+/+/", "fbffbf"},
        // Space, tab, CR and LF are skipped anywhere, padding included.
        {" T W\tF u\r\n", "4d616e"},
        {"TQ= =\n", "4d"},
        {"\r\n", ""},
        // Unused low bits of the last character are ignored.
        {"TR==", "4d"},
        // Outside the alphabet (URL-safe characters, other white space, NUL, non-ASCII).
        {"TW-u", std::nullopt},
        {"TW_u", std::nullopt},
        {"TW\vu", std::nullopt},
        {std::string("TW\0u", 4), std::nullopt},
        {"TW\xc3\xa9", std::nullopt},
        // Lengths that are not a multiple of 4, with or without padding.
        {"TWF", std::nullopt},
        {"TWFuT", std::nullopt},
        {"TQ=", std::nullopt},
        {"=", std::nullopt},
        // Misplaced or surplus padding.
        {"T===", std::nullopt},
        {"====", std::nullopt},
        {"TQ==TQ==", std::nullopt},
        {"T=Fu", std::nullopt},
        {"TW=u", std::nullopt},
        {"TQ==\nA", std::nullopt},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        if (c.bytes) {
            EXPECT_EQ(TestData::ToHex(Platform::DecodeBase64(c.text)), *c.bytes);
        } else {
            EXPECT_THROW(Platform::DecodeBase64(c.text), Program::FormatError);
        }
    }
}

TEST(Base64, EncodingRoundTripsEveryTailLength) {
    std::vector<std::uint8_t> bytes;
    for (int size = 0; size < 70; ++size) {
        const Platform::SecureString text = Platform::EncodeBase64(bytes);
        EXPECT_EQ(text.size(), (bytes.size() + 2) / 3 * 4);
        EXPECT_EQ(TestData::ToHex(Platform::DecodeBase64(text)), TestData::ToHex(bytes));
        bytes.push_back(static_cast<std::uint8_t>(size * 37 + 200));
    }
    EXPECT_EQ(Platform::EncodeBase64(std::vector<std::uint8_t>{0xfb, 0xff, 0xbf, 0x4d}), "+/+/TQ==");
}

}  // namespace
