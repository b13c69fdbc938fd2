#include "app/coin_toss/manual_coin_toss_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/generators/generator_driver.h"
#include "app/generators/window_size_script.h"
#include "app/menus/main_menu.h"
#include "core/program_state.h"
#include "support/secure_values.h"
#include "support/test_console.h"

namespace {

namespace Key = Platform::Key;
using Platform::ConsoleColor;

// Rows of the screen for each length: the status line, the control block (later the result
// heading), the first row of result words and the row where the options menu starts.
struct Layout {
    int words;
    int lengthKey;
    int targetBits;
    int statusRow;
    int controlsRow;
    int firstWordRow;
    int optionsRow;
};
const std::vector<Layout> kLayouts = {
    {12, 1, 128, 8, 10, 12, 16},
    {18, 2, 192, 10, 12, 14, 19},
    {24, 3, 256, 11, 13, 15, 21},
};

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
        for (int bit = 7; bit >= 0; --bit) {
            const bool one = ((byte >> bit) & 1) != 0;
            tosses += (one != headsIsZero) ? 'H' : 'T';
        }
    }
    return tosses;
}

// A result row: cells of 16 columns holding the number in two columns, ". " and the word.
std::string WordRow(const std::vector<std::string>& words, int first) {
    std::string row;
    for (int i = first; i < std::min<int>(first + 6, static_cast<int>(words.size())); ++i) {
        char cell[32];
        std::snprintf(cell, sizeof cell, "%2d. %-8s    ", i + 1, words[static_cast<std::size_t>(i)].c_str());
        row += cell;
    }
    return row.substr(0, row.find_last_not_of(' ') + 1);
}

const std::vector<std::string> kControls = {
    "Manual Coin Toss Controls",
    "Physically toss your coin, then enter the side that landed face-up:",
    "[H] Heads | [T] Tails | [Backspace] Undo Last Toss",
    "[X] Restart | [ESC] Main Menu",
};

class ManualCoinToss : public testing::Test {
protected:
    void SetUp() override { Program::Initialize(); }

    void QueueStart(char side, int lengthKey) {
        console.QueueText(std::string(1, side));
        console.QueueKey(Key::D0 + lengthKey, static_cast<char32_t>(U'0' + lengthKey));
    }
    // The options menu under the result; its "Main Menu" item returns.
    void QueueOptionsMainMenu() { console.QueueKey(Key::D0 + 3, U'3'); }
    void QueueBackspace() { console.QueueKey(Key::Backspace, U'\b'); }
    void RunUntilScriptEnds() {
        EXPECT_THROW(Program::StartManualCoinTossGenerator(), TestConsole::ScriptExhausted);
    }

    void ExpectColor(int firstColumn, int endColumn, int row, ConsoleColor color) {
        for (int column = firstColumn; column < endColumn; ++column) {
            EXPECT_EQ(console.ForegroundAt(column, row), color) << "column " << column << " row " << row;
        }
    }

    TestConsole console{120, 30};
    Platform::ScopedConsole scoped{console};
};

TEST_F(ManualCoinToss, SidePromptIgnoresOtherKeys) {
    console.QueueText("a1");
    console.QueueKey(Key::Enter, U'\r');
    console.QueueKey(Key::Spacebar, U' ');
    console.QueueKey(Key::Backspace, U'\b');
    console.QueueKey(Key::UpArrow);
    RunUntilScriptEnds();
    const std::string rule(33, '-');
    EXPECT_EQ(console.Rows(0, 10),
              (std::vector<std::string>{rule, "  Tavrolin - Coin Toss - Manual", rule, "",
                                        "Choose which physical side represents 0:", "", "[H] Heads = 0, Tails = 1",
                                        "[T] Tails = 0, Heads = 1", "", "Select [H/T] (ESC To Go Back):", ""}));
    EXPECT_EQ(console.GetCursorPosition().column, 31);
    EXPECT_EQ(console.GetCursorPosition().row, 9);
}

