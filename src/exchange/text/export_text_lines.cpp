#include "exchange/text/export_text_lines.h"

#include <algorithm>
#include <charconv>

#include "platform/text/unicode.h"

namespace Program {

namespace {

bool IsNumberWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsContinuationByte(std::uint8_t byte) { return byte >= 0x80 && byte <= 0xBF; }

// A cut before this byte leaves decoding unchanged: either the byte cannot continue a sequence,
// so the decoder starts afresh there anyway, or three continuation bytes precede it, so no
// sequence begun earlier (at most four bytes long) reaches it.
bool IsNeutralCut(std::span<const std::uint8_t> bytes, std::size_t at) {
    if (!IsContinuationByte(bytes[at])) {
        return true;
    }
    return at >= 3 && IsContinuationByte(bytes[at - 1]) && IsContinuationByte(bytes[at - 2]) &&
           IsContinuationByte(bytes[at - 3]);
}

// Where the first ill-formed sequence of the text begins; its size when there is none.
std::size_t FirstIllFormed(std::string_view text) {
    constexpr std::string_view kEncodedReplacement = "\xEF\xBF\xBD";
    std::size_t at = 0;
    while (at < text.size()) {
        const Platform::DecodedCodePoint decoded = NextCodePoint(text, at);
        if (decoded.value == Platform::kReplacementCharacter &&
            text.substr(at, decoded.next - at) != kEncodedReplacement) {
            return at;
        }
        at = decoded.next;
    }
    return text.size();
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

Platform::SecureString DecodeExportText(std::span<const std::uint8_t> bytes) {
    // Decoded in slices so that a large file needs no code-point copy of its whole length.
    constexpr std::size_t kSlice = 1 << 16;
    const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Plain ASCII, the usual export, decodes to itself.
    if (std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t byte) { return byte < 0x80; })) {
        return Platform::SecureString(all);
    }
    Platform::SecureString text;
    text.reserve(bytes.size());
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = std::min(bytes.size(), start + kSlice);
        while (end < bytes.size() && !IsNeutralCut(bytes, end)) {
            ++end;
        }
        text += Platform::EncodeUtf8(Platform::DecodeUtf8(all.substr(start, end - start)));
        start = end;
    }
    return text;
}

std::string_view DecodeExportLine(std::string_view line, Platform::SecureString& decoded) {
    const std::size_t wellFormed = FirstIllFormed(line);
    if (wellFormed == line.size()) {
        return line;
    }
    std::size_t size = wellFormed;
    for (std::size_t at = wellFormed; at < line.size();) {
        const Platform::DecodedCodePoint next = Platform::DecodeUtf8At(line, at);
        size += Platform::EncodeUtf8(next.value).size;
        at = next.next;
    }
    // The storage grows only for a longer line than any before; shrinking wipes what the last
    // line left past this one's end.
    if (size > decoded.capacity()) {
        decoded.clear();
        decoded.reserve(size);
    }
    decoded.resize(size);
    char* out = std::copy_n(line.data(), wellFormed, decoded.data());
    for (std::size_t at = wellFormed; at < line.size();) {
        const Platform::DecodedCodePoint next = Platform::DecodeUtf8At(line, at);
        const Platform::Utf8Bytes bytes = Platform::EncodeUtf8(next.value);
        out = std::copy_n(bytes.bytes, bytes.size, out);
        at = next.next;
    }
    return decoded;
}

std::optional<std::string_view> ExportTextLines::Next() {
    if (done_) {
        return std::nullopt;
    }
    const std::size_t end = rest_.find('\n');
    if (end == std::string_view::npos) {
        done_ = true;
        return rest_;
    }
    std::string_view line = rest_.substr(0, end);
    rest_.remove_prefix(end + 1);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

std::optional<std::string_view> SpaceTokens::Next() {
    const std::size_t start = rest_.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        rest_ = {};
        return std::nullopt;
    }
    rest_.remove_prefix(start);
    const std::string_view token = rest_.substr(0, rest_.find(' '));
    rest_.remove_prefix(token.size());
    return token;
}

bool ReadsAsInt32(std::string_view text) {
    while (!text.empty() && IsNumberWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsNumberWhiteSpace(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return false;
        }
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

ExportLineKind ClassifyExportLine(std::string_view trimmed) {
    if (trimmed.empty()) {
        return ExportLineKind::Empty;
    }
    // One look at the first character settles most lines, which a huge file has many of.
    switch (trimmed.front()) {
        case 'D':
            return StartsWith(trimmed, "Date:") ? ExportLineKind::DateLine : ExportLineKind::Other;
        case 'N':
            return StartsWith(trimmed, "Note:") ? ExportLineKind::NoteLine : ExportLineKind::Other;
        case 'M':
            return trimmed == "Mnemonic Seed" ? ExportLineKind::MnemonicHeading : ExportLineKind::Other;
        case 'P':
            return trimmed == "Passphrase" ? ExportLineKind::PassphraseHeading : ExportLineKind::Other;
        case 'B':
            if (trimmed == "BIP39 Seed") return ExportLineKind::Bip39SeedHeading;
            if (trimmed == "BIP32 Root Key") return ExportLineKind::Bip32RootKeyHeading;
            return ExportLineKind::Other;
        case '-':
            return StartsWith(trimmed, "---- New Export") ? ExportLineKind::NewExportMarker : ExportLineKind::Other;
        case '=':
            return std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return c == '='; })
                       ? ExportLineKind::SeparatorRow
                       : ExportLineKind::Other;
        default:
            return ExportLineKind::Other;
    }
}

}  // namespace Program
