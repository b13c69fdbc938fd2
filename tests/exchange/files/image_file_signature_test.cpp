/*
 * Checks that LooksLikeImageFile judges content only by a signature at offset zero. Content
 * shorter than a signature is never an image, bytes after a matching signature are ignored, and a
 * single changed byte or lower-case letters spoil a match. The export formats, encrypted and
 * plain, must not be taken for images.
 */
#include "exchange/files/image_file_signature.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Builds the table's byte values from plain ints, so entries above 0x7F need no cast of their own.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> bytes;
    for (int v : values) {
        bytes.push_back(static_cast<std::uint8_t>(v));
    }
    return bytes;
}

std::vector<std::uint8_t> Ascii(const std::string& text) { return {text.begin(), text.end()}; }

struct SignatureCase {
    const char* name;
    std::vector<std::uint8_t> content;
    bool image;
};

TEST(LooksLikeImageFile, JudgesTheFirstBytesOnly) {
    // A bitmap needs four bytes even though its mark is two letters: "two bytes BM" is rejected,
    // "four bytes BM.." is accepted.
    const std::vector<SignatureCase> cases = {
        {"no content", {}, false},
        {"one byte of a JPEG", Bytes({0xFF}), false},
        {"two bytes BM", Ascii("BM"), false},
        {"three bytes of a JPEG", Bytes({0xFF, 0xD8, 0xFF}), false},
        {"four bytes BM..", Bytes({0x42, 0x4D, 0x00, 0x00}), true},
        {"BM followed by text", Ascii("BMx1 anything"), true},
        {"JPEG at four bytes", Bytes({0xFF, 0xD8, 0xFF, 0xE0}), true},
        {"JPEG with a wrong third byte", Bytes({0xFF, 0xD8, 0xFE, 0xE0}), false},
        {"seven bytes of the PNG signature", Bytes({0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A}), false},
        {"the whole PNG signature", Bytes({0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}), true},
        {"PNG signature with its last byte changed", Bytes({0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0B}), false},
        {"GIF89 without its a", Ascii("GIF89"), false},
        {"GIF89a", Ascii("GIF89a"), true},
        {"GIF87a with more", Ascii("GIF87a\x01\x02"), true},
        {"GIF88a", Ascii("GIF88a"), false},
        {"gif89a in lower case", Ascii("gif89a"), false},
        {"encrypted export", Ascii("TVRARG02 and more bytes"), false},
        {"plaintext export", Ascii("Date: 01/02/2024 10:11:12\r\nNote: \r\n"), false},
        {"BM not at the start", Ascii(" BMP file"), false},
    };
    for (const SignatureCase& c : cases) {
        EXPECT_EQ(Program::LooksLikeImageFile(c.content), c.image) << c.name;
    }
}

}  // namespace
