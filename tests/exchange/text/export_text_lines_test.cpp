/*
 * Checks the text helpers used on exported files: splitting lines, splitting tokens at spaces,
 * detecting word numbers, parsing 32-bit integers, replacing ill-formed UTF-8 and classifying
 * lines. The Lines helper and the tokens lambda drain their Next iterators into vectors, so each
 * case compares a whole result. The decoding tests compare against the platform's whole-text UTF-8
 * decode and re-encode. They show that slicing a large text, and decoding line by line into one
 * reused storage, give the same text as decoding everything at once.
 */
#include "exchange/text/export_text_lines.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text/unicode.h"

namespace {

// Collects lines until Next returns empty; as the first case shows, even an empty text yields one
// empty line.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    Program::ExportTextLines reader(text);
    while (const auto line = reader.Next()) {
        lines.emplace_back(*line);
    }
    return lines;
}

TEST(ExportTextLines, SplitAtCrLfAndLfOnly) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Lines(""), V{""});
    EXPECT_EQ(Lines("a"), V{"a"});
    EXPECT_EQ(Lines("a\r\nb\nc"), (V{"a", "b", "c"}));
    EXPECT_EQ(Lines("a\r\n"), (V{"a", ""})) << "a final line break leaves an empty line";
    EXPECT_EQ(Lines("a\r\n\r\n\nb"), (V{"a", "", "", "b"}));
    EXPECT_EQ(Lines("a\rb\r"), V{"a\rb\r"}) << "a lone CR does not split";
    // Only a CR directly before an LF belongs to the line break; an earlier CR stays in the line.
    EXPECT_EQ(Lines("a\r\r\nb"), (V{"a\r", "b"}));
    // A leading LF gives an empty first line, and a trailing LF CR LF gives two empty lines.
    EXPECT_EQ(Lines("\n---- New Export ----\n\r\n"), (V{"", "---- New Export ----", "", ""}));
}

TEST(SpaceTokens, SplitAtTheSpaceCharacterOnly) {
    using V = std::vector<std::string>;
    const auto tokens = [](std::string_view text) {
        V result;
        Program::SpaceTokens walk(text);
        while (const std::optional<std::string_view> token = walk.Next()) {
            result.emplace_back(*token);
        }
        return result;
    };
    EXPECT_EQ(tokens(""), V{});
    // Unlike lines, empty runs give no tokens, so an empty or all-space text yields none.
    EXPECT_EQ(tokens("   "), V{});
    EXPECT_EQ(tokens("a"), V{"a"});
    // Leading, trailing and repeated spaces produce no empty tokens.
    EXPECT_EQ(tokens("  1. abandon    2. ability  "), (V{"1.", "abandon", "2.", "ability"}));
    EXPECT_EQ(tokens("a\tb c\u3000d"), (V{"a\tb", "c\u3000d"})) << "other white space does not split";
}

// The checksum test takes only a number before the '.' for a word number; the display takes
// every token that ends in '.'.
TEST(IsWordNumberToken, StrictForTheChecksumTestLenientForTheDisplay) {
    struct Case {
        std::string_view token;
        bool strict;
        bool lenient;
    };
    // The strict rule takes one optional sign, leading zeros and a value inside int32: 2147483647
    // passes and 2147483648 fails. A second sign or dot also fails. Neither rule takes a token
    // without a final dot.
    const Case cases[] = {
        {"7.", true, true},
        {"24.", true, true},
        {"+07.", true, true},
        {"-3.", true, true},
        {"2147483647.", true, true},
        {"-2147483648.", true, true},
        {"2147483648.", false, true},
        {"+-1.", false, true},
        {"1.5.", false, true},
        {"abandon.", false, true},
        {"ABANDON.", false, true},
        {".", false, true},
        {"7", false, false},
        {"abandon", false, false},
        {".7", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Program::IsWordNumberToken(c.token, Program::WordNumbers::NumberBeforeDot), c.strict)
            << "'" << c.token << "'";
        EXPECT_EQ(Program::IsWordNumberToken(c.token, Program::WordNumbers::AnythingBeforeDot), c.lenient)
            << "'" << c.token << "'";
    }
}

TEST(ReadsAsInt32, AllowsASignAndWhiteSpaceAroundButNothingOutOfRange) {
    // White space is allowed only around the number: tabs and CR around it pass, while a space
    // inside fails.
    EXPECT_TRUE(Program::ReadsAsInt32(" \t12\r "));
    EXPECT_TRUE(Program::ReadsAsInt32("+0012"));
    // The range is exactly int32: the minimum passes and one below it fails.
    EXPECT_TRUE(Program::ReadsAsInt32("-2147483648"));
    EXPECT_FALSE(Program::ReadsAsInt32("-2147483649"));
    EXPECT_FALSE(Program::ReadsAsInt32("1 2"));
    EXPECT_FALSE(Program::ReadsAsInt32("+"));
    EXPECT_FALSE(Program::ReadsAsInt32("  "));
    // Hexadecimal prefixes are not read.
    EXPECT_FALSE(Program::ReadsAsInt32("0x1"));
}

