/*
 * Converts bytes to padded Base64 text and back, both in secure storage. Encoding packs each three
 * bytes into a 24-bit group and writes four alphabet characters, with '=' for the bytes the last
 * group lacks. Decoding looks each character up in a table built at compile time from the
 * alphabet, checks the whole text in a first pass and then fills output sized exactly in a second.
 */
#include "platform/text/base64.h"

#include <algorithm>
#include <array>

#include "platform/errors.h"

namespace Platform {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Both marks are negative, so they never clash with an alphabet index from 0 to 63; '=' is not in
// the alphabet and so reads as kInvalid.
constexpr std::int8_t kSkipped = -2;
constexpr std::int8_t kInvalid = -1;

constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    table.fill(kInvalid);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    }
    for (const char c : {' ', '\t', '\r', '\n'}) {
        table[static_cast<unsigned char>(c)] = kSkipped;
    }
    return table;
}

constexpr std::array<std::int8_t, 256> kDecodeTable = MakeDecodeTable();

[[noreturn]] void Reject() { throw Program::FormatError("The text is not valid Base64."); }

}  // namespace

SecureString EncodeBase64(std::span<const std::uint8_t> bytes) {
    SecureString text;
    // Four characters for each started group of three: 4 bytes give (4 + 2) / 3 * 4 = 8
    // characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (count > 1) {
            group |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        }
        if (count > 2) {
            group |= bytes[i + 2];
        }
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        // One byte 0x4D in the last group gives the six-bit fields 19 and 16, so "TQ==".
        text += count > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        text += count > 2 ? kAlphabet[group & 63] : '=';
    }
    return text;
}

SecureBytes DecodeBase64(std::string_view text) {
    // First pass: count the significant characters and find where the padding starts, so the
    // rules are checked before any output is made.
    std::size_t significant = 0;
    std::size_t padding = 0;
    for (const char c : text) {
        const std::int8_t value = kDecodeTable[static_cast<unsigned char>(c)];
        if (value == kSkipped) {
            continue;
        }
        // '=' is tested before kInvalid because the table marks it invalid; it still counts toward
        // the multiple of 4.
        if (c == '=') {
            ++padding;
        } else if (value == kInvalid || padding > 0) {
            // A character outside the alphabet, or data after an '='.
            Reject();
        }
        ++significant;
    }
    // Data after an '=' was already rejected, so any padding stands at the end; "AB==" has 4
    // significant characters and padding 2.
    if (significant % 4 != 0 || padding > 2) {
        Reject();
    }

    // For "AB==" this is 4 / 4 * 3 - 2 = 1 byte.
    SecureBytes bytes(significant / 4 * 3 - padding);
    std::size_t written = 0;
    std::uint32_t group = 0;
    int groupLength = 0;
    for (const char c : text) {
        const std::int8_t value = kDecodeTable[static_cast<unsigned char>(c)];
        if (value == kSkipped) {
            continue;
        }
        // Only an '=' reaches here with a negative value, and it adds six zero bits so the group
        // still fills to 24 bits.
        group = (group << 6) | static_cast<std::uint32_t>(value < 0 ? 0 : value);
        if (++groupLength < 4) {
            continue;
        }
        const std::uint8_t decoded[3] = {static_cast<std::uint8_t>(group >> 16), static_cast<std::uint8_t>(group >> 8),
                                         static_cast<std::uint8_t>(group)};
        // The bound drops the bytes padding stands for: for "AB==" only decoded[0] is kept.
        for (int i = 0; i < 3 && written < bytes.size(); ++i) {
            bytes[written++] = decoded[i];
        }
        group = 0;
        groupLength = 0;
    }
    return bytes;
}

}  // namespace Platform
