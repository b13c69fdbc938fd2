/*
 * Checks the Unicode text routines against fixed tables of input and expected output. The routines
 * covered are UTF-8 decoding and encoding with U+FFFD replacement, UTF-16 length, terminal cell
 * width, NFKD normalization, character categories, invariant lower-casing and the filter for text
 * shown on screen. Each case is checked on its own, and a failing case prints its input or code
 * point. Part of what the ShownText test demands comes from the support headers:
 * kObeyedCharacters, kJoinerCases and kEmojiSequenceCases.
 */
#include "platform/text/unicode.h"
#include "support/obeyed_characters.h"
#include "support/shown_characters.h"
#include "support/secure_values.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "\xE2\x82" is a valid start of a three-byte form that A breaks off, so both bytes become one
// U+FFFD and the A is kept. E0 may only be followed by A0–BF, so in "\xE0\x80\x80" no byte begins
// a valid prefix, and each of the three bytes gives its own U+FFFD.
TEST(Utf8, DecodeReplacesEachMaximalIllFormedSubpartWithOneReplacementCharacter) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    const Case cases[] = {
        {"", U""},
        {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"a\u00E9\u20AC\U0001F600"},
        {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
        {"\x80", U"\uFFFD"},                         // lone continuation byte
        {"\xFF\xFE", U"\uFFFD\uFFFD"},               // bytes that never occur
        {"\xC3", U"\uFFFD"},                         // truncated at the end
        {"\xC3" "A", U"\uFFFDA"},                    // broken by an ASCII byte, which is kept
        {"\xE2\x82" "A", U"\uFFFDA"},                // a valid prefix is one subpart
        {"\xF0\x9F\x98", U"\uFFFD"},
        {"\xC0\xAF", U"\uFFFD\uFFFD"},               // overlong two-byte form
        {"\xE0\x80\x80", U"\uFFFD\uFFFD\uFFFD"},     // overlong three-byte form
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},     // encoded surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"\xEF\xBF\xBD", U"\uFFFD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Platform::DecodeUtf8(c.bytes), c.expected) << "input of " << c.bytes.size() << " bytes";
    }
}

