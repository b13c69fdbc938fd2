#include "platform/text/white_space.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/text/unicode.h"

namespace Platform {

namespace {

bool IsContinuationByte(char byte) {
    const auto value = static_cast<std::uint8_t>(byte);
    return value >= 0x80 && value <= 0xBF;
}

// The White_Space characters of ASCII: TAB..CR and the space.
bool IsAsciiWhiteSpace(std::uint8_t byte) { return (byte >= 0x09 && byte <= 0x0D) || byte == 0x20; }

// The one code point that the bytes encode; U+FFFD when they are not exactly one. Nothing is
// copied: long runs of white space in a hostile file are trimmed at the cost of a scan.
char32_t DecodeOne(std::string_view bytes) {
    const DecodedCodePoint decoded = DecodeUtf8At(bytes, 0);
    return decoded.next == bytes.size() ? decoded.value : 0xFFFD;
}

}  // namespace

std::size_t LeadingWhiteSpaceLength(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    const auto lead = static_cast<std::uint8_t>(text.front());
    // ASCII, by far the most common, needs no decoding.
    if (lead < 0x80) {
        return IsAsciiWhiteSpace(lead) ? 1 : 0;
    }
    const std::size_t length =
        std::min<std::size_t>(lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1, text.size());
    return IsWhiteSpace(DecodeOne(text.substr(0, length))) ? length : 0;
}

std::string_view TrimWhiteSpace(std::string_view text) {
    while (const std::size_t length = LeadingWhiteSpaceLength(text)) {
        text.remove_prefix(length);
    }
    while (!text.empty()) {
        const auto last = static_cast<std::uint8_t>(text.back());
        if (last < 0x80) {
            if (!IsAsciiWhiteSpace(last)) {
                break;
            }
            text.remove_suffix(1);
            continue;
        }
        // Back to the start of the last code point: at most three continuation bytes precede it.
        std::size_t begin = text.size() - 1;
        while (begin > 0 && text.size() - begin < 4 && IsContinuationByte(text[begin])) {
            --begin;
        }
        if (!IsWhiteSpace(DecodeOne(text.substr(begin)))) {
            break;
        }
        text.remove_suffix(text.size() - begin);
    }
    return text;
}

bool IsBlank(std::string_view text) { return TrimWhiteSpace(text).empty(); }

}  // namespace Platform