TEST_F(ManualCoinToss, IsTheCoinTossMethodMenusFirstChoice) {
    for (int key : {Key::D0 + 1, Key::D0 + 1, Key::NumPad0 + 1}) {
        console.QueueKey(key);
    }
    EXPECT_THROW(Program::Main(), TestConsole::ScriptExhausted);
    EXPECT_EQ(console.Row(1), "  Tavrolin - Coin Toss - Manual");
}

TEST_F(ManualCoinToss, EscapeBeforeTheLengthChangesNothing) {
    for (const std::string& keys : {std::string(), std::string("H"), std::string("t")}) {
        Program::bip39Passphrase = "kept";
        console.QueueText(keys);
        console.QueueEscape();
        Program::StartManualCoinTossGenerator();
        EXPECT_EQ(console.PendingInput(), 0u);
        EXPECT_EQ(Program::wordCount, 24);
        EXPECT_EQ(Program::bip39Passphrase, "kept");
    }
}

TEST_F(ManualCoinToss, EscapeDuringCaptureKeepsTheLengthAndDropsThePassphrase) {
    Program::bip39Passphrase = "dropped";
    QueueStart('H', 1);
    console.QueueText("HTH");
    console.QueueEscape();
    Program::StartManualCoinTossGenerator();
    EXPECT_EQ(console.PendingInput(), 0u);
    EXPECT_EQ(Program::wordCount, 12);
    EXPECT_EQ(Program::bip39Passphrase, "");
    EXPECT_EQ(Program::mnemonicWords, std::vector<std::string>(24, "")) << "the mnemonic is left as it was";

    // Back in the main menu from there.
    for (int i = 0; i < 3; ++i) {
        console.QueueKey(Key::D0 + 1, U'1');
    }
    QueueStart('T', 3);
    console.QueueEscape();
    EXPECT_THROW(Program::Main(), TestConsole::ScriptExhausted);
    EXPECT_EQ(console.Row(4), "1. Generate");
    EXPECT_EQ(console.Row(10), "Select An Option:");
    EXPECT_EQ(Program::wordCount, 24);
}

TEST_F(ManualCoinToss, CaptureScreenLayout) {
    for (const Layout& layout : kLayouts) {
        QueueStart('H', layout.lengthKey);
        RunUntilScriptEnds();
        EXPECT_EQ(Program::wordCount, layout.words);
        EXPECT_EQ(console.Row(0), "Manual Coin: Heads = 0   Tails = 1");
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
        EXPECT_EQ(console.GetForegroundColor(), ConsoleColor::Default);
    }
}

TEST_F(ManualCoinToss, CompletesAndShowsTheMnemonicAtTheLayoutsRows) {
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
        console.QueueText(Tosses(c.entropy, c.side == 'H'));
        QueueOptionsMainMenu();
        Program::StartManualCoinTossGenerator();
        EXPECT_EQ(console.PendingInput(), 0u) << "the last toss completes without a confirmation";

        EXPECT_EQ(Program::mnemonicWords, words);
        EXPECT_EQ(Program::capturedCount, layout.words);
        ASSERT_EQ(Program::capturedNumbers.size(), words.size());
        for (std::size_t i = 0; i < words.size(); ++i) {
            EXPECT_EQ(Program::bip39Words[static_cast<std::size_t>(Program::capturedNumbers[i] - 1)], words[i]);
        }

        EXPECT_EQ(console.Row(3), "Captured Bits: " + std::to_string(layout.targetBits) + "/" +
                                      std::to_string(layout.targetBits));
        EXPECT_EQ(console.Row(layout.statusRow), "Mnemonic Seed Generated!");
        ExpectColor(0, 24, layout.statusRow, ConsoleColor::Green);
        EXPECT_EQ(console.Row(layout.controlsRow), "Mnemonic Seed");
        ExpectColor(0, 13, layout.controlsRow, ConsoleColor::Cyan);
        EXPECT_EQ(console.Row(layout.controlsRow + 1), "");

        const int wordRows = (layout.words + 5) / 6;
        for (int r = 0; r < wordRows; ++r) {
            EXPECT_EQ(console.Row(layout.firstWordRow + r), WordRow(words, r * 6)) << "word row " << r;
        }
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
        const int groupColumn = (lastGroup % 4) * 28;
        const int groupRow = 4 + lastGroup / 4;
        const int captured = layout.targetBits - 11 * lastGroup;
        const std::string last = words.back();
        const std::string annotation =
            " (" + std::to_string(Program::capturedNumbers.back()) + "=" + last + ")";
        EXPECT_EQ(console.Row(groupRow).substr(static_cast<std::size_t>(groupColumn + 11)), annotation);
        ExpectColor(groupColumn, groupColumn + captured, groupRow, ConsoleColor::Default);
        ExpectColor(groupColumn + captured, groupColumn + 11 + static_cast<int>(annotation.size()), groupRow,
                    ConsoleColor::Green);
    }
}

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
    ExpectColor(56, 80, 6, ConsoleColor::Default);
}

