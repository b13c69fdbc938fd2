/*
 * Drives KeyDecoder with byte chunks as a terminal would deliver them, and compares the keys it
 * gives by key code and character. Decode feeds each read and drains Next until it is empty. When
 * the input went quiet, it also calls Flush and drains again, so a key held back waiting for more
 * bytes, such as a lone escape, comes out only then.
 */
#include "platform/console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Platform::KeyDecoder;
using Platform::KeyInfo;
namespace Key = Platform::Key;

// One row of the table: the reads as they are fed, whether Flush follows them, and the keys
// expected in order.
struct DecodeCase {
    const char* name;
    std::vector<std::string> reads;  // bytes as they arrive, read by read
    bool quietAtEnd;                 // the input went quiet after the last read
    std::vector<KeyInfo> expected;
};

std::vector<KeyInfo> Decode(const DecodeCase& c) {
    KeyDecoder decoder;
    std::vector<KeyInfo> keys;
    for (const std::string& read : c.reads) {
        decoder.Feed({reinterpret_cast<const std::uint8_t*>(read.data()), read.size()});
        while (auto key = decoder.Next()) keys.push_back(*key);
    }
    // Without quiet, bytes the decoder still holds stay out of the result, as LoneEscapeNeedsQuiet
    // expects.
    if (c.quietAtEnd) {
        decoder.Flush();
        while (auto key = decoder.Next()) keys.push_back(*key);
    }
    return keys;
}

class KeyDecoderCases : public testing::TestWithParam<DecodeCase> {};

TEST_P(KeyDecoderCases, GivesTheKeys) {
    const std::vector<KeyInfo> keys = Decode(GetParam());
    // The sizes are asserted first, so the loop below never indexes past either vector.
    ASSERT_EQ(keys.size(), GetParam().expected.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].key, GetParam().expected[i].key) << "key " << i;
        EXPECT_EQ(keys[i].keyChar, GetParam().expected[i].keyChar) << "key " << i;
    }
}

// Each case's name becomes the test name, so names must be unique valid identifiers. Letters give
// the upper-case code with the typed character, so 'h' gives 72. A line feed reads as Enter with a
// carriage return. Unknown, invalid or overlong input yields only the keys after it.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyDecoderCases,
    testing::Values(
        DecodeCase{"LettersGiveTheUpperCaseCode", {"hT"}, false, {{72, U'h'}, {84, U'T'}}},
        DecodeCase{"DigitsAndShiftedDigits", {"15!("}, false, {{49, U'1'}, {53, U'5'}, {49, U'!'}, {57, U'('}}},
        DecodeCase{"SpaceAndPunctuation", {" -"}, false, {{Key::Spacebar, U' '}, {0, U'-'}}},
        DecodeCase{"EnterAsCarriageReturnOrLineFeed", {"\r\n"}, false,
                   {{Key::Enter, U'\r'}, {Key::Enter, U'\r'}}},
        DecodeCase{"TabAndBothBackspaces", {"\t\x7f\x08"}, false,
                   {{Key::Tab, U'\t'}, {Key::Backspace, U'\b'}, {Key::Backspace, U'\b'}}},
        DecodeCase{"ControlLetters", {"\x04\x18"}, false, {{68, U'\x04'}, {88, U'\x18'}}},
        DecodeCase{"CsiArrows", {"\x1b[A\x1b[B\x1b[C\x1b[D"}, false,
                   {{Key::UpArrow, 0}, {Key::DownArrow, 0}, {Key::RightArrow, 0}, {Key::LeftArrow, 0}}},
        DecodeCase{"ArrowsWithModifiers", {"\x1b[1;5A"}, false, {{Key::UpArrow, 0}}},
        DecodeCase{"Ss3Arrows", {"\x1bOA\x1bOD"}, false, {{Key::UpArrow, 0}, {Key::LeftArrow, 0}}},
        DecodeCase{"PageUpAndDown", {"\x1b[5~\x1b[6~"}, false, {{Key::PageUp, 0}, {Key::PageDown, 0}}},
        DecodeCase{"KeypadDigitsInApplicationMode", {"\x1bOp\x1bOq\x1bOy"}, false,
                   {{96, U'0'}, {97, U'1'}, {105, U'9'}}},
        DecodeCase{"SequenceSplitAcrossReads", {"\x1b", "[", "5", "~"}, false, {{Key::PageUp, 0}}},
        DecodeCase{"LoneEscapeNeedsQuiet", {"\x1b"}, false, {}},
        DecodeCase{"LoneEscapeAfterQuiet", {"\x1b"}, true, {{Key::Escape, U'\x1b'}}},
        DecodeCase{"EscapeFollowedByALetter", {"\x1bx"}, false, {{Key::Escape, U'\x1b'}, {88, U'x'}}},
        DecodeCase{"TwoEscapes", {"\x1b\x1b"}, true, {{Key::Escape, U'\x1b'}, {Key::Escape, U'\x1b'}}},
        DecodeCase{"MultiByteLetter", {"\xc3\xa9"}, false, {{0, U'\u00e9'}}},
        DecodeCase{"MultiByteLetterSplit", {"\xe2", "\x82", "\xac", "a"}, false, {{0, U'\u20ac'}, {65, U'a'}}},
        DecodeCase{"FourByteCharacter", {"\xf0\x9f\x98\x80"}, false, {{0, U'\U0001F600'}}},
        DecodeCase{"InvalidBytesTypeNothing", {"\xff\x80" "a"}, false, {{65, U'a'}}},
        DecodeCase{"UnknownCsiSwallowed", {"\x1b[2J\x1b[15~a"}, false, {{65, U'a'}}},
        DecodeCase{"UnknownSs3Swallowed", {"\x1bOPb"}, false, {{66, U'b'}}},
        DecodeCase{"IncompleteSequenceDroppedWhenQuiet", {"\x1b[12"}, true, {}},
        DecodeCase{"OverlongSequenceDropped", {"\x1b[" + std::string(40, '1') + "~z"}, false, {{90, U'z'}}}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A sequence too long to keep is begun in one read and ended by '~' in the next. It is dropped
// whole: the 'q' after it is the only key, and nothing is left pending.
TEST(KeyDecoder, OverlongSequenceSplitAcrossReadsIsDroppedToItsFinalByte) {
    Platform::KeyDecoder decoder;
    const std::string first = "\x1b[" + std::string(40, '1');
    const std::string second = std::string(10, '2') + "~q";
    decoder.Feed({reinterpret_cast<const std::uint8_t*>(first.data()), first.size()});
    decoder.Feed({reinterpret_cast<const std::uint8_t*>(second.data()), second.size()});
    const auto key = decoder.Next();
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->keyChar, U'q');
    EXPECT_FALSE(decoder.Next().has_value());
    EXPECT_FALSE(decoder.HasPending());
}

}  // namespace
