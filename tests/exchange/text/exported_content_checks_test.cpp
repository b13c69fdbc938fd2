/*
 * Checks that exported text is recognised, and that each mnemonic section in it is validated
 * against its checksum. Recognition is tested both on the whole text and through a recognizer fed
 * pieces of 1 to 20 bytes, and the two must agree. The validation cases are built with the shared
 * fixture helpers. They cover word counts, case, number tokens, white space and line ends, the
 * lines that close a section, several sections and appended exports. The last test sets the
 * per-section state by hand to show that closing a section clears it, whatever the result.
 */
#include "exchange/text/exported_content_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/program_state.h"
#include "support/export_text_fixture.h"
#include "support/secure_values.h"

namespace {

using namespace ExportTextFixture;

// One named text and the expected verdict; both tests use it.
struct TextCase {
    std::string name;
    std::string text;
    bool expected;
};

TEST(LooksLikeExportedContent, NeedsDateNoteAndOneHeadingAnywhere) {
    // Date:, Note: and a heading are matched case-sensitively anywhere, even run together inside
    // one line or inside a longer word.
    const std::vector<TextCase> cases = {
        {"empty", "", false},
        {"white space only", " \r\n\t\xE3\x80\x80", false},
        {"mnemonic export", MnemonicExport(kValid12), true},
        {"Passphrase heading only", "Date: x\r\nNote: y\r\n\r\nPassphrase\r\n\r\nabc\r\n", true},
        {"BIP39 Seed heading only", "Date: x\r\nNote: y\r\n\r\nBIP39 Seed\r\n", true},
        {"BIP32 Root Key heading only", "Date: x\r\nNote: y\r\n\r\nBIP32 Root Key\r\n", true},
        {"no Date:", "Note: y\r\nMnemonic Seed\r\n", false},
        {"no Note:", "Date: x\r\nMnemonic Seed\r\n", false},
        {"no heading", "Date: x\r\nNote: y\r\n\r\nSeed\r\n", false},
        {"lower-case date:", "date: x\r\nNote: y\r\nMnemonic Seed\r\n", false},
        {"lower-case heading", "Date: x\r\nNote: y\r\nmnemonic seed\r\n", false},
        {"all inside one line", "xxDate:yyNote:zzBIP39 Seedww", true},
        {"heading as part of a word", "Date: Note: Passphrases", true},
        {"byte-order mark first", "\xEF\xBB\xBF" + MnemonicExport(kValid12), true},
        {"Date without colon", "Date x\r\nNote: y\r\nMnemonic Seed\r\n", false},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(Program::LooksLikeExportedContent(c.text), c.expected) << c.name;
        // Read as a stream, the text comes in pieces that may cut a marker anywhere.
        for (std::size_t pieceSize = 1; pieceSize <= 20; ++pieceSize) {
            Program::ExportedContentRecognizer recognizer;
            // The last piece may be shorter; an empty text adds nothing and must still give false.
            for (std::size_t at = 0; at < c.text.size(); at += pieceSize) {
                recognizer.Add(std::string_view(c.text).substr(at, pieceSize));
            }
            // Recognized is read only after every piece, so a marker split across Add calls must
            // still count.
            EXPECT_EQ(recognizer.Recognized(), c.expected) << c.name << ", pieces of " << pieceSize;
        }
    }
}

// Initialises program state before each validation test.
class ValidateExportedMnemonicChecksums : public testing::Test {
protected:
    void SetUp() override { Program::Initialize(); }
};

// The text with every CR LF replaced.
std::string WithLineEnds(std::string text, const std::string& lineEnd) {
    std::string result;
    // Copies each stretch up to a CR LF followed by the replacement, then returns with the tail
    // once no CR LF is left; for example, 'a\r\nb' with '\n' gives 'a\nb'.
    for (std::size_t at = 0;;) {
        const std::size_t next = text.find("\r\n", at);
        if (next == std::string::npos) {
            return result + text.substr(at);
        }
        result += text.substr(at, next - at) + lineEnd;
        // Skips both bytes of the CR LF.
        at = next + 2;
    }
}

// Date, an empty Note and a blank line, the start of the hand-made exports below.
const std::string kHeader = "Date: 03/14/2024 09:26:53\r\nNote: \r\n\r\n";
// A 12-word section with blank lines after the heading and after the rows.
const std::string kSection12 = "Mnemonic Seed\r\n\r\n" + WordRows(kValid12) + "\r\n";

TEST_F(ValidateExportedMnemonicChecksums, TestsEveryMnemonicSectionOnItsOwn) {
    // seedOnly has no mnemonic section, so nothing is checked; everything fills every section with
    // values that are not valid words or keys.
    Export seedOnly;
    seedOnly.seed = std::string(128, 'a');
    Export everything;
    everything.words = kValid24;
    everything.passphrase = "not a word list";
    everything.seed = std::string(128, '0');
    everything.rootKey = "xprv9s21ZrQH143K";

    // A Mnemonic Seed heading opens a section. A '=' row, the New Export marker, a Date or Note
    // line (even indented) or another heading closes it; without a closing line, the following
    // lines count as words. Each section is tested on its own, so halves never combine and one bad
    // section fails the whole text. Words match in any case, tokens split only at the space
    // character, and rows are trimmed of Unicode white space and of a CR before the LF. A section
    // with no words fails.
    const std::vector<TextCase> cases = {
        {"empty", "", false},
        {"blank", "  \r\n\r\n", false},
        {"valid 12", MnemonicExport(kValid12), true},
        {"valid 18", MnemonicExport(kValid18), true},
        {"valid 24", MnemonicExport(kValid24), true},
        {"all sections; values never examined", Text(everything), true},
        {"no mnemonic section", Text(seedOnly), true},
        {"bad checksum", MnemonicExport(kBadChecksum12), false},
        {"11 words", MnemonicExport(Repeat("abandon", 11, "abandon")), false},
        {"13 words", MnemonicExport(Repeat("abandon", 13, "about")), false},
        {"capitals", kHeader + "Mnemonic Seed\r\n\r\n" + WordRows(Repeat("ABANDON", 12, "About")), true},
        {"a word outside the list", MnemonicExport(Repeat("abandon", 12, "bitcoin")), false},
        {"a list word followed by '.'", kHeader + "Mnemonic Seed\r\n" + WordRows(Repeat("abandon", 12, "about.")),
         false},
        {"numbers with '+', leading zeros and '-'",
         kHeader + "Mnemonic Seed\r\n+1. abandon 02. abandon -3. abandon 0004. abandon abandon abandon\r\n"
                   "abandon abandon abandon abandon abandon 2147483647. about\r\n",
         true},
        {"a number outside 32 bits is no number",
         kHeader + "Mnemonic Seed\r\n2147483648. " + WordRows(kValid12), false},
        {"a lone '.' is no number", kHeader + "Mnemonic Seed\r\n. " + WordRows(kValid12), false},
        {"a sign alone is no number", kHeader + "Mnemonic Seed\r\n+. " + WordRows(kValid12), false},
        {"words with no numbers", kHeader + "Mnemonic Seed\r\nabandon abandon abandon abandon abandon abandon "
                                            "abandon abandon abandon abandon abandon about\r\n",
         true},
        {"heading followed by another heading", kHeader + "Mnemonic Seed\r\n\r\nBIP39 Seed\r\n\r\nabc\r\n", false},
        {"heading at the end", kHeader + "Mnemonic Seed\r\n", false},
        {"blank lines around and between rows",
         kHeader + "Mnemonic Seed\r\n\r\n\r\n 1. abandon   2. abandon   3. abandon\r\n\r\n"
                   " 4. abandon   5. abandon   6. abandon\r\n\r\n"
                   " 7. abandon   8. abandon   9. abandon  10. abandon  11. abandon  12. about\r\n\r\n",
         true},
        {"LF line ends", WithLineEnds(MnemonicExport(kValid24), "\n"), true},
        {"a tab does not split", kHeader + "Mnemonic Seed\r\n1.\tabandon " + WordRows(Repeat("abandon", 11, "about")),
         false},
        {"a lone CR does not split a line",
         kHeader + "Mnemonic Seed\r\n 1. abandon 2. abandon 3. abandon 4. abandon 5. abandon 6. abandon \r"
                   " 7. abandon 8. abandon 9. abandon 10. abandon 11. abandon 12. about\r\n",
         false},
        {"a CR before each line end is trimmed", WithLineEnds(MnemonicExport(kValid12), "\r\r\n"), true},
        {"Unicode white space around rows is trimmed",
         kHeader + "Mnemonic Seed\r\n\xE3\x80\x80 1. abandon 2. abandon 3. abandon 4. abandon 5. abandon 6. abandon"
                   "\xC2\xA0\r\n 7. abandon 8. abandon 9. abandon 10. abandon 11. abandon 12. about\r\n",
         true},
        {"a no-break space inside a row does not split",
         kHeader + "Mnemonic Seed\r\n 1. abandon\xC2\xA0 2. abandon 3. abandon 4. abandon 5. abandon 6. abandon\r\n"
                   " 7. abandon 8. abandon 9. abandon 10. abandon 11. abandon 12. about\r\n",
         false},
        {"'=' row closes the section", kHeader + kSection12 + "=====\r\nnot words at all\r\n", true},
        {"New Export marker closes the section", kHeader + kSection12 + "---- New Export ----\r\nnot words\r\n", true},
        {"indented Date line closes the section", kHeader + kSection12 + "   Date: later\r\nnot words\r\n", true},
        {"Note line closes the section", kHeader + kSection12 + "Note: x\r\nnot words\r\n", true},
        {"without a closing line the next line is read as words", kHeader + kSection12 + "not words\r\n", false},
        {"'=' mixed with other characters closes nothing", kHeader + kSection12 + "==x==\r\n", false},
        {"two valid sections", kHeader + kSection12 + "Mnemonic Seed\r\n" + WordRows(kValid24), true},
        {"a valid and an invalid section", kHeader + kSection12 + "Mnemonic Seed\r\n" + WordRows(kBadChecksum12),
         false},
        {"an invalid section first", kHeader + "Mnemonic Seed\r\n" + WordRows(kBadChecksum12) + kSection12, false},
        {"two halves do not make one mnemonic",
         kHeader + "Mnemonic Seed\r\n" + WordRows(Repeat("abandon", 6, "abandon")) + "Mnemonic Seed\r\n" +
             WordRows(Repeat("abandon", 6, "about")),
         false},
        {"appended exports", Appended(MnemonicExport(kValid12), MnemonicExport(kValid18)), true},
        {"appended export with a bad checksum", Appended(MnemonicExport(kValid12), MnemonicExport(kBadChecksum12)),
         false},
        {"words before any heading are not read", "abandon\r\n" + MnemonicExport(kValid12), true},
        {"a huge section fails", kHeader + "Mnemonic Seed\r\n" + WordRows(Repeat("abandon", 5000, "about")), false},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(Program::ValidateExportedMnemonicChecksums(c.text), c.expected) << c.name;
    }
}

TEST_F(ValidateExportedMnemonicChecksums, ClosingASectionEmptiesIt) {
    Program::MnemonicSectionState state;
    // With no open section there is nothing to test, so it counts as valid.
    EXPECT_TRUE(Program::ValidateCurrentMnemonic(state)) << "no open section";

    // Opens a section by hand with the words of a valid 12-word mnemonic.
    state.inMnemonicSection = true;
    state.sectionWords = TestData::SecureWordsOf(kValid12);
    EXPECT_TRUE(Program::ValidateCurrentMnemonic(state));
    EXPECT_FALSE(state.inMnemonicSection);
    EXPECT_TRUE(state.sectionWords.empty());

    state.inMnemonicSection = true;
    state.sectionWords = TestData::SecureWordsOf(kBadChecksum12);
    // A failing checksum still closes the section.
    EXPECT_FALSE(Program::ValidateCurrentMnemonic(state));
    EXPECT_FALSE(state.inMnemonicSection);

    state.inMnemonicSection = true;
    state.sectionWords.clear();
    // An open section with no words fails.
    EXPECT_FALSE(Program::ValidateCurrentMnemonic(state)) << "a section without words";
}

}  // namespace