TEST_F(ManualCoinToss, AllTossesMappedToZeroGiveElevenAbandonAndAbout) {
    QueueStart('T', 1);
    console.QueueText(std::string(128, 'T'));
    QueueOptionsMainMenu();
    Program::StartManualCoinTossGenerator();
    std::vector<std::string> expected(11, "abandon");
    expected.push_back("about");
    EXPECT_EQ(Program::mnemonicWords, expected);
    EXPECT_EQ(Program::capturedNumbers, (std::vector<std::int32_t>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 4}));
    EXPECT_EQ(console.Row(12),
              " 1. abandon      2. abandon      3. abandon      4. abandon      5. abandon      6. abandon");
    EXPECT_EQ(console.Row(13),
              " 7. abandon      8. abandon      9. abandon     10. abandon     11. abandon     12. about");
    EXPECT_EQ(console.Row(6).substr(84), "00000000011 (4=about)");
}

TEST_F(ManualCoinToss, TailsAsZeroMapsTheKeys) {
    QueueStart('T', 1);
    console.QueueText("HTTHh");
    RunUntilScriptEnds();
    EXPECT_EQ(console.Row(0), "Manual Coin: Tails = 0   Heads = 1");
    ExpectColor(0, 13, 0, ConsoleColor::Default);
    ExpectColor(13, 34, 0, ConsoleColor::Cyan);
    EXPECT_EQ(console.Row(3), "Captured Bits: 5/128");
    EXPECT_EQ(console.Row(4), "10011");

    QueueStart('H', 1);
    console.QueueText("HTTHh");
    RunUntilScriptEnds();
    EXPECT_EQ(console.Row(0), "Manual Coin: Heads = 0   Tails = 1");
    EXPECT_EQ(console.Row(4), "01100");
}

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
    console.QueueText(std::string(126, 'H') + "T");
    QueueBackspace();
    console.QueueText("HT");
    QueueOptionsMainMenu();
    QueueBackspace();
    Program::StartManualCoinTossGenerator();
    EXPECT_EQ(console.PendingInput(), 1u) << "the 128th toss completed before the last Backspace";
    EXPECT_EQ(Program::mnemonicWords.back(), "actual") << "entropy 0...01";
}