TEST(Utf8, EncodeWritesScalarValuesAndReplacesTheRest) {
    EXPECT_EQ(Platform::EncodeUtf8(U"A\u00E9\u20AC\U0001F600"), "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    // D800 and DFFF are surrogates and 0x110000 is above the code space, so none is a scalar
    // value. Each is written as EF BF BD, the UTF-8 of U+FFFD.
    EXPECT_EQ(Platform::EncodeUtf8(std::u32string{0xD800, 0xDFFF, 0x110000}), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    std::string out = "x";
    // AppendUtf8 adds to the end of the string and keeps the x already there. U+07FF is the
    // largest two-byte value and U+FFFF the largest three-byte value.
    Platform::AppendUtf8(out, U'\u07FF');
    Platform::AppendUtf8(out, U'\uFFFF');
    EXPECT_EQ(out, "x\xDF\xBF\xEF\xBF\xBF");
}

TEST(Utf8, Utf16LengthCountsSupplementaryCharactersTwice) {
    EXPECT_EQ(Platform::Utf16Length(""), 0u);
    EXPECT_EQ(Platform::Utf16Length("abc"), 3u);
    EXPECT_EQ(Platform::Utf16Length("\xC3\xA9\xE2\x82\xAC"), 2u);
    // U+1F600 lies above U+FFFF and needs a surrogate pair, so its 4 bytes count as 2 units.
    EXPECT_EQ(Platform::Utf16Length("\xF0\x9F\x98\x80"), 2u);
    // An invalid byte counts as one unit, as U+FFFD would, so "\xFF" followed by a gives 2.
    EXPECT_EQ(Platform::Utf16Length("\xFF" "a"), 2u);
}

TEST(CharacterWidth, CountsCellsAsATerminalDoes) {
    struct Case {
        char32_t c;
        int cells;
    };
    // Wide and full-width characters and emoji take 2 cells, while combining marks and the
    // zero-width space take 0. U+FFFD and the out-of-range 0x110000 take 1.
    for (const Case c : {Case{U'a', 1}, Case{U'\u00e9', 1}, Case{U'\u0416', 1}, Case{U'\u3042', 2}, Case{U'\ud55c', 2},
                         Case{U'\u4e2d', 2}, Case{U'\uff21', 2}, Case{U'\U0001F511', 2}, Case{U'\U0001F600', 2},
                         Case{U'\u0301', 0}, Case{U'\u0323', 0}, Case{U'\u200b', 0}, Case{U'\ufffd', 1},
                         Case{char32_t{0x110000}, 1}}) {
        EXPECT_EQ(Platform::CharacterWidth(c.c), c.cells) << std::hex << static_cast<std::uint32_t>(c.c);
    }
}

TEST(Nfkd, DecomposesCanonicallyAndByCompatibilityInCanonicalOrder) {
    struct Case {
        const char* input;
        const char* expected;
    };
    // The Hangul syllable is split into leading consonant, vowel and final consonant. The dot
    // below has combining class 220, lower than the 230 of the acute and circumflex, so it is
    // placed first. That is why a + acute + dot below is reordered, and why ệ decomposes to e, dot
    // below, circumflex.
    const Case cases[] = {
        {"plain ascii 123", "plain ascii 123"},
        {"\xC3\xA9", "e\xCC\x81"},                           // é
        {"e\xCC\x81", "e\xCC\x81"},                          // already decomposed
        {"\xE2\x84\xAB", "A\xCC\x8A"},                       // Angstrom sign
        {"\xEF\xAC\x81", "fi"},                              // ligature fi
        {"\xC2\xBD", "1\xE2\x81\x84" "2"},                   // vulgar fraction one half
        {"\xEF\xBC\xA1", "A"},                               // full-width A
        {"\xED\x95\x9C", "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB"},  // Hangul syllable
        {"a\xCC\x81\xCC\xA3", "a\xCC\xA3\xCC\x81"},          // marks reordered by combining class
        {"\xE1\xBB\x87", "e\xCC\xA3\xCC\x82"},               // ệ
        {"x\xFFy", "x\xEF\xBF\xBDy"},                        // invalid byte
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Platform::NormalizeNfkd(c.input), c.expected) << c.input;
    }
}

TEST(UnicodeCategories, ClassifyWhiteSpaceLettersAndDigits) {
    // NEL, the no-break spaces and the line and paragraph separators count as white space. The
    // zero-width space, U+180E, the byte order mark, NUL and U+001F do not.
    for (const char32_t c : {U'\t', U'\n', U'\v', U'\f', U'\r', U' ', U'\u0085', U'\u00A0', U'\u1680', U'\u2000',
                             U'\u200A', U'\u2028', U'\u2029', U'\u202F', U'\u205F', U'\u3000'}) {
        EXPECT_TRUE(Platform::IsWhiteSpace(c)) << static_cast<unsigned>(c);
    }
    for (const char32_t c : {U'a', U'0', U'\0', U'\u200B', U'\u180E', U'\uFEFF', U'\u001F'}) {
        EXPECT_FALSE(Platform::IsWhiteSpace(c)) << static_cast<unsigned>(c);
    }

    struct Case {
        char32_t c;
        bool letter, upper, lower, digit;
    };
    // Title-case, other and modifier letters are letters but neither upper nor lower case.
    // Arabic-Indic three is a decimal digit, the fraction ½ is not, and 0x110000 belongs to no
    // category.
    const Case cases[] = {
        {U'A', true, true, false, false},       {U'z', true, false, true, false},
        {U'\u00E9', true, false, true, false},  {U'\u03A9', true, true, false, false},
        {U'\u01C5', true, false, false, false},  // title-case letter
        {U'\u4E2D', true, false, false, false},  // other letter
        {U'\u02B0', true, false, false, false},  // modifier letter
        {U'7', false, false, false, true},      {U'\u0663', false, false, false, true},
        {U'\u00BD', false, false, false, false}, {U'_', false, false, false, false},
        {U' ', false, false, false, false},     {char32_t{0x110000}, false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Platform::IsLetter(c.c), c.letter) << static_cast<unsigned>(c.c);
        EXPECT_EQ(Platform::IsUpperLetter(c.c), c.upper) << static_cast<unsigned>(c.c);
        EXPECT_EQ(Platform::IsLowerLetter(c.c), c.lower) << static_cast<unsigned>(c.c);
        EXPECT_EQ(Platform::IsDecimalDigit(c.c), c.digit) << static_cast<unsigned>(c.c);
    }
}

TEST(CaseMapping, LowerCasesEveryScriptOneCodePointAtATime) {
    EXPECT_EQ(Platform::ToLowerInvariant(U'A'), U'a');
    EXPECT_EQ(Platform::ToLowerInvariant(U'a'), U'a');
    EXPECT_EQ(Platform::ToLowerInvariant(U'\u0391'), U'\u03B1');
    EXPECT_EQ(Platform::ToLowerInvariant(U'1'), U'1');
    // The string form lower-cases each code point of UTF-8 text, including Latin-1, Greek and
    // Cyrillic. Spaces, digits and letters that are already lower case are left as they are.
    EXPECT_EQ(Platform::ToLowerInvariant("ABANDON Zoo \xC3\x80\xC3\x89 \xCE\xA9 \xD0\x96"),
              "abandon zoo \xC3\xA0\xC3\xA9 \xCF\x89 \xD0\xB6");
    // An invalid byte is not carried through; it becomes the three UTF-8 bytes of U+FFFD.
    EXPECT_EQ(Platform::ToLowerInvariant("A\xFF"), "a\xEF\xBF\xBD");
}

// Text from outside shows only what may be shown as it is; every other code point, and every
// invalid byte, becomes U+FFFD.
TEST(ShownText, ShowsOnlyTheCategoriesThatMayBeShown) {
    // Each character in kObeyedCharacters, put between a and b, comes out as a single U+FFFD while
    // both letters are kept.
    for (const char32_t c : kObeyedCharacters) {
        const std::string text = std::string("a").append(Utf8Of(c)).append("b");
        EXPECT_EQ(Platform::ShownText(text), std::string("a\uFFFDb")) << static_cast<unsigned>(c);
    }
    struct Case {
        const char* text;
        const char* shown;
    };
    // Letters, marks, no-break and ideographic spaces, U+FFFD and emoji pass unchanged.
    // Separators, format characters, private use, unassigned code points, noncharacters and
    // invalid bytes each become one U+FFFD. So does a joiner with nothing before it.
    const Case cases[] = {
        {"plain words 12.", "plain words 12."},
        {"\u00a0\u00e9\u00ff\u0100\u061b\u0301\u3000\uFFFD\U0001F600", "\u00a0\u00e9\u00ff\u0100\u061b\u0301\u3000\uFFFD\U0001F600"},
        {"a\u2028b\u2029c", "a\uFFFDb\uFFFDc"},                    // line and paragraph separators
        {"\u200b\u00ad\u2060\uFEFF\U000E0041", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},  // format characters
        {"\uE000\U000F0000\U0010FFFD", "\uFFFD\uFFFD\uFFFD"},          // private use
        {"\u0378\uFFFF\U0010FFFF", "\uFFFD\uFFFD\uFFFD"},              // unassigned and noncharacters
        {"x\xff\xc2y", "x\uFFFD\uFFFDy"},                              // invalid bytes
        {"\u200Dy", "\uFFFDy"},                                         // a joiner that starts the text
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Platform::ShownText(c.text), c.shown) << c.text;
    }
    // Each pair from the support headers gives a text and the exact form ShownText must return for
    // it.
    for (const auto& [text, shown] : kJoinerCases) {
        EXPECT_EQ(Platform::ShownText(text), shown) << text;
    }
    for (const auto& [text, shown] : kEmojiSequenceCases) {
        EXPECT_EQ(Platform::ShownText(text), shown) << text;
    }
}

}  // namespace