TEST(DecodeExportText, ReplacesIllFormedBytesAsAWholeTextDecodingWould) {
    EXPECT_EQ(Program::DecodeExportText({}), "");
    // The expected text keeps the byte-order mark and turns each ill-formed run into one
    // replacement character, leaving the well-formed sequences as they were.
    const std::string sample = "\xEF\xBB\xBF" "Date: \xC3\xA9\xFF\xE2\x82 x\xF0\x9F\x98\x80";
    EXPECT_EQ(Program::DecodeExportText({reinterpret_cast<const std::uint8_t*>(sample.data()), sample.size()}),
              "\xEF\xBB\xBF" "Date: \xC3\xA9\xEF\xBF\xBD\xEF\xBF\xBD x\xF0\x9F\x98\x80");

    // Large texts are decoded in slices; every cut must leave the result as one decoding gives it,
    // with sequences, broken sequences and runs of continuation bytes across the cuts.
    std::mt19937 random(7);
    // Pieces are zero-padded to four bytes; the zeros are dropped, so pieces run from one to four
    // bytes.
    const std::uint8_t pieces[][4] = {{0xE2, 0x82, 0xAC, 0}, {0xF0, 0x9F, 0x98, 0x80}, {0x80, 0x80, 0x80, 0x80},
                                      {0xF0, 0x9F, 0x98, 'a'}, {0xC3, 0, 0, 0}, {'a', 0xBF, 0xBF, 0}};
    std::vector<std::uint8_t> bytes;
    // Appends seeded random pieces until there are at least 300000 bytes.
    while (bytes.size() < 300000) {
        const auto& piece = pieces[random() % std::size(pieces)];
        for (std::uint8_t b : piece) {
            if (b != 0) {
                bytes.push_back(b);
            }
        }
    }
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The reference decodes the whole text at once and then re-encodes it.
    EXPECT_EQ(Program::DecodeExportText(bytes), Platform::EncodeUtf8(Platform::DecodeUtf8(raw)));
}

// Lines decoded one after another in one storage, as a streamed file decodes them: each comes
// out as DecodeExportText gives it, a well-formed one as the very bytes it was, and a shorter
// line after a longer one leaves nothing of the longer behind.
TEST(DecodeExportLine, GivesEachLineAsTheWholeTextDecodingAndReusesOneStorage) {
    const std::string lines[] = {
        "Note: plain",
        "Note: caf\xC3\xA9 \xEF\xBF\xBD \xF0\x9F\x98\x80",  // well-formed, a real U+FFFD among it
        "Note: \xFF\xFE long line, broken \xE2\x82 and \xF0\x9F\x98 sequences \xC0\xAF",
        "\x80",
        "\xED\xA0\x80 surrogate",
        "",
        "x\xC3",
    };
    // One storage for every line, as a streaming reader reuses it.
    Platform::SecureString decoded;
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const std::string_view result = Program::DecodeExportLine(line, decoded);
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
        EXPECT_EQ(result, std::string_view(Program::DecodeExportText(bytes)));
        // A line that equals its decoding must come back as a view of the input itself.
        if (result == line) {
            EXPECT_EQ(result.data(), line.data()) << "a well-formed line is not copied";
        } else {
            // Otherwise the view points into the storage, and its size must be exactly the
            // result's, so no tail of a longer earlier line remains.
            EXPECT_EQ(result.data(), decoded.data());
            EXPECT_EQ(decoded.size(), result.size());
        }
    }
}

TEST(ClassifyExportLine, KnowsEachKindAndNothingNearIt) {
    using Kind = Program::ExportLineKind;
    // Headings must match whole and with exact case, while Date:, Note: and '---- New Export' only
    // need to start the line. A separator row is one or more '=' and nothing else; an empty line
    // is Empty, not a separator.
    const std::pair<std::string_view, Kind> cases[] = {
        {"Date: 03/14/2024 09:26:53", Kind::DateLine}, {"Date:", Kind::DateLine},
        {"Date", Kind::Other},                         {"date: 1", Kind::Other},
        {"Note: x", Kind::NoteLine},                   {"Note", Kind::Other},
        {"Mnemonic Seed", Kind::MnemonicHeading},      {"Mnemonic Seeds", Kind::Other},
        {"Mnemonic", Kind::Other},                     {"Passphrase", Kind::PassphraseHeading},
        {"Passphrase:", Kind::Other},                  {"BIP39 Seed", Kind::Bip39SeedHeading},
        {"BIP39 seed", Kind::Other},                   {"BIP32 Root Key", Kind::Bip32RootKeyHeading},
        {"BIP32 Root", Kind::Other},                   {"B", Kind::Other},
        {"---- New Export ----", Kind::NewExportMarker}, {"---- New Export", Kind::NewExportMarker},
        {"---- New", Kind::Other},                     {"-", Kind::Other},
        {"=", Kind::SeparatorRow},                     {"=====", Kind::SeparatorRow},
        {"==x", Kind::Other},                          {"", Kind::Empty},
        {"abandon", Kind::Other},                      {"1. abandon", Kind::Other},
    };
    for (const auto& [line, kind] : cases) {
        EXPECT_EQ(Program::ClassifyExportLine(line), kind) << line;
    }
}

}  // namespace
