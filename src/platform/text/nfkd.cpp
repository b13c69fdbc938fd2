#include "platform/text/unicode.h"

#include <utf8proc.h>

#include <new>

namespace Platform {

SecureString NormalizeNfkd(std::string_view text) {
    // utf8proc stops at invalid UTF-8, so the text is first made valid with U+FFFD.
    const SecureString valid = EncodeUtf8(DecodeUtf8(text));
    constexpr auto kOptions =
        static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT | UTF8PROC_STABLE);
    const auto* input = reinterpret_cast<const utf8proc_uint8_t*>(valid.data());
    const auto inputSize = static_cast<utf8proc_ssize_t>(valid.size());

    // The first call measures, the second decomposes and puts marks in canonical order.
    SecureVector<utf8proc_int32_t> codePoints;
    utf8proc_ssize_t count = utf8proc_decompose(input, inputSize, nullptr, 0, kOptions);
    if (count > 0) {
        codePoints.resize(static_cast<std::size_t>(count));
        count = utf8proc_decompose(input, inputSize, codePoints.data(), count, kOptions);
    }
    if (count < 0) {
        // Once the input is valid UTF-8, only running out of memory is left.
        throw std::bad_alloc();
    }
    SecureString result;
    result.reserve(valid.size());
    for (const utf8proc_int32_t c : codePoints) {
        AppendUtf8(result, static_cast<char32_t>(c));
    }
    return result;
}

}  // namespace Platform
