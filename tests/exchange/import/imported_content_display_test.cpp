#include "exchange/import/imported_content_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "support/export_text_fixture.h"
#include "support/obeyed_characters.h"
#include "support/prompt_texts.h"
#include "support/shown_characters.h"
#include "support/test_console.h"

namespace {

using namespace ExportTextFixture;
using Platform::ConsoleColor;

const std::string kSeed(128, 'c');
const std::string kRootKey = "xprv9s21ZrQH143K3GJpoapnV8SFfukcVBSfeCficPSGfubmSFDxo1kuHnLisriDvSnRRuL2Qrg5ggqHKNVpxR86QEC8w35uxmGoggxtQTPvfUu";

// Twelve appended exports of 12 words and a seed, noted "block 1" to "block 12".
std::string TwelveBlocks() {
    std::string text;
    for (int i = 1; i <= 12; ++i) {
        Export e;
        e.note = "block " + std::to_string(i);
        e.words = kValid12;
        e.seed = kSeed;
        text = i == 1 ? Text(e) : Appended(text, Text(e));
    }
    return text;
}

class DisplayImportedContent : public testing::Test {
protected:
    void SetUp() override { Program::Initialize(); }

    // Shows the text and presses a key at the closing line.
    void Show(const std::string& text) {
        console.QueuePause();
        console.QueueKey(Platform::Key::Enter, U'\r');
        Program::DisplayImportedContent(text);
        EXPECT_EQ(console.PendingInput(), 0u);
    }

    std::string FullExport() {
        Export e;
        e.note = "cold storage";
        e.words = kValid24;
        e.seed = kSeed;
        e.rootKey = kRootKey;
        return Text(e);
    }

