#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/memory/secure_containers.h"

// Text helpers over utf8proc. All text of the program is UTF-8; these helpers are
// culture-invariant. Any text may be a secret (a word, a passphrase, a decrypted line), so every
// text they make is held in a secure string.
namespace Platform {

// Stands for what cannot be shown as it is.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Code points of the text; every maximal ill-formed subpart (Unicode chapter 3) becomes one
// U+FFFD.
SecureU32String DecodeUtf8(std::string_view text);
// The code point that begins at byte `at` (< text.size()) as DecodeUtf8 reads it, and where the
// next one begins; nothing is copied.
struct DecodedCodePoint {
    char32_t value;
    std::size_t next;
};
DecodedCodePoint DecodeUtf8At(std::string_view text, std::size_t at);
// UTF-8 of the code points; a value that is no Unicode scalar value (a surrogate, above
// U+10FFFF) is written as U+FFFD.
SecureString EncodeUtf8(std::u32string_view codePoints);
// The UTF-8 bytes of one code point, 1 to 4 of them.
struct Utf8Bytes {
    char bytes[4];
    std::size_t size;
    std::string_view view() const { return {bytes, size}; }
};
Utf8Bytes EncodeUtf8(char32_t codePoint);
template <typename String>
void AppendUtf8(String& out, char32_t codePoint) {
    out += EncodeUtf8(codePoint).view();
}

// True for the characters that reach the terminal as they are: those of the general categories
// L, M, N, P, S and Zs (letters, marks, numbers, punctuation, symbols, spaces). Controls, format
// characters, line and paragraph separators, surrogates, private use, unassigned code points and
// values above U+10FFFF are not among them.
bool IsShownAsItIs(char32_t c);
// The zero-width non-joiner and joiner, U+200C and U+200D: shown only inside a sequence.
inline bool IsJoiner(char32_t c) { return c == 0x200C || c == 0x200D; }
// The characters whose cells a terminal decides by the character before or after them: joiners,
// presentation selectors, skin-tone modifiers, the keycap mark and regional indicators. Terminals
// disagree on how many cells they join into, so such a sequence is never sent as it is.
bool DependsOnNeighbours(char32_t c);
// What the terminal gets for the code point c between the code points before and after it (0 at
// either end of the text): c when it is shown as it is and no terminal would give it cells of its
// neighbours or its neighbours cells of it; else U+FFFD. A joiner is sent only between two
// characters shown as they are, neither of them part of an emoji; a skin-tone modifier, a
// presentation selector or a keycap mark after the character it would change, and a regional
// indicator after another, become U+FFFD, so each character keeps the cells counted for it.
char32_t ShownCodePoint(char32_t before, char32_t c, char32_t after);
// Calls shown(i, code point) with each code point of the text as ShownCodePoint gives it; shown may
// replace code point i in place, as each is judged by its neighbours as they came.
template <typename Shown>
void ForEachShownCodePoint(std::u32string_view codePoints, Shown shown) {
    char32_t before = 0;
    for (std::size_t i = 0; i < codePoints.size(); ++i) {
        const char32_t c = codePoints[i];
        shown(i, ShownCodePoint(before, c, i + 1 < codePoints.size() ? codePoints[i + 1] : 0));
        before = c;
    }
}
// Text from outside the program (a file, a QR code, a typed line) as it may be shown: every code
// point ShownCodePoint does not let through, line breaks and the bell included, and every invalid
// byte, becomes U+FFFD.
SecureString ShownText(std::string_view text);

// Unicode Normalization Form KD of the text (invalid bytes become U+FFFD first).
SecureString NormalizeNfkd(std::string_view text);

// Unicode categories: white space (White_Space property), letters (L*), upper-case letters (Lu),
// lower-case letters (Ll), decimal digits (Nd).
bool IsWhiteSpace(char32_t c);
bool IsLetter(char32_t c);
bool IsUpperLetter(char32_t c);
bool IsLowerLetter(char32_t c);
bool IsDecimalDigit(char32_t c);

// Culture-invariant simple lower-casing (one code point to one; invalid bytes become U+FFFD).
char32_t ToLowerInvariant(char32_t c);
SecureString ToLowerInvariant(std::string_view text);

// The cells a terminal gives the character: 2 for East Asian wide characters and emoji, 0 for
// combining marks and other characters of no width (which join the cell before them), else 1.
int CharacterWidth(char32_t c);

// Length of the text in UTF-16 code units (a character outside the Basic Multilingual Plane
// counts two), which is how the screens count typed characters.
std::size_t Utf16Length(std::string_view text);

}  // namespace Platform
