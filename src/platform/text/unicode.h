#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/crypto/secure_containers.h"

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

// True for what a terminal would act on rather than show: the C0 and C1 controls and DEL, the
// bidirectional marks, embeddings, overrides and isolates that reorder what follows, and values
// that are no character (surrogates, above U+10FFFF).
bool IsObeyedNotShown(char32_t c);
// Text from outside the program (a file, a QR code) as it may be shown: every such code point,
// line breaks and the bell included, and every invalid byte, becomes U+FFFD.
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