TEST_F(ManualCoinToss, XStartsTheCaptureOver) {
    QueueStart('H', 1);
    console.QueueText(std::string(50, 'T') + "X");
    RunUntilScriptEnds();
    EXPECT_EQ(console.Row(3), "Captured Bits: 0/128");
    EXPECT_EQ(console.Rows(4, 6), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(console.Row(0), "Manual Coin: Heads = 0   Tails = 1");

    // The mapping and the length stay; 128 more tosses complete the mnemonic.
    QueueStart('H', 1);
    console.QueueText(std::string(50, 'T') + "x" + std::string(128, 'H'));
    QueueOptionsMainMenu();
    Program::StartManualCoinTossGenerator();
    EXPECT_EQ(console.PendingInput(), 0u);
    EXPECT_EQ(Program::mnemonicWords.back(), "about");
}

TEST_F(ManualCoinToss, RefusesToStartInAWindowBelowItsNarrowestLayout) {
    // 35 columns: the widest lines that never break (the mapping line and "Calculating mnemonic /
    // checksum...", 34) and the free last column. 38 rows: at 35 columns the 24 groups of 24 words
    // stand one a row (rows 4 to 27) and the control lines break onto 7 rows (31 to 37).
    const std::string message = "Window Too Small: This Screen Needs At Least 35 Columns And 38 Rows.";
    struct Case {
        int width;
        int height;
        std::string message;
    };
    for (const Case& c : {Case{34, 38, message}, Case{35, 37, message},
                          Case{80, 22, "Window Too Small: This Screen Needs At Least 35 Columns And 23 Rows."}}) {
        SCOPED_TRACE(c.width);
        console.Resize(c.width, c.height);
        QueueStart('H', 1);
        Program::StartManualCoinTossGenerator();
        EXPECT_EQ(console.PendingInput(), 1u) << "one key goes back";
        console.ReadKey();
        ExpectWindowTooSmall(console, "  Tavrolin - Coin Toss - Manual", c.message);
        EXPECT_EQ(Program::wordCount, 24);
    }
    for (const auto& [width, height] : {std::pair{35, 38}, std::pair{80, 23}}) {
        console.Resize(width, height);
        RunUntilScriptEnds();
        EXPECT_EQ(console.Row(4).substr(0, 12), "Choose which") << width;
    }
}

TEST_F(ManualCoinToss, MainRoadOf24WordsAt80By24) {
    console.Resize(80, 24);
    QueueStart('H', 3);
    console.QueueText(Tosses(std::vector<std::uint8_t>(32, 0xff), true));
    QueueOptionsMainMenu();
    Program::StartManualCoinTossGenerator();
    EXPECT_EQ(console.PendingInput(), 0u);
    const std::vector<std::string> words = Split(
        "zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo zoo vote");
    EXPECT_EQ(Program::mnemonicWords, words);
    // Two groups a row (rows 4 to 15), the status two rows below, then five words a row.
    const std::string zoo = "11111111111 (2048=zoo)";
    EXPECT_EQ(console.Row(4), zoo + std::string(28 - zoo.size(), ' ') + zoo);
    EXPECT_EQ(console.Row(15).substr(0, 22), zoo);
    EXPECT_EQ(console.Row(15).substr(28, 3), "111");
    ExpectColor(31, 39, 15, ConsoleColor::Green);
    EXPECT_EQ(console.Row(17), "Mnemonic Seed Generated!");
    EXPECT_EQ(console.Row(19), "Mnemonic Seed");
    EXPECT_EQ(console.Row(21), " 1. zoo          2. zoo          3. zoo          4. zoo          5. zoo");
    EXPECT_EQ(console.Row(25), "21. zoo         22. zoo         23. zoo         24. vote");
    ExpectColor(48, 56, 25, ConsoleColor::Green);
    EXPECT_EQ(console.Row(26), "");
    EXPECT_EQ(console.Row(28), "Mnemonic Seed Options");
}

// Narrows the window when a given key is read, as a terminal resize in the middle of a run would.
class ResizingConsole : public TestConsole {
public:
    struct Resize {
        int keysRead;
        int width;
    };
    ResizingConsole(std::vector<Resize> resizes) : TestConsole(120, 30), resizes_(std::move(resizes)) {}

protected:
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

TEST_F(ManualCoinToss, AWindowNarrowedDuringTheCaptureShowsTheResultAtItsWidth) {
    // Key 0 is the side, key 1 the length, keys 2..129 the tosses; the window is narrowed to 80
    // columns before the last toss is read.
    ResizingConsole resizing({{129, 80}});
    Platform::ScopedConsole scopedResizing(resizing);
    resizing.QueueText("H1" + std::string(128, 'H') + "3");
    Program::StartManualCoinTossGenerator();
    EXPECT_EQ(resizing.PendingInput(), 0u);
    // Two groups a row on rows 4 to 9, the status on row 11, five words a row from row 15.
    const std::string abandon = "00000000000 (1=abandon)";
    EXPECT_EQ(resizing.Row(4), abandon + std::string(28 - abandon.size(), ' ') + abandon);
    EXPECT_EQ(resizing.Row(9), abandon + std::string(28 - abandon.size(), ' ') + "00000000011 (4=about)");
    EXPECT_EQ(resizing.Row(11), "Mnemonic Seed Generated!");
    EXPECT_EQ(resizing.Row(13), "Mnemonic Seed");
    EXPECT_EQ(resizing.Row(15).substr(0, 20), " 1. abandon      2. ");
    EXPECT_EQ(resizing.Row(17), "11. abandon     12. about");
    EXPECT_EQ(resizing.Row(20), "Mnemonic Seed Options");
}

TEST_F(ManualCoinToss, WordsHiddenByAWindowNarrowedAtTheOptionsMenuStayInTheBuffer) {
    // Key 130 is the first key of the options menu: the window is 80 columns wide from there on,
    // which hides words 6 and 12 (columns 80 to 91) while a wrong choice is answered; they stay in
    // the buffer's hidden columns, where the view reaches them, and widening shows them again.
    ResizingConsole resizing({{130, 80}, {132, 120}});
    Platform::ScopedConsole scopedResizing(resizing);
    resizing.QueueText("H1" + std::string(128, 'H') + "9 3");
    Program::StartManualCoinTossGenerator();
    EXPECT_EQ(resizing.PendingInput(), 0u);
    EXPECT_EQ(resizing.Row(10), "Mnemonic Seed");
    EXPECT_EQ(resizing.Row(12), " 1. abandon      2. abandon      3. abandon      4. abandon      5. abandon      "
                                "6. abandon");
    EXPECT_EQ(resizing.Row(13), " 7. abandon      8. abandon      9. abandon     10. abandon     11. abandon     "
                                "12. about");
    for (int column = 80; column < 92; ++column) {
        EXPECT_EQ(resizing.ForegroundAt(column, 13), ConsoleColor::Green) << column;
    }
    EXPECT_EQ(resizing.Rows(14, 16), (std::vector<std::string>{"", "", "Mnemonic Seed Options"}));
}

TEST_F(ManualCoinToss, ResizesBetweenTossesAndDuringThePauseKeepEveryToss) {
    const std::vector<std::uint8_t> entropy(16, 0x7f);
    const std::vector<std::string> words =
        Split("legal winner thank year wave sausage worth useful legal winner thank yellow");
    // The screen of a run that was never resized.
    std::vector<std::string> unresized;
    {
        TestConsole reference(120, 30);
        Platform::ScopedConsole scopedReference(reference);
        reference.QueueText("H1" + Tosses(entropy, true) + "3");
        Program::StartManualCoinTossGenerator();
        unresized = ScreenSnapshot(reference, 30);
    }
    Program::Initialize();
    GeneratorDriver driver;
    // The pause after the last toss ends the script at 120x30.
    driver.OnWait([this] { console.Resize(120, 30); });
    WindowSizeScript sizes(20261214);
    QueueStart('H', 1);
    // A toss undone and made again is part of the script too.
    const std::string tosses = "T\b" + Tosses(entropy, true);
    for (char toss : tosses) {
        const WindowSizeScript::Size size = sizes.Next();
        console.QueueResize(size.width, size.height);
        if (toss == '\b') {
            QueueBackspace();
        } else {
            console.QueueText(std::string(1, toss));
        }
    }
    QueueOptionsMainMenu();
    Program::StartManualCoinTossGenerator();
    EXPECT_EQ(console.PendingInput(), 0u);
    EXPECT_EQ(Program::mnemonicWords, words);
    EXPECT_EQ(ScreenSnapshot(console, 30), unresized);
}

}  // namespace

namespace {

// Keeps what the terminal showed (the view) whenever a key or mouse report was read, with the
// key's character.
class ViewRecordingConsole : public TestConsole {
public:
    ViewRecordingConsole() : TestConsole(80, 24) {}

    struct Read {
        std::vector<std::string> shown;  // before the read
        char32_t keyChar;
    };
    std::vector<Read> reads;

protected:
    std::optional<Platform::KeyInfo> NextKey() override {
        std::vector<std::string> shown = Shown();
        const std::optional<Platform::KeyInfo> key = TestConsole::NextKey();
        reads.push_back({std::move(shown), key ? key->keyChar : 0});
        return key;
    }
};

bool Shows(const std::vector<std::string>& rows, const std::string& text) {
    return std::find(rows.begin(), rows.end(), text) != rows.end();
}

// At 80x24 a 24-word result, then an export dialogue long enough to push the words out of the
// window, cancelled at the file name: the words are still reachable with Shift+Page Up and the
// wheel, which never reach the screens.
TEST(ManualCoinTossView, TheWordsStayReachableAfterALongExportDialogue) {
    Program::Initialize();
    ViewRecordingConsole console;
    Platform::ScopedConsole scoped(console);
    const std::string firstWords = " 1. zoo          2. zoo          3. zoo          4. zoo          5. zoo";
    const std::string password = "Gravel-Lantern-Orbit-57";
    console.QueueText("H3");
    console.QueueText(Tosses(std::vector<std::uint8_t>(32, 0xff), true));
    console.QueueText("1");
    for (int attempt = 0; attempt < 4; ++attempt) {
        console.QueueInput(password + "\r");
        console.QueueInput(password + (attempt < 3 ? "x\r" : "\r"));
    }
    console.QueueLine("");
    console.QueueInput("\x1b[5;2~");
    console.QueueText("9");  // an invalid choice at the options menu
    for (int report = 0; report < 20; ++report) {
        console.QueueInput("\x1b[<64;40;12M");
    }
    console.QueueText(" ");  // ends the invalid choice's "any key" prompt
    EXPECT_THROW(Program::StartManualCoinTossGenerator(), TestConsole::ScriptExhausted);

    ASSERT_GT(console.WindowTop(), 25) << "the dialogue left the words above the window";
    // The reads from the invalid choice on: the choice, twenty wheel reports, the space.
    const std::vector<ViewRecordingConsole::Read>& reads = console.reads;
    ASSERT_GE(reads.size(), 22u);
    const auto choice = reads.end() - 22;
    ASSERT_EQ(choice->keyChar, U'9');
    EXPECT_TRUE(std::any_of(reads.begin(), reads.end(), [](const ViewRecordingConsole::Read& r) {
        return Shows(r.shown, "Passwords Do Not Match. Please Try Again.");
    })) << "the confirmations did not match";
    EXPECT_FALSE(Shows((choice - 1)->shown, firstWords)) << "before Shift+Page Up, the window";
    EXPECT_TRUE(Shows(choice->shown, firstWords)) << "Shift+Page Up showed word 1";
    // The choice brought the view back to the window and reached the menu.
    EXPECT_TRUE(Shows((choice + 1)->shown, "Invalid Selection. Please Select 1-3."));
    EXPECT_FALSE(Shows((choice + 1)->shown, firstWords));
    // The wheel showed the words too, and its reports were no key: the space ended the "any key"
    // prompt and the menu waits for its choice again, in the window.
    EXPECT_EQ(reads.back().keyChar, U' ');
    EXPECT_TRUE(Shows(reads.back().shown, firstWords)) << "the wheel showed word 1";
    EXPECT_EQ(console.Row(console.GetCursorPosition().row), "Select Option:");
    EXPECT_FALSE(Shows(console.Shown(), firstWords));
    EXPECT_TRUE(Shows(console.Shown(), "Mnemonic Seed Options"));
    EXPECT_EQ(console.PendingInput(), 0u);
}

}  // namespace
