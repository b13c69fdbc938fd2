/*
 * Lowercases code points and UTF-8 text through utf8proc, passing values above 0x10FFFF through
 * unchanged.
 */
#include "platform/text/unicode.h"

#include <utf8proc.h>

namespace Platform {

char32_t ToLowerInvariant(char32_t c) {
    if (c > 0x10FFFF) {
        return c;
    }
    return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(c)));
}

SecureString ToLowerInvariant(std::string_view text) {
    SecureString result;
    // Only a first guess: lowercasing can change a character's UTF-8 length.
    result.reserve(text.size());
    for (const char32_t c : DecodeUtf8(text)) {
        AppendUtf8(result, ToLowerInvariant(c));
    }
    return result;
}

}  // namespace Platform
