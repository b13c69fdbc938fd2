#include "platform/text/unicode.h"

namespace Platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsScalarValue(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// Range of the byte that may follow the lead byte; later continuation bytes are 80..BF. The
// narrowed ranges keep out overlong forms, surrogates and values above U+10FFFF.
struct LeadInfo {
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

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string result;
    result.reserve(text.size());
    const auto byteAt = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    std::size_t i = 0;
    while (i < text.size()) {
        const std::uint8_t lead = byteAt(i);
        if (lead < 0x80) {
            result.push_back(lead);
            ++i;
            continue;
        }
        const LeadInfo info = ClassifyLead(lead);
        if (info.continuationCount < 0) {
            result.push_back(kReplacement);
            ++i;
            continue;
        }
        // Each maximal ill-formed subpart becomes one U+FFFD and the byte that broke it is read
        // again as the start of what follows, as Unicode recommends.
        char32_t value = lead & (0x3F >> info.continuationCount);
        std::size_t next = i + 1;
        bool complete = true;
        for (int k = 0; k < info.continuationCount; ++k, ++next) {
            const std::uint8_t min = k == 0 ? info.secondMin : 0x80;
            const std::uint8_t max = k == 0 ? info.secondMax : 0xBF;
            if (next >= text.size() || byteAt(next) < min || byteAt(next) > max) {
                complete = false;
                break;
            }
            value = (value << 6) | (byteAt(next) & 0x3F);
        }
        result.push_back(complete ? value : kReplacement);
        i = next;
    }
    return result;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
    const char32_t c = IsScalarValue(codePoint) ? codePoint : kReplacement;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string EncodeUtf8(std::u32string_view codePoints) {
    std::string result;
    result.reserve(codePoints.size());
    for (const char32_t c : codePoints) {
        AppendUtf8(result, c);
    }
    return result;
}

std::size_t Utf16Length(std::string_view text) {
    std::size_t length = 0;
    for (const char32_t c : DecodeUtf8(text)) {
        length += c > 0xFFFF ? 2 : 1;
    }
    return length;
}

}  // namespace Platform
