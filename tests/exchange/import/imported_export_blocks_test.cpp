#include "exchange/import/imported_export_blocks.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/program_state.h"
#include "core/word_lookup.h"
#include "platform/text/unicode.h"

namespace {

std::string Describe(const Program::ImportedExportBlock& block) {
    std::ostringstream text;
    text << "[" << std::string_view(block.dateLine) << "|" << std::string_view(block.noteLine) << "|";
    for (const std::uint16_t index : block.wordIndexes) {
        text << index << ",";
    }
    text << "#" << block.wordCount;
    for (const auto* value : {&block.passphrase, &block.seed, &block.rootKey}) {
        text << "|";
        if (*value) {
            text << "=" << std::string_view(**value);
        } else {
            text << "-";
        }
    }
    text << "]";
    return text.str();
}

// The blocks the parser reads from the lines; with `skipping`, the lines it says it does not
// need are left out, as a streamed file leaves them unread. Each closed block is taken as the
// screen takes it, its storage exchanged for that of the block taken before, which the parser
// must empty (the first exchange brings a block with every field set).
std::string Parse(const std::vector<std::string_view>& lines, bool skipping) {
    Program::ImportedBlockParser parser(3);
    Program::ImportedExportBlock taken{.dateLine = Platform::SecureString("Date: taken"),
                                       .noteLine = Platform::SecureString("Note: taken"),
                                       .wordIndexes = {1, 2, 3},
                                       .wordCount = 3,
                                       .passphrase = Program::ImportedField("taken"),
                                       .seed = Program::ImportedField("00"),
                                       .rootKey = Program::ImportedField("xprv")};
    std::string blocks;
    for (const std::string_view line : lines) {
        if (skipping && !parser.WantedLines().Wants(line)) {
            continue;
        }
        if (parser.ClosesBlock(line)) {
            blocks += Describe(parser.OpenBlock());
            swap(parser.OpenBlock(), taken);
        }
        parser.AddLine(line);
    }
    return blocks + Describe(parser.Finish());
}

TEST(ImportedBlockParser, LinesItLeavesUnreadWouldChangeNothing) {
    Program::Initialize();
    // Every kind of line, lines that only look like one, white space of both kinds, bytes that
    // are no UTF-8, and more words than the parser keeps (3), in random orders.
    const std::vector<std::string_view> pool = {
        "Date: 1",        "  Date: 2",     "Note: n",      "\tNote: m",       "Mnemonic Seed", " Mnemonic Seed ",
        "\xC2\xA0Passphrase", "Passphrase", "BIP39 Seed",  "BIP32 Root Key",  "---- New Export ----",
        "====",           "=",             "==x",          "= ",              "D",             "Da",
        "Dat",            "N",             "M",            "P",               "B",             "-",
        "abandon ability", "1. zoo",       "about",        "x",               "",              " ",
        "\xC2\xA0",       "\xE3\x80\x80 about", "\xFF",     "\r",              "seed value",    "xprv9s21",
    };
    std::mt19937 random(11);
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::string_view> lines(1 + random() % 40);
        for (std::string_view& line : lines) {
            line = pool[random() % pool.size()];
        }
        ASSERT_EQ(Parse(lines, true), Parse(lines, false)) << "round " << round;
    }
}

