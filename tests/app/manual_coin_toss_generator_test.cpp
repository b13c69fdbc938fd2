/*
 * Drives the manual coin toss generator through a scripted test console and checks what it draws
 * and what it leaves in Program's shared state. Each test queues keys, then runs the generator
 * either until the script runs out or until the options menu's Main Menu key returns. When the
 * script runs out, the console throws ScriptExhausted at the next read, so the screen stays as
 * that prompt drew it. Layout rows, Tosses and WordRow build the expected screen from the chosen
 * length and entropy, so the same checks cover 12, 18 and 24 words. ResizingConsole changes the
 * window width at a chosen key to test the size checks.
 */
#include "app/manual_coin_toss_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "core/program_state.h"
#include "support/test_console.h"

namespace {

namespace Key = Platform::Key;
using Platform::ConsoleColor;

// Rows of the screen for each length: the status line, the control block (later the result
// heading), the first row of result words and the row where the options menu starts.
struct Layout {
    // Words in the mnemonic that the length key selects.
    int words;
    // Digit pressed at the length prompt: 1, 2 or 3.
    int lengthKey;
    // Tosses to capture: 11 bits per word less one checksum bit per three words, e.g. 12 words
    // give 132 - 4 = 128.
    int targetBits;
    int statusRow;
    int controlsRow;
    int firstWordRow;
    int optionsRow;
};
// The three lengths in prompt order; tests index it by position, so kLayouts[0] is the 12-word
// case.
const std::vector<Layout> kLayouts = {
    {12, 1, 128, 8, 10, 12, 16},
    {18, 2, 192, 10, 12, 14, 19},
    {24, 3, 256, 11, 13, 15, 21},
};

// Splits a sentence on whitespace into its words; runs of spaces give no empty words.
std::vector<std::string> Split(const std::string& sentence) {
    std::istringstream in(sentence);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// The tosses that give the entropy bytes, with H standing for 0 or for 1.
std::string Tosses(const std::vector<std::uint8_t>& entropy, bool headsIsZero) {
    std::string tosses;
    for (std::uint8_t byte : entropy) {
        // Bits go most significant first, the order in which the generator's bit groups show them.
        for (int bit = 7; bit >= 0; --bit) {
            const bool one = ((byte >> bit) & 1) != 0;
            // A 1 bit gives T when heads is zero and H otherwise; with headsIsZero, byte 0x7f
            // reads 0111 1111 and gives HTTTTTTT.
            tosses += (one != headsIsZero) ? 'H' : 'T';
        }
    }
    return tosses;
}

// A result row: cells of 16 columns holding the number in two columns, ". " and the word.
std::string WordRow(const std::vector<std::string>& words, int first) {
    std::string row;
    // Takes at most six words starting at first; for 12 words, first 6 gives words 7 to 12.
    for (int i = first; i < std::min<int>(first + 6, static_cast<int>(words.size())); ++i) {
        char cell[32];
        // Each cell is 16 columns when the word fits in 8: the number right-aligned in two
        // columns, '. ', the word padded to 8 and four spaces, e.g. ' 1. abandon     '.
        std::snprintf(cell, sizeof cell, "%2d. %-8s    ", i + 1, words[static_cast<std::size_t>(i)].c_str());
        row += cell;
    }
    // Drops the trailing padding so the string matches the row as the console reports it.
    return row.substr(0, row.find_last_not_of(' ') + 1);
}

// The four control lines, each drawn in yellow across its own length.
const std::vector<std::string> kControls = {
    "Manual Coin Toss Controls",
    "Physically toss your coin, then enter the side that landed face-up:",
    "[H] Heads | [T] Tails | [Backspace] Undo Last Toss",
    "[X] Restart | [ESC] Main Menu",
};

// Each test gets a fresh Program state and a 120 by 30 test console installed for the test's
// lifetime.
class ManualCoinToss : public testing::Test {
protected:
    void SetUp() override { Program::Initialize(); }

    // Answers the side prompt with a letter as text, then the length prompt with a top-row digit
    // key and its character.
    void QueueStart(char side, int lengthKey) {
        console.QueueText(std::string(1, side));
        console.QueueKey(Key::D0 + lengthKey, static_cast<char32_t>(U'0' + lengthKey));
    }
    // The options menu under the result; its "Main Menu" item returns.
    void QueueOptionsMainMenu() { console.QueueKey(Key::D0 + 3, U'3'); }
    void QueueEscape() { console.QueueKey(Key::Escape, U'\x1b'); }
    void QueueBackspace() { console.QueueKey(Key::Backspace, U'\b'); }
    // The generator stops at its next key read once the queue is empty, and the test then checks
    // the screen that prompt drew.
    void RunUntilScriptEnds() {
        EXPECT_THROW(Program::StartManualCoinTossGenerator(), TestConsole::ScriptExhausted);
    }

    // Checks the foreground of each column in the half-open range [firstColumn, endColumn) on one
    // row.
    void ExpectColor(int firstColumn, int endColumn, int row, ConsoleColor color) {
        for (int column = firstColumn; column < endColumn; ++column) {
            EXPECT_EQ(console.ForegroundAt(column, row), color) << "column " << column << " row " << row;
        }
    }

    // Declared before scoped, so the console exists when ScopedConsole installs it and outlives
    // its removal.
    TestConsole console{120, 30};
    Platform::ScopedConsole scoped{console};
};

// None of these keys answers the side prompt, so the run ends still waiting there with the prompt
// unchanged.
TEST_F(ManualCoinToss, SidePromptIgnoresOtherKeys) {
    console.QueueText("a1");
    console.QueueKey(Key::Enter, U'\r');
    console.QueueKey(Key::Spacebar, U' ');
    console.QueueKey(Key::Backspace, U'\b');
    console.QueueKey(Key::UpArrow);
    RunUntilScriptEnds();
    // 33 dashes: the 29-character title plus four.
    const std::string rule(33, '-');
    EXPECT_EQ(console.Rows(0, 10),
              (std::vector<std::string>{rule, "  Tavrolin - Coin Toss - Manual", rule, "",
                                        "Choose which physical side represents 0:", "", "[H] Heads = 0, Tails = 1",
                                        "[T] Tails = 0, Heads = 1", "", "Select [H/T] (ESC To Go Back):", ""}));
    // The prompt is 30 characters and a space, so the key is read at column 31.
    EXPECT_EQ(console.GetCursorPosition().column, 31);
    EXPECT_EQ(console.GetCursorPosition().row, 9);
}

TEST_F(ManualCoinToss, IsTheCoinTossMethodMenusFirstChoice) {
    // Generate, then Coin Toss, then Manual from the keypad, which must reach this generator's
    // title.
    for (int key : {Key::D0 + 1, Key::D0 + 1, Key::NumPad0 + 1}) {
        console.QueueKey(key);
    }
    EXPECT_THROW(Program::Main(), TestConsole::ScriptExhausted);
    EXPECT_EQ(console.Row(1), "  Tavrolin - Coin Toss - Manual");
}

// Escape at the side prompt, or at the length prompt after H or lowercase t, returns at once;
// wordCount keeps 24 and the passphrase is untouched.
TEST_F(ManualCoinToss, EscapeBeforeTheLengthChangesNothing) {
    for (const std::string& keys : {std::string(), std::string("H"), std::string("t")}) {
        Program::bip39Passphrase = "kept";
        console.QueueText(keys);
        QueueEscape();
        Program::StartManualCoinTossGenerator();
        // Nothing queued is left, so Escape was the last key read.
        EXPECT_EQ(console.PendingInput(), 0u);
        EXPECT_EQ(Program::wordCount, 24);
        EXPECT_EQ(Program::bip39Passphrase, "kept");
    }
}

// Picking the length already sets wordCount and clears the passphrase, so leaving during capture
// keeps 12 but loses the passphrase.
TEST_F(ManualCoinToss, EscapeDuringCaptureKeepsTheLengthAndDropsThePassphrase) {
    Program::bip39Passphrase = "dropped";
    QueueStart('H', 1);
    console.QueueText("HTH");
    QueueEscape();
    Program::StartManualCoinTossGenerator();
    EXPECT_EQ(console.PendingInput(), 0u);
    EXPECT_EQ(Program::wordCount, 12);
    EXPECT_EQ(Program::bip39Passphrase, "");
    EXPECT_EQ(Program::mnemonicWords, std::vector<std::string>(24, "")) << "the mnemonic is left as it was";

    // Back in the main menu from there.
    for (int i = 0; i < 3; ++i) {
        // Generate, Coin Toss, Manual.
        console.QueueKey(Key::D0 + 1, U'1');
    }
    QueueStart('T', 3);
    QueueEscape();
    // Escape after choosing 24 words ends back at the main menu, with the new length kept.
    EXPECT_THROW(Program::Main(), TestConsole::ScriptExhausted);
    EXPECT_EQ(console.Row(4), "1. Generate");
    EXPECT_EQ(console.Row(10), "Select An Option:");
    EXPECT_EQ(Program::wordCount, 24);
}

// For each length, the capture screen before any toss: the mapping line, empty rows, the bit
// counter, then the yellow controls at the layout's row.
TEST_F(ManualCoinToss, CaptureScreenLayout) {
    for (const Layout& layout : kLayouts) {
        QueueStart('H', layout.lengthKey);
        RunUntilScriptEnds();
        EXPECT_EQ(Program::wordCount, layout.words);
        EXPECT_EQ(console.Row(0), "Manual Coin: Heads = 0   Tails = 1");
        // 'Manual Coin: ' is 13 columns in the default color; the mapping after it, up to column
        // 34, is cyan.
        ExpectColor(0, 13, 0, ConsoleColor::Default);
        ExpectColor(13, 34, 0, ConsoleColor::Cyan);
        EXPECT_EQ(console.Rows(1, 2), (std::vector<std::string>{"", ""}));
        EXPECT_EQ(console.Row(3), "Captured Bits: 0/" + std::to_string(layout.targetBits));
        for (int row = 4; row < layout.controlsRow; ++row) {
            EXPECT_EQ(console.Row(row), "") << "row " << row;
        }
        EXPECT_EQ(console.Rows(layout.controlsRow, layout.controlsRow + 3), kControls);
        for (int line = 0; line < 4; ++line) {
            const int row = layout.controlsRow + line;
            ExpectColor(0, static_cast<int>(kControls[static_cast<std::size_t>(line)].size()), row,
                        ConsoleColor::Yellow);
        }
        EXPECT_EQ(console.Row(layout.controlsRow + 4), "");
        // The drawing color is set back to default after the colored parts.
        EXPECT_EQ(console.GetForegroundColor(), ConsoleColor::Default);
    }
}

TEST_F(ManualCoinToss, CompletesAndShowsTheMnemonicAtTheLayoutsRows) {
    // Each case runs one length with fixed entropy and the sentence that entropy must produce.
    struct Case {
        Layout layout;
        char side;  // H: Heads = 0
        std::vector<std::uint8_t> entropy;
        std::string sentence;
    };
    const std::vector<Case> cases = {
        {kLayouts[0], 'H', std::vector<std::uint8_t>(16, 0x7f),
         "legal winner thank year wave sausage worth useful legal winner thank yellow"},
        {kLayouts[1], 'T', std::vector<std::uint8_t>(24, 0x80),
         "letter advice cage absurd amount doctor acoustic avoid letter advice cage absurd amount doctor acoustic "
         "avoid letter always"},
        {kLayouts[2], 'H', std::vector<std::uint8_t>(32, 0xff),
         "zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo vote"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout.words);
        const Layout& layout = c.layout;
        const std::vector<std::string> words = Split(c.sentence);
        QueueStart(c.side, layout.lengthKey);
        // The tosses use the same mapping as the side answer, so the captured bits equal the
        // entropy bytes.
        console.QueueText(Tosses(c.entropy, c.side == 'H'));
        QueueOptionsMainMenu();
        Program::StartManualCoinTossGenerator();
        EXPECT_EQ(console.PendingInput(), 0u) << "the last toss completes without a confirmation";

        EXPECT_EQ(Program::mnemonicWords, words);
        EXPECT_EQ(Program::capturedCount, layout.words);
        ASSERT_EQ(Program::capturedNumbers.size(), words.size());
        for (std::size_t i = 0; i < words.size(); ++i) {
            // capturedNumbers are 1-based word numbers, so number n names bip39Words[n - 1].
            EXPECT_EQ(Program::bip39Words[static_cast<std::size_t>(Program::capturedNumbers[i] - 1)], words[i]);
        }

        EXPECT_EQ(console.Row(3), "Captured Bits: " + std::to_string(layout.targetBits) + "/" +
                                      std::to_string(layout.targetBits));
        EXPECT_EQ(console.Row(layout.statusRow), "Mnemonic Seed Generated!");
        ExpectColor(0, 24, layout.statusRow, ConsoleColor::Green);
        EXPECT_EQ(console.Row(layout.controlsRow), "Mnemonic Seed");
        ExpectColor(0, 13, layout.controlsRow, ConsoleColor::Cyan);
        EXPECT_EQ(console.Row(layout.controlsRow + 1), "");

        // Six words per row: 12, 18 and 24 words take 2, 3 and 4 rows.
        const int wordRows = (layout.words + 5) / 6;
        for (int r = 0; r < wordRows; ++r) {
            EXPECT_EQ(console.Row(layout.firstWordRow + r), WordRow(words, r * 6)) << "word row " << r;
        }
        // On the last row the sixth cell, from column 80, holds the last word in green, while the
        // first cell and the fifth, at 64, stay in the default color.
        const int lastRow = layout.firstWordRow + wordRows - 1;
        ExpectColor(0, 12, lastRow, ConsoleColor::Default);
        ExpectColor(64, 76, lastRow, ConsoleColor::Default);
        ExpectColor(80, 92, lastRow, ConsoleColor::Green);
        for (int row = lastRow + 1; row < layout.optionsRow; ++row) {
            EXPECT_EQ(console.Row(row), "") << "row " << row;
        }
        EXPECT_EQ(console.Row(layout.optionsRow), "Mnemonic Seed Options");
        EXPECT_EQ(console.Row(layout.optionsRow + 7), "Select Option:");
        EXPECT_EQ(console.GetForegroundColor(), ConsoleColor::Default);

        // The last group is completed in green with the checksum bits and the last word.
        const int lastGroup = layout.words - 1;
        // Bit groups are four to a row, 28 columns apart, from row 4; for 24 words the last group,
        // index 23, sits at column 84 on row 9.
        const int groupColumn = (lastGroup % 4) * 28;
        const int groupRow = 4 + lastGroup / 4;
        // Tossed bits in the last group; the rest of its 11 are checksum, e.g. 128 - 11 * 11 = 7
        // tosses and 4 checksum bits for 12 words.
        const int captured = layout.targetBits - 11 * lastGroup;
        const std::string last = words.back();
        const std::string annotation =
            " (" + std::to_string(Program::capturedNumbers.back()) + "=" + last + ")";
        // After its 11 bits, the group shows the word number, '=' and the word in parentheses.
        EXPECT_EQ(console.Row(groupRow).substr(static_cast<std::size_t>(groupColumn + 11)), annotation);
        ExpectColor(groupColumn, groupColumn + captured, groupRow, ConsoleColor::Default);
        ExpectColor(groupColumn + captured, groupColumn + 11 + static_cast<int>(annotation.size()), groupRow,
                    ConsoleColor::Green);
    }
}

// Each group shows its 11 bits and the word number, which is the group's value plus one:
// 01111111011 is 1019 and names word 1020.
TEST_F(ManualCoinToss, BitGroupsOfA12WordResult) {
    QueueStart('H', 1);
    console.QueueText(Tosses(std::vector<std::uint8_t>(16, 0x7f), true));
    QueueOptionsMainMenu();
    Program::StartManualCoinTossGenerator();
    EXPECT_EQ(console.Rows(3, 7),
              (std::vector<std::string>{
                  "Captured Bits: 128/128",
                  "01111111011 (1020=legal)    11111011111 (2016=winner)   11011111110 (1791=thank)    "
                  "11111110111 (2040=year)",
                  "11110111111 (1984=wave)     10111111101 (1534=sausage)  11111101111 (2032=worth)    "
                  "11101111111 (1920=useful)",
                  "01111111011 (1020=legal)    11111011111 (2016=winner)   11011111110 (1791=thank)    "
                  "11111111000 (2041=yellow)",
                  "",
              }));
    // Only "1000", the checksum, and the annotation of the last group are green.
    ExpectColor(84, 91, 6, ConsoleColor::Default);
    ExpectColor(91, 108, 6, ConsoleColor::Green);
    // The third group of that row, columns 56 to 79, stays in the default color.
    ExpectColor(56, 80, 6, ConsoleColor::Default);
}

// Tails as 0 with 128 tails gives all-zero entropy: eleven zero groups are word 1, and the last
// group, seven zeros and checksum 0011, is word 4.
TEST_F(ManualCoinToss, AllTossesMappedToZeroGiveElevenAbandonAndAbout) {
    QueueStart('T', 1);
    console.QueueText(std::string(128, 'T'));
    QueueOptionsMainMenu();
    Program::StartManualCoinTossGenerator();
    std::vector<std::string> expected(11, "abandon");
    expected.push_back("about");
    EXPECT_EQ(Program::mnemonicWords, expected);
    EXPECT_EQ(Program::capturedNumbers, (std::vector<std::int32_t>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 4}));
    // Numbers are right-aligned in two columns, so 10. to 12. line up under 7. to 9.
    EXPECT_EQ(console.Row(12),
              " 1. abandon      2. abandon      3. abandon      4. abandon      5. abandon      6. abandon");
    EXPECT_EQ(console.Row(13),
              " 7. abandon      8. abandon      9. abandon     10. abandon     11. abandon     12. about");
    EXPECT_EQ(console.Row(6).substr(84), "00000000011 (4=about)");
}

// Lowercase h counts as Heads; with Tails = 0 the keys HTTHh give 10011, and with Heads = 0 the
// same keys give 01100.
TEST_F(ManualCoinToss, TailsAsZeroMapsTheKeys) {
    QueueStart('T', 1);
    console.QueueText("HTTHh");
    RunUntilScriptEnds();
    EXPECT_EQ(console.Row(0), "Manual Coin: Tails = 0   Heads = 1");
    ExpectColor(0, 13, 0, ConsoleColor::Default);
    ExpectColor(13, 34, 0, ConsoleColor::Cyan);
    EXPECT_EQ(console.Row(3), "Captured Bits: 5/128");
    EXPECT_EQ(console.Row(4), "10011");

    // Each run starts again at the side prompt, so the second run uses the other mapping.
    QueueStart('H', 1);
    console.QueueText("HTTHh");
    RunUntilScriptEnds();
    EXPECT_EQ(console.Row(0), "Manual Coin: Heads = 0   Tails = 1");
    EXPECT_EQ(console.Row(4), "01100");
}

// Only the T among these keys counts, and keypad digits are ignored too, so exactly one bit is
// captured.
TEST_F(ManualCoinToss, OtherKeysAreIgnoredDuringCapture) {
    QueueStart('H', 1);
    console.QueueText("T1aZ ");
    for (int key : {Key::Enter, Key::Tab, Key::LeftArrow, Key::PageDown, Key::NumPad0 + 1}) {
        console.QueueKey(key);
    }
    RunUntilScriptEnds();
    EXPECT_EQ(console.Row(3), "Captured Bits: 1/128");
    EXPECT_EQ(console.Row(4), "1");
}

TEST_F(ManualCoinToss, BackspaceUndoesTheLastToss) {
    // On an empty capture it does nothing.
    QueueStart('H', 1);
    QueueBackspace();
    QueueBackspace();
    console.QueueText("T");
    RunUntilScriptEnds();
    EXPECT_EQ(console.Row(3), "Captured Bits: 1/128");
    EXPECT_EQ(console.Row(4), "1");

    QueueStart('H', 1);
    console.QueueText("T");
    QueueBackspace();
    RunUntilScriptEnds();
    EXPECT_EQ(console.Row(3), "Captured Bits: 0/128");
    EXPECT_EQ(console.Row(4), "");

    // A group that loses its eleventh bit loses its word as well.
    QueueStart('H', 1);
    // Eleven tosses fill the first group, which then shows its word.
    console.QueueText(std::string(11, 'H'));
    RunUntilScriptEnds();
    EXPECT_EQ(console.Row(4), "00000000000 (1=abandon)");
    QueueStart('H', 1);
    console.QueueText(std::string(11, 'H'));
    QueueBackspace();
    RunUntilScriptEnds();
    EXPECT_EQ(console.Row(3), "Captured Bits: 10/128");
    EXPECT_EQ(console.Row(4), "0000000000");

    // The undone toss is replaced, and the result uses only the tosses that stand.
    QueueStart('H', 1);
    // 126 heads and a tail make 127 tosses; undoing the tail and adding H and T makes tosses 127
    // and 128, so only the last entropy bit is 1.
    console.QueueText(std::string(126, 'H') + "T");
    QueueBackspace();
    console.QueueText("HT");
    QueueOptionsMainMenu();
    // Queued after the options menu's key, so it is never read.
    QueueBackspace();
    Program::StartManualCoinTossGenerator();
    EXPECT_EQ(console.PendingInput(), 1u) << "the 128th toss completed before the last Backspace";
    EXPECT_EQ(Program::mnemonicWords.back(), "actual") << "entropy 0...01";
}

TEST_F(ManualCoinToss, XStartsTheCaptureOver) {
    QueueStart('H', 1);
    // Fifty tails then X clear the counter and the bit rows but keep the mapping line.
    console.QueueText(std::string(50, 'T') + "X");
    RunUntilScriptEnds();
    EXPECT_EQ(console.Row(3), "Captured Bits: 0/128");
    EXPECT_EQ(console.Rows(4, 6), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(console.Row(0), "Manual Coin: Heads = 0   Tails = 1");

    // The mapping and the length stay; 128 more tosses complete the mnemonic.
    QueueStart('H', 1);
    // Lowercase x also restarts; the 128 heads after it give all-zero entropy, whose last word is
    // about.
    console.QueueText(std::string(50, 'T') + "x" + std::string(128, 'H'));
    QueueOptionsMainMenu();
    Program::StartManualCoinTossGenerator();
    EXPECT_EQ(console.PendingInput(), 0u);
    EXPECT_EQ(Program::mnemonicWords.back(), "about");
}

// Below 93 columns or 22 rows the screen shows only the title and a size message, and waits for
// one key.
TEST_F(ManualCoinToss, RefusesToStartInASmallWindow) {
    for (const auto& [width, height] : {std::pair{80, 30}, std::pair{92, 30}, std::pair{120, 21}}) {
        console.Resize(width, height);
        QueueStart('H', 1);
        Program::StartManualCoinTossGenerator();
        // The H answers the message; the queued 1 stays pending and ReadKey drains it before the
        // next size.
        EXPECT_EQ(console.PendingInput(), 1u) << "one key goes back";
        EXPECT_EQ(console.Row(1), "  Tavrolin - Coin Toss - Manual");
        EXPECT_EQ(console.Row(4), "Window Too Small: This Screen Needs At Least 93 Columns And 22 Rows.");
        ExpectColor(0, 10, 4, ConsoleColor::Red);
        EXPECT_EQ(console.Row(5), "Press Any Key To Go Back...");
        EXPECT_EQ(Program::wordCount, 24);
        console.ReadKey();
    }
    // Exactly the minimum size is enough to reach the side prompt.
    console.Resize(93, 22);
    RunUntilScriptEnds();
    EXPECT_EQ(console.Row(4), "Choose which physical side represents 0:");
}

// Narrows the window when a given key is read, as a terminal resize in the middle of a run would.
class ResizingConsole : public TestConsole {
public:
    // Before the key at index keysRead is read, the width changes; the height stays 30.
    struct Resize {
        int keysRead;
        int width;
    };
    ResizingConsole(std::vector<Resize> resizes) : TestConsole(120, 30), resizes_(std::move(resizes)) {}

protected:
    // Reads are counted from zero, so a Resize with keysRead 129 takes effect just before the
    // 130th key is read.
    std::optional<Platform::KeyInfo> NextKey() override {
        for (const Resize& resize : resizes_) {
            if (resize.keysRead == keysRead_) {
                TestConsole::Resize(resize.width, 30);
            }
        }
        ++keysRead_;
        return TestConsole::NextKey();
    }

private:
    std::vector<Resize> resizes_;
    int keysRead_ = 0;
};

TEST_F(ManualCoinToss, WaitsForAWideWindowBeforeShowingTheResult) {
    // Key 0 is the side, key 1 the length, keys 2..129 the tosses; the window is narrowed before
    // the last toss is read.
    const std::string keys = "H1" + std::string(128, 'H');
    {
        // Width 80 before the last toss: after it the status row asks in red for a wider window,
        // and the script ends there with the mnemonic not yet built.
        ResizingConsole resizing({{129, 80}});
        Platform::ScopedConsole scopedResizing(resizing);
        resizing.QueueText(keys);
        EXPECT_THROW(Program::StartManualCoinTossGenerator(), TestConsole::ScriptExhausted);
        EXPECT_EQ(resizing.Row(8), "Widen The Window To 93 Columns, Then Press Any Key...");
        EXPECT_EQ(resizing.ForegroundAt(0, 8), ConsoleColor::Red);
        EXPECT_EQ(Program::mnemonicWords, std::vector<std::string>(24, "")) << "nothing is built yet";
    }
    {
        // A key while the window is still narrow asks again; once it is wide, the next key goes on.
        ResizingConsole resizing({{129, 40}, {131, 120}});
        Platform::ScopedConsole scopedResizing(resizing);
        // The options menu's "Main Menu" key ends the run.
        resizing.QueueText(keys + "qq3");
        Program::StartManualCoinTossGenerator();
        EXPECT_EQ(resizing.PendingInput(), 0u);
        EXPECT_EQ(resizing.Row(8), "Mnemonic Seed Generated!");
        EXPECT_EQ(resizing.Row(9), "") << "the message wrapped there in the narrow window";
        // All heads with Heads = 0 is all-zero entropy, so the last two words are abandon and
        // about.
        EXPECT_EQ(resizing.Row(13).substr(64), "11. abandon     12. about");
    }
}

}  // namespace
