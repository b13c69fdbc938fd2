// Imported files and typed text reach the text layer as arbitrary bytes: decoding, normalising
// and case mapping must never crash and must keep their invariants on any input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/memory/secure_containers.h"
#include "platform/text/unicode.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

bool IsScalarValue(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const Platform::SecureU32String decoded = Platform::DecodeUtf8(text);
    std::size_t utf16 = 0;
    for (const char32_t c : decoded) {
        Require(IsScalarValue(c));
        utf16 += c > 0xFFFF ? 2 : 1;
    }
    Require(decoded.size() <= size);
    Require(Platform::Utf16Length(text) == utf16);

    // Valid UTF-8 comes back unchanged through decode and encode; anything decodes to the same
    // code points after one round.
    const Platform::SecureString encoded = Platform::EncodeUtf8(decoded);
    Require(Platform::DecodeUtf8(encoded) == decoded);
    if (decoded.find(U'\uFFFD') == std::u32string::npos) {
        Require(std::string_view(encoded) == text);
    }

    // NFKD is idempotent and its output is valid UTF-8.
    const Platform::SecureString nfkd = Platform::NormalizeNfkd(text);
    Require(Platform::EncodeUtf8(Platform::DecodeUtf8(nfkd)) == nfkd);
    Require(Platform::NormalizeNfkd(nfkd) == nfkd);

    // Simple lower-casing maps one code point to one.
    const Platform::SecureString lower = Platform::ToLowerInvariant(text);
    Require(Platform::DecodeUtf8(lower).size() == decoded.size());
    // What may be shown keeps one code point for each, and holds only characters shown as they
    // are and joiners between two of them.
    const Platform::SecureU32String shown = Platform::DecodeUtf8(Platform::ShownText(text));
    Require(shown.size() == decoded.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const bool inside = i > 0 && i + 1 < shown.size() && Platform::IsShownAsItIs(shown[i - 1]) &&
                            Platform::IsShownAsItIs(shown[i + 1]);
        Require(Platform::IsShownAsItIs(shown[i]) || (Platform::IsJoiner(shown[i]) && inside));
    }
    // What is shown is shown again as it is: no character of it joins a neighbour that showing it
    // made, so the cells counted for it are the cells drawn.
    const Platform::SecureString shownText = Platform::EncodeUtf8(shown);
    Require(Platform::ShownText(shownText) == shownText);
    for (const char32_t c : decoded) {
        Platform::IsWhiteSpace(c);
        Platform::IsLetter(c);
        Platform::IsDecimalDigit(c);
    }
    return 0;
}
