#include "platform/text/unicode.h"

namespace Platform {

SecureString ShownText(std::string_view text) {
    SecureU32String codePoints = DecodeUtf8(text);
    ForEachShownCodePoint(codePoints, [&](std::size_t i, char32_t shown) { codePoints[i] = shown; });
    return EncodeUtf8(codePoints);
}

}  // namespace Platform
