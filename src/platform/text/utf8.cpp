/*
 * Converts between UTF-8 bytes and code points. DecodeUtf8At reads one code point at a byte
 * offset, using ClassifyLead's table of lead bytes and allowed second-byte ranges. DecodeUtf8 and
 * Utf16Length walk a text by calling it until the offset reaches the end. The single-code-point
 * EncodeUtf8 builds 1 to 4 bytes, and the string overload appends them one code point at a time.
 * Decoding never fails: each ill-formed part yields U+FFFD, and every step moves forward by at
 * least one byte.
 */
#include "platform/text/unicode.h"

namespace Platform {

namespace {

constexpr char32_t kReplacement = kReplacementCharacter;

// Surrogates D800..DFFF and anything above 10FFFF are not scalar values, so EncodeUtf8 writes them
// as U+FFFD.
bool IsScalarValue(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// Range of the byte that may follow the lead byte; later continuation bytes are 80..BF. The
// narrowed ranges keep out overlong forms, surrogates and values above U+10FFFF.
struct LeadInfo {
    // The number of bytes after the lead, 1 to 3; -1 marks a byte that cannot start a sequence
    // (80..C1, F5..FF), which is decoded as one U+FFFD on its own.
    int continuationCount;
    std::uint8_t secondMin;
    std::uint8_t secondMax;
};

LeadInfo ClassifyLead(std::uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return {1, 0x80, 0xBF};
    if (lead == 0xE0) return {2, 0xA0, 0xBF};
    if (lead == 0xED) return {2, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF) return {2, 0x80, 0xBF};
    if (lead == 0xF0) return {3, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3) return {3, 0x80, 0xBF};
    if (lead == 0xF4) return {3, 0x80, 0x8F};
    return {-1, 0, 0};
}

}  // namespace

DecodedCodePoint DecodeUtf8At(std::string_view text, std::size_t at) {
    const auto byteAt = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byteAt(at);
    if (lead < 0x80) {
        return {lead, at + 1};
    }
    const LeadInfo info = ClassifyLead(lead);
    if (info.continuationCount < 0) {
        return {kReplacement, at + 1};
    }
    // Each maximal ill-formed subpart becomes one U+FFFD and the byte that broke it is read again
    // as the start of what follows, as Unicode recommends.
    char32_t value = lead & (0x3F >> info.continuationCount);
    std::size_t next = at + 1;
    // Example: E0 80 fails the A0..BF range at its second byte, so this returns U+FFFD with next
    // at the 80, which is then read alone as a second U+FFFD. A truncated F0 9F 98 at the text's
    // end gives one U+FFFD for all three bytes.
    for (int k = 0; k < info.continuationCount; ++k, ++next) {
        const std::uint8_t min = k == 0 ? info.secondMin : 0x80;
        const std::uint8_t max = k == 0 ? info.secondMax : 0xBF;
        if (next >= text.size() || byteAt(next) < min || byteAt(next) > max) {
            return {kReplacement, next};
        }
        value = (value << 6) | (byteAt(next) & 0x3F);
    }
    return {value, next};
}

SecureU32String DecodeUtf8(std::string_view text) {
    SecureU32String result;
    // A code point takes at least one byte, so this single reservation is never outgrown.
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const DecodedCodePoint decoded = DecodeUtf8At(text, i);
        result.push_back(decoded.value);
        i = decoded.next;
    }
    return result;
}

Utf8Bytes EncodeUtf8(char32_t codePoint) {
    const char32_t c = IsScalarValue(codePoint) ? codePoint : kReplacement;
    if (c < 0x80) {
        return {{static_cast<char>(c)}, 1};
    }
    // Example: U+00E9 becomes C3 A9, from 0xC0 | (0xE9 >> 6) and 0x80 | (0xE9 & 0x3F).
    if (c < 0x800) {
        return {{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))}, 2};
    }
    if (c < 0x10000) {
        return {{static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                 static_cast<char>(0x80 | (c & 0x3F))},
                3};
    }
    return {{static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
             static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))},
            4};
}

SecureString EncodeUtf8(std::u32string_view codePoints) {
    SecureString result;
    // One byte per code point is the least needed; multi-byte encodings grow the string beyond
    // this.
    result.reserve(codePoints.size());
    for (const char32_t c : codePoints) {
        AppendUtf8(result, c);
    }
    return result;
}

std::size_t Utf16Length(std::string_view text) {
    std::size_t length = 0;
    for (const char32_t c : DecodeUtf8(text)) {
        // Code points above FFFF take a surrogate pair; each U+FFFD made from invalid bytes counts
        // as one unit.
        length += c > 0xFFFF ? 2 : 1;
    }
    return length;
}

}  // namespace Platform
