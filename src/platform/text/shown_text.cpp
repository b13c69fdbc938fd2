#include "platform/text/unicode.h"

namespace Platform {

bool IsObeyedNotShown(char32_t c) {
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    const bool reordering = c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
                            (c >= 0x2066 && c <= 0x2069);
    const bool noCharacter = (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF;
    return control || reordering || noCharacter;
}

SecureString ShownText(std::string_view text) {
    SecureU32String codePoints = DecodeUtf8(text);
    for (char32_t& c : codePoints) {
        if (IsObeyedNotShown(c)) {
            c = kReplacementCharacter;
        }
    }
    return EncodeUtf8(codePoints);
}

}  // namespace Platform
