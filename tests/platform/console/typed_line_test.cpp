/*
 * Tests TypedLine, the model of a line being typed, with no console involved. Typed replays steps,
 * each a character, a raw byte or a Backspace, through Append, AppendRawByte and RemoveLast. Each
 * case then compares the bytes held, the shown picture, the masked picture and the character
 * count. A second test checks that a picture begun at a character index equals the whole picture
 * from there, with starts past the end giving an empty picture.
 */
#include "platform/console/typed_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// The line as held and as drawn, straight from the model: for each way of typing, the bytes the
// line gives back, what its echo draws and what its masked echo draws (a star for each UTF-16 code
// unit).
namespace {

using Platform::LineEcho;
using Platform::TypedLine;

// A byte kept as typed rather than as a character; it is drawn as U+FFFD.
struct RawByte {
    std::uint8_t byte;
};
struct Backspace {};
using Step = std::variant<char32_t, RawByte, Backspace>;

// The variant decides the call: char32_t goes to Append, RawByte to AppendRawByte, and the
// remaining alternative, Backspace, to RemoveLast.
TypedLine Typed(const std::vector<Step>& steps) {
    TypedLine line;
    for (const Step& step : steps) {
        if (const char32_t* character = std::get_if<char32_t>(&step)) {
            line.Append(*character);
        } else if (const RawByte* raw = std::get_if<RawByte>(&step)) {
            line.AppendRawByte(raw->byte);
        } else {
            line.RemoveLast();
        }
    }
    return line;
}

// Copies the secure picture into an ordinary u32string so that EXPECT_EQ can compare and print it.
std::u32string Picture(const TypedLine& line, LineEcho echo, std::size_t first = 0) {
    const Platform::SecureU32String picture = line.Picture(echo, first);
    return std::u32string(picture.begin(), picture.end());
}

TEST(TypedLine, HoldsTheBytesTypedAndDrawsEachCharacterAsShown) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::string bytes;
        std::u32string picture;
        std::size_t characters;
        std::size_t stars;  // one for each UTF-16 code unit, as a password's length counts
    };
    // The emoji is one character but two stars, because U+1F511 is a surrogate pair in UTF-16. Two
    // emoji joined by U+200D give 2 + 1 + 2 = 5 stars and 3 characters.
    const Case cases[] = {
        {"ASCII", {U'a', U'b', U'c'}, "abc", U"abc", 3, 3},
        {"two- and three-byte characters", {U'\u00e9', U'\u4e2d'}, "\xc3\xa9\xe4\xb8\xad", U"\u00e9\u4e2d", 2, 2},
        {"an emoji", {U'\U0001F511'}, "\xf0\x9f\x94\x91", U"\U0001F511", 1, 2},
        {"a raw byte is kept and shows as U+FFFD", {U'a', RawByte{0xff}, U'b'}, "a\xff" "b", U"a\ufffdb", 3, 3},
        {"a mark joins its character", {U'e', U'\u0301'}, "e\xcc\x81", U"e\u0301", 2, 2},
        {"a mark before any character of width is held, not drawn", {U'\u0301', U'a'}, "\xcc\x81" "a", U"a", 2, 2},
        {"a joiner between two letters", {U'a', U'\u200c', U'b'}, "a\xe2\x80\x8c" "b", U"a\u200cb", 3, 3},
        {"a joiner at the end stands alone", {U'a', U'\u200d'}, "a\xe2\x80\x8d", U"a\ufffd", 2, 2},
        {"a joiner between emoji", {U'\U0001F600', U'\u200d', U'\U0001F600'},
         "\xf0\x9f\x98\x80\xe2\x80\x8d\xf0\x9f\x98\x80", U"\U0001F600\ufffd\U0001F600", 3, 5},
        {"a format character", {U'a', U'\u200b', U'b'}, "a\xe2\x80\x8b" "b", U"a\ufffdb", 3, 3},
        {"Backspace takes the last character", {U'a', U'\u4e2d', Backspace{}}, "a", U"a", 1, 1},
        {"Backspace takes a raw byte whole", {U'a', RawByte{0xc3}, Backspace{}}, "a", U"a", 1, 1},
        {"Backspace takes a mark and leaves its character", {U'e', U'\u0301', Backspace{}}, "e", U"e", 1, 1},
        {"Backspace on an empty line", {Backspace{}}, "", U"", 0, 0},
    };
    for (const Case& c : cases) {
        const TypedLine line = Typed(c.steps);
        EXPECT_EQ(std::string(line.Bytes()), c.bytes) << c.name;
        EXPECT_EQ(Picture(line, LineEcho::Shown), c.picture) << c.name;
        EXPECT_EQ(Picture(line, LineEcho::Masked), std::u32string(c.stars, U'*')) << c.name;
        EXPECT_EQ(line.Size(), c.characters) << c.name;
    }
}

// Drawing from a character on gives what the whole picture gives from there, judged by the
// neighbours before it too.
TEST(TypedLine, APictureFromACharacterOnIsThePictureOfTheWholeLineFromThere) {
    // Index 3 is the mark after b, and it is drawn because b before it has width. The masked
    // picture from index 2 counts b, the mark and c as three stars.
    const TypedLine line = Typed({U'a', U'\u200c', U'b', U'\u0301', U'c'});
    EXPECT_EQ(Picture(line, LineEcho::Shown, 1), U"\u200cb\u0301c");
    EXPECT_EQ(Picture(line, LineEcho::Shown, 3), U"\u0301c");
    EXPECT_EQ(Picture(line, LineEcho::Shown, 5), U"");
    EXPECT_EQ(Picture(line, LineEcho::Shown, 9), U"");
    EXPECT_EQ(Picture(line, LineEcho::Masked, 2), U"***");
    EXPECT_EQ(Picture(line, LineEcho::Masked, 9), U"");

    // Here the marks at 0 and 1 have no character of width before them, so a picture starting at 1
    // leaves that mark out and gives only a and its mark.
    const TypedLine marksFirst = Typed({U'\u0301', U'\u0301', U'a', U'\u0301'});
    EXPECT_EQ(Picture(marksFirst, LineEcho::Shown, 1), U"a\u0301") << "no character of width before it";
}

}  // namespace