    // Wide enough for a seed's 128 digits on one row.
    TestConsole console{140, 30};
    Platform::ScopedConsole scoped{console};
};

TEST_F(DisplayImportedContent, LaysOutOneBlockRowByRow) {
    console.WriteLine("left over from the path prompt");
    Show(FullExport());
    const std::vector<std::string> expected = Concat({
        {"Date: 03/14/2024 09:26:53", "Note: cold storage", "", "Mnemonic Seed", ""},
        GridRows(kValid24),
        {"", "BIP39 Seed", kSeed, "", "BIP32 Root Key", kRootKey, "", "", kImportedContentClosing, ""},
    });
    EXPECT_EQ(console.Rows(0, 18), expected);
    EXPECT_EQ(console.GetCursorPosition().row, 18) << "the closing line ends with a line break";

    EXPECT_EQ(console.ForegroundAt(0, 0), ConsoleColor::Yellow);
    EXPECT_EQ(console.ForegroundAt(0, 1), ConsoleColor::Yellow);
    EXPECT_EQ(console.ForegroundAt(0, 3), ConsoleColor::Cyan);
    EXPECT_EQ(console.ForegroundAt(0, 10), ConsoleColor::Cyan);
    EXPECT_EQ(console.ForegroundAt(0, 11), ConsoleColor::Default);
    EXPECT_EQ(console.ForegroundAt(0, 13), ConsoleColor::Cyan);
    EXPECT_EQ(console.ForegroundAt(0, 17), ConsoleColor::Default);
    for (int column : {0, 16, 32, 48, 64}) {
        EXPECT_EQ(console.ForegroundAt(column + 4, 8), ConsoleColor::Default) << column;
    }
    for (int column = 80; column < 92; ++column) {
        EXPECT_EQ(console.ForegroundAt(column, 8), ConsoleColor::Green) << "word 24, column " << column;
    }
    EXPECT_EQ(console.ForegroundAt(92, 8), ConsoleColor::Default) << "the cell's padding is not written";
    EXPECT_EQ(console.GetForegroundColor(), ConsoleColor::Default);
}

// Rows are counted without regard to wrapping: a note of two rows runs into the empty row below
// it, and a date of two rows into the note's row, which is written over it. A line of three rows
// or more would run into the block itself, and moves the rows below it down instead.
TEST_F(DisplayImportedContent, DateAndNoteLinesOfTwoRowsRunIntoTheRowBelow) {
    const std::string date = "Date: 03/14/2024 09:26:53";
    const auto withNote = [](const std::string& note) { return "Note: " + note; };
    const std::string twoRows(194, 'n');    // with "Note: ", 200 columns of the 140
    const std::string threeRows(294, 'n');  // 300 columns
    const std::vector<std::string> afterNote = Concat({
        {"Mnemonic Seed", ""},
        GridRows(kValid24),
        {"", "BIP39 Seed", kSeed, "", "BIP32 Root Key", kRootKey, "", "", kImportedContentClosing, ""},
    });
    const struct {
        std::string name;
        std::string date;
        std::string note;
        std::vector<std::string> rows;
    } cases[] = {
        {"a note of one row", "03/14/2024 09:26:53", "cold storage",
         Concat({{date, withNote("cold storage"), ""}, afterNote})},
        {"a note of two rows", "03/14/2024 09:26:53", twoRows,
         Concat({{date, withNote(twoRows).substr(0, 140), withNote(twoRows).substr(140)}, afterNote})},
        {"a note of three rows", "03/14/2024 09:26:53", threeRows,
         Concat({{date, withNote(threeRows).substr(0, 140), withNote(threeRows).substr(140, 140),
                  withNote(threeRows).substr(280), ""},
                 afterNote})},
        {"a date of two rows", std::string(194, 'd'), "cold storage",
         Concat({{"Date: " + std::string(134, 'd'), withNote("cold storage") + std::string(60 - 18, 'd'), ""},
                 afterNote})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        console.Clear();
        Export e;
        e.date = c.date;
        e.note = c.note;
        e.words = kValid24;
        e.seed = kSeed;
        e.rootKey = kRootKey;
        Show(Text(e));
        EXPECT_EQ(console.Rows(0, static_cast<int>(c.rows.size()) - 1), c.rows);
        const int heading = static_cast<int>(c.rows.size()) - 16;  // the "Mnemonic Seed" row
        EXPECT_EQ(console.ForegroundAt(0, heading), ConsoleColor::Cyan);
    }
}

TEST_F(DisplayImportedContent, SeparatesBlocksWithDashesAndSkipsLinesBeforeTheFirst) {
    Export second;
    second.words = kValid12;
    second.passphrase = "  spaced passphrase ";
    Show("lines before the first export\r\nare not shown\r\n" + Appended(FullExport(), Text(second)));
    EXPECT_EQ(console.Row(0), "Date: 03/14/2024 09:26:53");
    EXPECT_EQ(console.Row(15), "");
    EXPECT_EQ(console.Row(16), std::string(91, '-'));
    const std::vector<std::string> expected = Concat({
        {"", "Date: 03/14/2024 09:26:53", "Note:", "", "Mnemonic Seed", ""},
        GridRows(kValid12),
        {"", "Passphrase", "  spaced passphrase", "", "", kImportedContentClosing},
    });
    EXPECT_EQ(console.Rows(17, 30), expected) << "the marker and '=' lines are not shown";
    EXPECT_EQ(console.ForegroundAt(0, 26), ConsoleColor::Cyan);
    EXPECT_EQ(console.ForegroundAt(2, 27), ConsoleColor::Default);
}

TEST_F(DisplayImportedContent, WithoutALeadingDateLineTheWholeTextIsOneBlock) {
    Show("first line\r\n   Date: indented\r\nNote: n\r\nMnemonic Seed\r\n" + WordRows(kValid12));
    const std::vector<std::string> expected = Concat({
        {"   Date: indented", "Note: n", "", "Mnemonic Seed", ""},
        GridRows(kValid12),
        {"", "", kImportedContentClosing},
    });
    EXPECT_EQ(console.Rows(0, 9), expected);
    EXPECT_EQ(console.ForegroundAt(3, 0), ConsoleColor::Yellow);
}

TEST_F(DisplayImportedContent, AByteOrderMarkHidesTheFirstDateLine) {
    const std::string bom = "\xEF\xBB\xBF";
    Show(bom + MnemonicExport(kValid12));
    EXPECT_EQ(console.Rows(0, 3), (std::vector<std::string>{"Note:", "", "Mnemonic Seed", ""}))
        << "a single block shows no date line";

    console.Clear();
    Export later;
    later.date = "12/31/2030 23:59:59";
    later.seed = kSeed;
    Show(bom + Appended(MnemonicExport(kValid12), Text(later)));
    EXPECT_EQ(console.Rows(0, 7), (std::vector<std::string>{"Date: 12/31/2030 23:59:59", "Note:", "", "BIP39 Seed",
                                                             kSeed, "", "", kImportedContentClosing}))
        << "the first export belongs to no block once a later one exists";
}

TEST_F(DisplayImportedContent, ReadsWordsLeniently) {
    const std::string header = "Date: d\r\nNote: n\r\n\r\n";
    Show(header + "Mnemonic Seed\r\n\r\n 1. ABANDON  2. Zoo  3. bitcoin 4. ability\r\n\r\n"
                  "Passphrase\r\nfirst\r\nsecond\r\n"
                  "Mnemonic Seed\r\nabout. 7x. able\r\n");
    EXPECT_EQ(console.Rows(3, 9), (std::vector<std::string>{"Mnemonic Seed", "",
                                                            GridRows({"abandon", "zoo", "ability", "able"})[0], "",
                                                            "Passphrase", "first", ""}))
        << "lower case, unknown words left out and numbers closed up, two sections in one grid, "
           "the second value line ignored";
    EXPECT_EQ(console.ForegroundAt(48, 5), ConsoleColor::Green);
    EXPECT_EQ(console.ForegroundAt(32, 5), ConsoleColor::Default);
}

TEST_F(DisplayImportedContent, ThirteenWordsFillThreeRows) {
    Show(MnemonicExport(Repeat("abandon", 13, "zoo")));
    const std::vector<std::string> grid = GridRows(Repeat("abandon", 13, "zoo"));
    EXPECT_EQ(console.Rows(5, 10), (std::vector<std::string>{grid[0], grid[1], "13. zoo", "", "", kImportedContentClosing}));
    EXPECT_EQ(console.ForegroundAt(0, 7), ConsoleColor::Green);
    EXPECT_EQ(console.ForegroundAt(80, 6), ConsoleColor::Default);
}

TEST_F(DisplayImportedContent, BlocksWithoutFieldsGetTheRedLine) {
    Show("Date: only\r\nNote: header\r\n\r\nPassphrase\r\n     \r\n\r\nMnemonic Seed\r\nqqq www\r\n");
    EXPECT_EQ(console.Rows(0, 6), (std::vector<std::string>{"Date: only", "Note: header", "",
                                                            "No supported exported fields were found in this block.",
                                                            "", "", kImportedContentClosing}));
    EXPECT_EQ(console.ForegroundAt(0, 3), ConsoleColor::Red);
}

TEST_F(DisplayImportedContent, SeparatorLinesEndASectionAndBlankLinesDoNot) {
    Show("Date: d\r\nNote: n\r\nMnemonic Seed\r\n 1. abandon\r\n\r\n 2. about\r\n=====\r\n 3. zoo\r\n"
         "BIP39 Seed\r\n\r\n\r\n  seed value  \r\n---- New Export ----\r\nignored\r\n");
    EXPECT_EQ(console.Rows(3, 11), (std::vector<std::string>{"Mnemonic Seed", "", GridRows({"abandon", "about"})[0],
                                                             "", "BIP39 Seed", "seed value", "", "", kImportedContentClosing}));
}

TEST_F(DisplayImportedContent, ContentTallerThanTheBufferScrollsItAndTheNewestBlocksStay) {
    TestConsole small(120, 30, 40);
    Platform::ScopedConsole scopedSmall(small);
    small.QueuePause();
    small.QueueKey(Platform::Key::Enter, U'\r');
    // A block of a 24-word mnemonic takes 10 rows and 2 more for the dashes after it: five blocks,
    // the closing line and its line break take 61 rows, so the first 21 scroll off the top.
    std::string text = MnemonicExport(kValid24);
    for (int i = 0; i < 4; ++i) {
        text = Appended(text, MnemonicExport(kValid24));
    }
    Program::DisplayImportedContent(text);
    EXPECT_EQ(small.Rows(0, 2), (std::vector<std::string>{"", std::string(91, '-'), ""})) << "the end of block 2";
    for (int row : {3, 15, 27}) {
        EXPECT_EQ(small.Row(row), "Date: 03/14/2024 09:26:53") << row;
    }
    EXPECT_EQ(small.Row(13), std::string(91, '-'));
    EXPECT_EQ(small.Row(25), std::string(91, '-'));
    EXPECT_EQ(small.Rows(32, 39), Concat({GridRows(kValid24), {"", "", kImportedContentClosing, ""}}))
        << "the last block, with no dashes after it";
    EXPECT_EQ(small.ForegroundAt(80, 35), ConsoleColor::Green);
    EXPECT_EQ(small.GetCursorPosition().row, 39);
    EXPECT_EQ(small.PendingInput(), 0u);
}

TEST_F(DisplayImportedContent, ABlockTallerThanTheBufferShowsItsLastRows) {
    TestConsole small(120, 30, 11);
    Platform::ScopedConsole scopedSmall(small);
    small.QueuePause();
    small.QueueKey(Platform::Key::Enter, U'\r');
    Program::DisplayImportedContent(MnemonicExport(kValid24));
    EXPECT_EQ(small.Rows(0, 10), Concat({{"", "Mnemonic Seed", ""}, GridRows(kValid24), {"", "", kImportedContentClosing, ""}}));
}

// A mnemonic of more words than the buffer has grid cells (9001 rows of six) cannot be drawn: a
// red line says so in place of its grid, and the rest of its block and the blocks around it are
// shown as usual.
TEST_F(DisplayImportedContent, AMnemonicTooLongForTheBufferGetsARedLineAndTheOtherBlocksStay) {
    const std::string tooMany = "The mnemonic of this block has more than 54006 words, too many to show on this screen.";
    Export normal;
    normal.note = "normal";
    normal.words = kValid12;
    Export huge;
    huge.note = "huge";
    huge.words = Repeat("abandon", 60000, "zoo");
    huge.passphrase = "kept";
    const std::vector<std::string> hugeRows = {"Date: 03/14/2024 09:26:53", "Note: huge", "", tooMany, "",
                                               "Passphrase", "kept", ""};
    const std::vector<std::string> normalRows =
        Concat({{"Date: 03/14/2024 09:26:53", "Note: normal", "", "Mnemonic Seed", ""}, GridRows(kValid12), {""}});
    const std::vector<std::string> dashes = {std::string(91, '-'), ""};
    const struct {
        std::string name;
        std::string text;
        std::vector<std::string> rows;
        int redRow;
    } cases[] = {
        {"alone", Text(huge), Concat({hugeRows, {"", kImportedContentClosing, ""}}), 3},
        {"after a normal block", Appended(Text(normal), Text(huge)),
         Concat({normalRows, dashes, hugeRows, {"", kImportedContentClosing, ""}}), 13},
        {"before a normal block", Appended(Text(huge), Text(normal)),
         Concat({hugeRows, dashes, normalRows, {"", kImportedContentClosing, ""}}), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        console.Clear();
        Show(c.text);
        EXPECT_EQ(console.Rows(0, static_cast<int>(c.rows.size()) - 1), c.rows);
        EXPECT_EQ(console.ForegroundAt(0, c.redRow), ConsoleColor::Red);
        EXPECT_EQ(console.ForegroundAt(0, c.redRow + 3), ConsoleColor::Default);
    }
}

TEST_F(DisplayImportedContent, TwelveBlocksAtAWindowOfThirtyRowsAreAllInTheBuffer) {
    console.Resize(120, 30);
    Show(TwelveBlocks());
    // A block of 12 words and a seed takes 11 rows and 2 for the dashes: block 1 is above the
    // window, which shows the end.
    EXPECT_EQ(console.Rows(0, 1), (std::vector<std::string>{"Date: 03/14/2024 09:26:53", "Note: block 1"}));
    EXPECT_EQ(console.Row(13 * 11 + 1), "Note: block 12");
    EXPECT_EQ(console.Row(13 * 11 + 12), kImportedContentClosing);
    EXPECT_EQ(console.WindowTop(), 13 * 11 + 13 - 29);
}

// Records the rows shown before every read of the script.
class ViewRecordingConsole : public TestConsole {
public:
    using TestConsole::TestConsole;
    std::vector<std::vector<std::string>> shownAtReads;

protected:
    std::optional<Platform::KeyInfo> NextKey() override {
        shownAtReads.push_back(Shown());
        return TestConsole::NextKey();
    }
};

TEST(DisplayImportedContentView, TheFirstOfTwelveBlocksIsReachedWithShiftPageUp) {
    Program::Initialize();
    ViewRecordingConsole console(120, 30);
    Platform::ScopedConsole scoped(console);
    const std::string text = TwelveBlocks();
    // Six windows up reach the buffer's first row; the key after them returns to the menu.
    console.QueuePause();
    for (int i = 0; i < 6; ++i) {
        console.QueueInput("\x1b[5;2~");
    }
    console.QueueKey(Platform::Key::Enter, U'\r');
    Program::DisplayImportedContent(text);
    ASSERT_EQ(console.shownAtReads.size(), 7u);
    const auto showsFirstBlock = [](const std::vector<std::string>& rows) {
        return std::find(rows.begin(), rows.end(), "Note: block 1") != rows.end();
    };
    EXPECT_FALSE(showsFirstBlock(console.shownAtReads.front())) << "block 1 is above the window";
    EXPECT_EQ(console.shownAtReads.back()[0], "Date: 03/14/2024 09:26:53");
    EXPECT_TRUE(showsFirstBlock(console.shownAtReads.back()));
    EXPECT_EQ(console.Shown().back(), "") << "the closing key brought the view back to the window";
    EXPECT_EQ(console.Shown()[28], kImportedContentClosing);
}

TEST_F(DisplayImportedContent, AThousandBlocksKeepTheLastAndNoTrailingDashes) {
    console.Resize(120, 30);
    std::string text;
    for (int i = 1; i <= 1000; ++i) {
        Export e;
        e.note = "block " + std::to_string(i);
        e.words = kValid12;
        text += (i == 1 ? Text(e) : "\n---- New Export ----\n\r\n" + std::string(94, '=') + "\r\n" + Text(e) + "\r\n");
    }
    Show(text);
    // Ten rows a block with its dashes: 10000 rows with the closing line and its line break
    // scroll the first 1000 (blocks 1 to 100) off the buffer's 9001.
    const int last = console.BufferHeight() - 1;
    EXPECT_EQ(console.Rows(0, 1), (std::vector<std::string>{"Date: 03/14/2024 09:26:53", "Note: block 101"}));
    EXPECT_EQ(console.Rows(last - 11, last),
              Concat({{"", "Date: 03/14/2024 09:26:53", "Note: block 1000", "", "Mnemonic Seed", ""},
                      GridRows(kValid12),
                      {"", "", kImportedContentClosing, ""}}));
    EXPECT_EQ(console.Row(last - 12), std::string(91, '-'));
    EXPECT_EQ(console.WindowTop(), last - 29);
}

TEST_F(DisplayImportedContent, ABlockRepeatedThousandsOfTimesIsShownAsOftenAsItFits) {
    console.Resize(120, 30);
    // Six rows a block with its dashes: 4000 blocks of a lone date line, then one with a note.
    std::string text;
    for (int i = 0; i < 4000; ++i) {
        text += "Date: again\n";
    }
    text += "Date: last\nNote: n\nDate: again\nDate: again\n";
    Show(text);
    const int last = console.BufferHeight() - 1;
    const std::vector<std::string> repeated = {"Date: again", "", "No supported exported fields were found in this block.",
                                               "", std::string(91, '-'), ""};
    EXPECT_EQ(console.Rows(last - 25, last),
              Concat({repeated,
                      {"Date: last", "Note: n", "", "No supported exported fields were found in this block.", "",
                      std::string(91, '-'), ""},
                      repeated,
                      {"Date: again", "", "No supported exported fields were found in this block.", "", "", kImportedContentClosing, ""}}));
    // Above them, repeats fill the buffer up to its first row.
    for (int row = last - 25 - 6; row >= 0; row -= 6) {
        ASSERT_EQ(console.Rows(row, std::min(row + 5, last)), repeated) << row;
    }
}

TEST_F(DisplayImportedContent, ANarrowBufferGetsFewerWordsARow) {
    // Six whole cells a row need 92 columns. Narrower, the sixth would start outside the buffer
    // (below 81 columns) or wrap under the next row's first cell, hidden: five a row instead.
    for (int width : {80, 91}) {
        console.Resize(width, 30);
        Show(MnemonicExport(kValid24));
        EXPECT_EQ(console.Row(5), " 1. abandon      2. abandon      3. abandon      4. abandon      5. abandon");
        EXPECT_EQ(console.Row(6), " 6. abandon      7. abandon      8. abandon      9. abandon     10. abandon");
        EXPECT_EQ(console.Row(9), "21. abandon     22. abandon     23. abandon     24. art");
        EXPECT_EQ(console.Rows(10, 12), (std::vector<std::string>{"", "", kImportedContentClosing}));
        EXPECT_EQ(console.ForegroundAt(48, 9), ConsoleColor::Green);
    }
    console.Resize(92, 30);
    Show(MnemonicExport(kValid24));
    EXPECT_EQ(console.Rows(5, 11), Concat({GridRows(kValid24), {"", "", kImportedContentClosing}}));
}

TEST_F(DisplayImportedContent, ANarrowBufferMovesTheRowsBelowALongValueDownAndCutsTheDashes) {
    // At 60 columns the seed's 128 digits take three rows, the root key's 111 two: the heading
    // after the seed moves down one row, and a value of two rows fills the empty row below it, as
    // the seed does at 120 columns. The row of dashes between blocks is 59 long.
    console.Resize(60, 40);
    Export first;
    first.seed = kSeed;
    first.rootKey = kRootKey;
    Export second;
    second.seed = kSeed;
    Show(Appended(Text(first), Text(second)));
    EXPECT_EQ(console.Rows(3, 13),
              (std::vector<std::string>{"BIP39 Seed", std::string(60, 'c'), std::string(60, 'c'), std::string(8, 'c'),
                                        "BIP32 Root Key", kRootKey.substr(0, 60), kRootKey.substr(60),
                                        std::string(59, '-'), "", "Date: 03/14/2024 09:26:53", "Note:"}));
    EXPECT_EQ(console.Rows(15, 21), (std::vector<std::string>{"BIP39 Seed", std::string(60, 'c'), std::string(60, 'c'),
                                                              std::string(8, 'c'), "", kImportedContentClosing, ""}));
}

// Controls and reordering characters in a file's date, note and passphrase are shown as U+FFFD,
// never sent to the terminal: nothing rings, nothing becomes a command, nothing is reordered.
TEST_F(DisplayImportedContent, ControlAndBidiCharactersAreShownNotObeyed) {
    for (const char32_t c : kObeyedCharacters) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        console.Clear();
        Export e;
        e.date += Utf8Of(c);
        e.note = "calm" + Utf8Of(c) + "x";
        e.words = kValid12;
        e.passphrase = "p" + Utf8Of(c) + "q";
        Show(Text(e));
        if (c != U'\n') {  // a line break in a file ends its line
            EXPECT_EQ(console.Rows(0, 1),
                      (std::vector<std::string>{"Date: 03/14/2024 09:26:53\uFFFD", "Note: calm\uFFFDx"}));
            EXPECT_EQ(console.Rows(8, 9), (std::vector<std::string>{"Passphrase", "p\uFFFDq"}));
        }
        const std::string shown = WithoutControlSequences(console.RenderedWindow());
        EXPECT_EQ(shown.find(Utf8Of(c)), std::string::npos);
        EXPECT_EQ(console.TakeBells(), 0);
    }
}

// Every code point a note can hold is shown as itself exactly when its category may be shown (a
// joiner between two such characters), and as U+FFFD otherwise. Runs of code points keep it fast.
TEST_F(DisplayImportedContent, EveryCodePointIsShownAsItselfOnlyWhenItsCategoryMayBe) {
    constexpr char32_t kRun = 0x8000;
    // A line break ends the note's line, and a surrogate has no UTF-8.
    const auto inNote = [](char32_t c) { return c != U'\n' && (c < 0xD800 || c > 0xDFFF); };
    for (char32_t first = 0; first <= 0x10FFFF; first += kRun) {
        const CodePointRun run = RunOf(first, first + kRun, inNote);
        console.Clear();
        Export e;
        e.note = run.text;
        e.words = kValid12;
        Show(Text(e));
        ASSERT_EQ(RowsUpToAnEmptyOne(console, 1), "Note: " + run.shown)
            << "from U+" << std::hex << static_cast<unsigned>(first);
    }
}

// A joiner is shown only between two characters that are shown as they are, neither of them part
// of an emoji; an emoji sequence shows each of its characters in cells of its own.
TEST_F(DisplayImportedContent, AJoinerIsShownOnlyInsideASequence) {
    for (const auto& cases : {kJoinerCases, kEmojiSequenceCases}) {
        for (const auto& [note, shown] : cases) {
            SCOPED_TRACE(note);
            console.Clear();
            Export e;
            e.note = note;
            e.words = kValid12;
            Show(Text(e));
            EXPECT_EQ(console.Row(1), "Note: " + shown);
        }
    }
}

// The layout counts an emoji sequence's cells as they are shown: eighty thumbs with a skin tone show
// as a thumb and U+FFFD, three cells each, so the note takes two rows and the heading stays where a
// note of two rows puts it (counted with the modifiers' own two cells, the note would take three).
TEST_F(DisplayImportedContent, AnEmojiSequenceTakesTheCellsOfWhatIsShown) {
    std::string note;
    std::string shown;
    for (int i = 0; i < 80; ++i) {
        note += "\U0001F44D\U0001F3FD";
        shown += "\U0001F44D\uFFFD";
    }
    Export e;
    e.note = note;
    e.words = kValid12;
    Show(Text(e));
    EXPECT_EQ(console.Row(1) + console.Row(2), "Note: " + shown);
    EXPECT_EQ(console.Row(3), "Mnemonic Seed");
}

}  // namespace

namespace {

// The smallest buffers (as a tiny terminal gives them) scroll at nearly every row and wrap every
// grid cell, and a heading exactly as wide as the buffer scrolls it twice: the screen must stay
// inside the buffer and end with its closing line all the same.
TEST(DisplayImportedContentInTinyBuffers, EveryBlockIsDrawnInsideTheBufferAndTheClosingLineEndsIt) {
    Program::Initialize();
    Export full;
    full.words = kValid24;
    full.passphrase = "TREZOR";
    full.seed = kSeed;
    full.rootKey = kRootKey;
    for (const std::string& text : {Appended(Text(full), MnemonicExport(kValid24)), std::string("BIP39 Seed\nd")}) {
        for (const int width : {1, 5, 10, 11, 12, 13, 20}) {
            for (const int height : {1, 2, 3, 7}) {
                TestConsole console(width, height, height);
                Platform::ScopedConsole scoped(console);
                console.QueuePause();
                console.QueueKey(Platform::Key::Enter, U'\r');
                ASSERT_NO_THROW(Program::DisplayImportedContent(text)) << width << "x" << height;
                if (height < 3) {
                    continue;  // the closing line's line break scrolls it away
                }
                // The closing line's last row is above the cursor, and one more above when the
                // line fills it exactly.
                const auto columns = static_cast<std::size_t>(width);
                const int row = console.GetCursorPosition().row - 1 - (kImportedContentClosing.size() % columns == 0 ? 1 : 0);
                EXPECT_EQ(console.Row(row), kImportedContentClosing.substr((kImportedContentClosing.size() - 1) / columns * columns))
                    << width << "x" << height;
            }
        }
    }
}

}  // namespace