// Tokens that are no words end a block's mnemonic sections once there are more than twice (and
// one) as many of them as the parser keeps words (3), as more words than that do: a file of junk
// tokens is not read on. Numbered words reach the word limit first.
TEST(ImportedBlockParser, OtherTokensEndTheMnemonicSectionAsWordsDo) {
    Program::Initialize();
    const struct {
        std::vector<std::string_view> lines;
        std::string blocks;
    } cases[] = {
        {{"Mnemonic Seed", "a b c d", "e f g", "abandon"}, "[||0,#1|-|-|-]"},
        {{"Mnemonic Seed", "a b c d", "e f g h", "abandon"}, "[||#0|-|-|-]"},
        {{"Mnemonic Seed", "abandon a b c d e f g h ability"}, "[||0,#1|-|-|-]"},
        {{"Mnemonic Seed", "1. 2. 3. 4. 5. 6. 7. 8. abandon"}, "[||#0|-|-|-]"},
        {{"Mnemonic Seed", "1. abandon 2. abandon 3. abandon 4. ability"}, "[||0,0,0,#4|-|-|-]"},
        {{"Mnemonic Seed", "a b c d", "Passphrase", "p", "Mnemonic Seed", "e f g h", "abandon"}, "[||#0|=p|-|-]"},
        {{"Mnemonic Seed", "a b c d e f g h", "Passphrase", "p"}, "[||#0|=p|-|-]"},
        {{"Date: 1", "Mnemonic Seed", "a b c d e f g h", "Date: 2", "Mnemonic Seed", "abandon"},
         "[Date: 1||#0|-|-|-][Date: 2||0,#1|-|-|-]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Parse(c.lines, false), c.blocks) << c.lines.back();
        EXPECT_EQ(Parse(c.lines, true), c.blocks) << c.lines.back();
    }
}

// A line beginning with "Date:" starts a block however often it comes, also when the block
// before held nothing else, and whatever storage the block before was exchanged for.
TEST(ImportedBlockParser, EveryDateLineStartsABlockOfItsOwn) {
    Program::Initialize();
    const struct {
        std::vector<std::string_view> lines;
        std::string blocks;
    } cases[] = {
        {{"Date: 1", "Date: 1", "Date: 1"}, "[Date: 1||#0|-|-|-][Date: 1||#0|-|-|-][Date: 1||#0|-|-|-]"},
        {{"Date: 1", "Note: n", "Date: 1", "Date: 1"}, "[Date: 1|Note: n|#0|-|-|-][Date: 1||#0|-|-|-][Date: 1||#0|-|-|-]"},
        {{"Date: 1", "Date: 1", "Mnemonic Seed", "abandon", "Date: 1"},
         "[Date: 1||#0|-|-|-][Date: 1||0,#1|-|-|-][Date: 1||#0|-|-|-]"},
        {{"Date: 1", "Passphrase", "p", "Date: 1", "Date: 2"}, "[Date: 1||#0|=p|-|-][Date: 1||#0|-|-|-][Date: 2||#0|-|-|-]"},
        {{"Date: 1", "Mnemonic Seed", "Date: 1", "abandon"}, "[Date: 1||#0|-|-|-][Date: 1||#0|-|-|-]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Parse(c.lines, false), c.blocks) << c.blocks;
        EXPECT_EQ(Parse(c.lines, true), c.blocks) << c.blocks;
    }
}

// A token is a word when, lower-cased as a whole, it is one: capitals, letters outside ASCII
// that lower to ASCII ones (the Kelvin sign to 'k'), tokens too long, broken bytes and letters
// whose lower case is no ASCII letter are judged as lowering the whole token would judge them.
TEST(ImportedBlockParser, TokensAreWordsExactlyWhenTheirLowerCaseIs) {
    Program::Initialize();
    const std::string_view tokens[] = {
        "abandon", "ABANDON", "AbAnDoN", "\xE2\x84\xAA" "ey", "\xE2\x84\xAA" "EY", "key\xE2\x84\xAA",
        "abandonx", "abandon\xCC\x81", "\xC4\xB0" "tem", "ITEM", "ab\xFF" "andon", "zoo", "ZOO", "zo", "acoustic",
        "ACOUSTICS", "\xEF\xBC\xA1" "bandon", "ab", "a",
    };
    for (const std::string_view token : tokens) {
        SCOPED_TRACE(token);
        const std::optional<std::int32_t> index = Program::FindWordIndex(Platform::ToLowerInvariant(token));
        const std::string expected = index ? "[||" + std::to_string(*index) + ",#1|-|-|-]" : "[||#0|-|-|-]";
        EXPECT_EQ(Parse({"Mnemonic Seed", token}, false), expected);
    }
}

}  // namespace
