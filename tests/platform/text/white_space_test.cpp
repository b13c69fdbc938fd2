#include "platform/text/white_space.h"

#include <gtest/gtest.h>

namespace {

TEST(TrimWhiteSpace, RemovesUnicodeWhiteSpaceAtBothEnds) {
    struct Case {
        const char* text;
        const char* trimmed;
    };
    const Case cases[] = {
        {"", ""},
        {" \t\r\n\v\f", ""},
        {"  a b  ", "a b"},
        {"\xC2\xA0" "a" "\xC2\x85", "a"},                       // no-break space, next line
        {"\xE3\x80\x80" "a" "\xE2\x80\xA8\xE2\x80\xA9", "a"},   // ideographic space, line and paragraph separators
        {"\xE2\x80\x83" "a" "\xE1\x9A\x80", "a"},               // em space, ogham space mark
        {"\xEF\xBB\xBF" "a", "\xEF\xBB\xBF" "a"},               // a byte-order mark is no white space
        {"\xE2\x80\x8B" "a", "\xE2\x80\x8B" "a"},               // nor is a zero-width space
        {" \xFF ", "\xFF"},                                     // invalid bytes are kept
        {"\x80 ", "\x80"},
        {" \xE3\x80", "\xE3\x80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Platform::TrimWhiteSpace(c.text), c.trimmed) << "[" << c.text << "]";
        EXPECT_EQ(Platform::IsBlank(c.text), std::string_view(c.trimmed).empty()) << "[" << c.text << "]";
    }
}

}  // namespace
