/*
 * Runs the word-cycle generator screen end to end on a scripted console, which feeds keys, typed
 * lines, time advances and resizes, while a generator driver supplies the random values and
 * records every pause. Each test queues its whole script first, then calls
 * Program::StartWordCycleGenerator and afterwards checks the program state (captured numbers,
 * mnemonic words, speed, passphrase, worker flag) and the text and colours left on the console
 * rows. SetUp calls Program::Initialize before each test, and the tests then rely on starting
 * values such as speed 2048. The helpers rebuild expected grid rows from 16-column cells laid six
 * to a row, as the 120-column window shows them.
 */
#include "app/word_cycle/word_cycle_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/generators/generator_driver.h"
#include "app/generators/window_size_script.h"
#include "core/mnemonic_validation.h"
#include "core/program_state.h"
#include "support/secure_values.h"

namespace {

namespace Key = Platform::Key;
using Platform::ConsoleColor;
using std::chrono::milliseconds;

// The three control lines every layout shows. Tests compare them against a span of rows whose
// position depends on the word count and the window width.
const std::vector<std::string> kControls = {
    "Controls", "[Space] Capture Number | [S] Speed | [H] Hide / Show Timer",
    "[R] Reset | [X] Restart | [ESC] Main Menu"};

// Grid rows at six cells a row, rounded up: 12 words give (12 + 5) / 6 = 2 rows, 18 give 3 and 24
// give 4.
int GridRows(int words) { return (words + 5) / 6; }

// 16-column word grid cells, as the screen shows them (trailing spaces of the row trimmed).
std::string GridRow(const std::vector<std::pair<int, std::string>>& cells) {
    std::string row;
    for (const auto& [number, word] : cells) {
        std::string cell = std::to_string(number);
        // Right-aligns the number in two columns, so 5 becomes " 5". The min keeps the unsigned
        // subtraction from wrapping for numbers of three or more digits, which get no padding.
        cell.insert(0, 2 - std::min<std::size_t>(cell.size(), 2), ' ');
        cell.append(". ").append(word);
        // Pads a short cell to 16 columns and truncates a longer one, so every cell starts at a
        // multiple of 16.
        cell.resize(16, ' ');
        row += cell;
    }
    // Trims trailing spaces to match how rows are compared. A row of spaces alone gives npos + 1,
    // which wraps to 0 and yields an empty string.
    return row.substr(0, row.find_last_not_of(' ') + 1);
}

// Members are constructed in declaration order: the driver, then the console built on it, then the
// ScopedConsole built on the console. Reordering them would hand an unconstructed object to the
// next one.
class WordCycleGenerator : public testing::Test {
protected:
    void SetUp() override { Program::Initialize(); }

    // The character defaults to 0 for keys that carry none.
    void Key(int code, char32_t ch = 0) { console.QueueKey(code, ch); }
    void Letter(char letter) { console.QueueText(std::string(1, letter)); }
    void Space() { Key(Key::Spacebar, U' '); }
    void Escape() { Key(Key::Escape, U'\x1b'); }
    // The number moves on by `ms` milliseconds' worth, then Space captures it.
    void CaptureAfter(int ms) {
        // The advance is queued before the key, so the number has already moved on when Space is
        // read.
        console.QueueAdvance(milliseconds(ms));
        Space();
    }

    void Run() { Program::StartWordCycleGenerator(); }
    // Used where the test inspects the screen while it is still waiting for input. The run only
    // ends when the queued script runs out and the console throws.
    void RunUntilScriptEnds() { EXPECT_THROW(Program::StartWordCycleGenerator(), TestConsole::ScriptExhausted); }

    // Checks an inclusive column range on one row, reporting the failing column and row.
    void ExpectGreen(int firstColumn, int lastColumn, int row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            EXPECT_EQ(console.ForegroundAt(column, row), ConsoleColor::Green) << column << "," << row;
        }
    }

    GeneratorDriver driver;
    DrivenConsole console{driver, 120, 30};
    Platform::ScopedConsole scoped{console};
};

// Escape as the very first key leaves at the length menu, before any length is chosen, so the
// passphrase, the word count and the existing words stay as set.
TEST_F(WordCycleGenerator, EscapeInTheLengthMenuChangesNothing) {
    Program::bip39Passphrase = "kept";
    Program::mnemonicWords[0] = "zoo";
    Escape();
    Run();
    EXPECT_EQ(Program::bip39Passphrase, "kept");
    EXPECT_EQ(Program::wordCount, 24);
    EXPECT_EQ(Program::mnemonicWords[0], "zoo");
    EXPECT_EQ(console.Row(1), "  Tavrolin");
}

// Row map at 120 columns for g grid rows: timer 0, header 2, blank rows 3 to 7, grid from row 8,
// status 8 + g, tail bits 9 + g, controls 10 + g to 12 + g, dialogue 13 + g. For 24 words that is
// status 12, controls 14 to 16 and dialogue 17.
TEST_F(WordCycleGenerator, ScreenLayoutForEachLength) {
    for (int words : {12, 18, 24}) {
        SCOPED_TRACE(words);
        Program::bip39Passphrase = "cleared once the length is chosen";
        console.ChooseLength(words);
        Escape();
        Run();
        const int g = GridRows(words);
        EXPECT_EQ(Program::wordCount, words);
        EXPECT_EQ(Program::bip39Passphrase, "");
        EXPECT_FALSE(Program::cycleRunning) << "the worker was stopped";
        EXPECT_EQ(console.Row(0), "Timer:    1    [2048 Words Per Second]");
        EXPECT_EQ(console.Row(1), "");
        EXPECT_EQ(console.Row(2), "Captured Numbers:");
        for (int row = 3; row <= 7; ++row) {
            EXPECT_EQ(console.Row(row), "") << row;
        }
        EXPECT_EQ(console.Row(8), GridRow({{1, ""}, {2, ""}, {3, ""}, {4, ""}, {5, ""}, {6, ""}}));
        // The last grid row starts with cell words - 5: for 12 words, row 9 begins " 7.".
        EXPECT_EQ(console.Row(7 + g).substr(0, 3), GridRow({{words - 5, ""}}));
        EXPECT_EQ(console.Row(8 + g), "") << "status row";
        EXPECT_EQ(console.Row(9 + g), "") << "tail-bit row";
        EXPECT_EQ(console.Rows(10 + g, 12 + g), kControls);
        EXPECT_EQ(console.ForegroundAt(0, 10 + g), ConsoleColor::Yellow);
        EXPECT_EQ(console.Row(13 + g), "") << "dialogue row";
    }
}

TEST_F(WordCycleGenerator, RefusesToStartInAWindowBelowItsNarrowestLayout) {
    // 63 columns: the timer line with both tags (62) never breaks, and the last column stays free.
    // 25 rows: at 63 columns three word cells stand in a row (rows 8 to 15 for 24 words), the
    // tail-bit entry takes rows 17 and 18, the controls 19 to 21, and the speed message breaks
    // onto rows 23 and 24 below the dialogue row 22.
    const std::string message = "Window Too Small: This Screen Needs At Least 63 Columns And 25 Rows.";
    // Each pair is short by one in a single dimension. The queued letter lets the run return from
    // the message screen.
    for (const auto& [width, height] : {std::pair{62, 25}, std::pair{63, 24}}) {
        SCOPED_TRACE(width);
        console.Resize(width, height);
        Letter('x');
        Run();
        ExpectWindowTooSmall(console, "  Tavrolin - Word Cycle", message);
    }
    // The smallest accepted sizes reach the length menu on row 4, and the run stops there when the
    // script runs out.
    for (const auto& [width, height] : {std::pair{63, 25}, std::pair{80, 24}}) {
        console.Resize(width, height);
        RunUntilScriptEnds();
        EXPECT_EQ(console.Row(4), "Choose Mnemonic Seed Length:") << width;
    }
}

// At 80 columns five 16-column cells fit a row, so 24 words take rows 8 to 12. The 24-word
// mnemonic needs 3 tail bits, because its last word carries 8 checksum bits of its 11.
TEST_F(WordCycleGenerator, At80By24TheTailBitEntryBreaksBetweenItsHints) {
    console.Resize(80, 24);
    Program::wordCycleManualEntropyEnabled = true;
    console.ChooseLength(24);
    for (int i = 0; i < 24; ++i) {
        Space();  // the number stands at 1: "abandon"
    }
    console.QueueText("0");
    RunUntilScriptEnds();
    // Five cells a row (rows 8 to 12), the status on row 13, the entry broken between its hints
    // onto rows 14 and 15, the controls from row 16.
    EXPECT_EQ(console.Row(8), GridRow({{1, "abandon"}, {2, "abandon"}, {3, "abandon"}, {4, "abandon"}, {5, "abandon"}}));
    EXPECT_EQ(console.Row(12), GridRow({{21, "abandon"}, {22, "abandon"}, {23, "abandon"}, {24, ""}}));
    EXPECT_EQ(console.Rows(13, 18),
              (std::vector<std::string>{"", "Enter final-word entropy bits (3 required): 0__   [0/1] Enter Bits",
                                        "[Backspace] Undo  [ESC] Cancel", kControls[0], kControls[1], kControls[2]}));
    // The prompt is 44 characters long, so column 44 is the first typed bit. The prompt is cyan
    // and the bits keep the default colour.
    EXPECT_EQ(console.ForegroundAt(0, 14), ConsoleColor::Cyan);
    EXPECT_EQ(console.ForegroundAt(44, 14), ConsoleColor::Default);
}

TEST_F(WordCycleGenerator, MainRoadOf24WordsWithTypedTailBitsAt80By24) {
    console.Resize(80, 24);
    Program::wordCycleManualEntropyEnabled = true;
    console.ChooseLength(24);
    for (int i = 0; i < 24; ++i) {
        Space();
    }
    console.QueueText("000");
    RunThroughOptionsMenu(console, Program::StartWordCycleGenerator);
    EXPECT_EQ(Program::mnemonicWords.back(), "art");
    EXPECT_EQ(console.Row(12), GridRow({{21, "abandon"}, {22, "abandon"}, {23, "abandon"}, {24, "art"}}));
    // Columns 48 to 63 hold the fourth cell at 80 columns, the finished last word, which is drawn
    // green.
    ExpectGreen(48, 63, 12);
    EXPECT_EQ(console.Rows(13, 16), (std::vector<std::string>{"Mnemonic Seed Generated!", "", "", ""}));
    ExpectOptionsMenuAt(console, 17);
}

TEST_F(WordCycleGenerator, CapturesTheNumberShownWithItsWord) {
    Program::cycleSpeed = 1000;  // one number per millisecond
    console.ChooseLength(12);
    CaptureAfter(4);     // 5
    CaptureAfter(2043);  // 2048
    CaptureAfter(1);     // 2049 is 1 again
    // A long step leaves the number above 2048 until the next step: it is captured as shown and
    // takes the word of ((k - 1) mod 2048) + 1.
    CaptureAfter(4100);  // 4101 less 2048 once
    Escape();
    Run();
    EXPECT_EQ(Program::capturedNumbers, (std::vector<std::int32_t>{5, 2048, 1, 2053}));
    EXPECT_EQ(Program::capturedCount, 4);
    const auto& words = Program::bip39Words;
    // Numbers 5 and 2053 both map to words[4], since ((2053 - 1) mod 2048) + 1 = 5. 2048 maps to
    // the list's last word and 1 to its first. Unfilled slots of the twelve stay empty strings.
    EXPECT_EQ(Program::mnemonicWords,
              (std::vector<std::string>{words[4], "zoo", "abandon", words[4], "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(console.Row(0), "Timer: 2053    [1000 Words Per Second]");
    // Each captured number sits right-aligned in four columns, with two spaces between numbers.
    EXPECT_EQ(console.Row(3), "   5  2048     1  2053");
    EXPECT_EQ(console.Row(8), GridRow({{1, words[4]}, {2, "zoo"}, {3, "abandon"}, {4, words[4]}, {5, ""}, {6, ""}}));
    // The second cell starts at column 16 and is not green while the capture is still running.
    EXPECT_EQ(console.ForegroundAt(16, 8), ConsoleColor::Default);
}

TEST_F(WordCycleGenerator, HiddenNumbersAreCapturedAsTheyAre) {
    Program::cycleSpeed = 1000;
    console.ChooseLength(12);
    Letter('H');
    console.QueueAdvance(milliseconds(99));
    Space();
    Escape();
    Run();
    EXPECT_TRUE(Program::timerHidden) << "the toggle outlives the run";
    // Hidden, the timer shows one star per digit: 100 shows "***", and 1 shows "*" in the next
    // test. The capture itself is 1 + 99 ms at 1000 per second = 100.
    EXPECT_EQ(console.Row(0), "Timer:  ***    [1000 Words Per Second] [Hidden]");
    EXPECT_EQ(Program::capturedNumbers, (std::vector<std::int32_t>{100}));
    EXPECT_EQ(console.Row(3), " 100");
}

TEST_F(WordCycleGenerator, ResetShowsOneAtOnceAndRunsOnFromIt) {
    Program::cycleSpeed = 1000;
    Program::timerHidden = true;
    console.ChooseLength(18);
    console.QueueAdvance(milliseconds(500));
    Letter('R');
    Escape();
    Run();
    // Reset returns the number to 1 at once, even though 500 ms had passed.
    EXPECT_EQ(console.Row(0), "Timer:    *    [1000 Words Per Second] [Hidden]");
    EXPECT_EQ(Program::currentNumber, 1);

    console.ChooseLength(18);
    // The hidden flag is still set from the first run, so H turns it off here. The capture is then
    // 1 + 9 = 10 after the reset.
    Letter('H');
    console.QueueAdvance(milliseconds(500));
    Letter('R');
    CaptureAfter(9);
    Escape();
    Run();
    EXPECT_EQ(Program::capturedNumbers, (std::vector<std::int32_t>{10}));
    EXPECT_EQ(console.Row(0), "Timer:   10    [1000 Words Per Second]");
}

TEST_F(WordCycleGenerator, RestartEmptiesTheCaptureWhileTheNumberRunsOn) {
    Program::cycleSpeed = 1000;
    console.ChooseLength(24);
    CaptureAfter(1);
    CaptureAfter(1);
    Letter('X');
    CaptureAfter(1);
    Escape();
    Run();
    // Four 1 ms steps from 1 reach 4. X drops the captures 2 and 3, and 4 becomes the first word,
    // bip39Words[3].
    EXPECT_EQ(Program::capturedNumbers, (std::vector<std::int32_t>{4}));
    EXPECT_EQ(Program::capturedCount, 1);
    EXPECT_EQ(Program::mnemonicWords[0], Program::bip39Words[3]);
    EXPECT_EQ(Program::mnemonicWords[1], "");
    EXPECT_EQ(console.Row(3), "   4");
    EXPECT_EQ(console.Row(8), GridRow({{1, Program::bip39Words[3]}, {2, ""}, {3, ""}, {4, ""}, {5, ""}, {6, ""}}));
    EXPECT_EQ(console.Rows(14, 16), kControls);
}

TEST_F(WordCycleGenerator, SpeedModeQuestionOnTheDialogueRow) {
    console.ChooseLength(24);
    Letter('S');
    RunUntilScriptEnds();
    // For 24 words the dialogue row is 13 + 4 = 17. The worker flag is down once the script has
    // run out.
    EXPECT_EQ(console.Row(17), "Choose speed mode - Manual (M), Automatic (A), Shuffle (S):");
    EXPECT_FALSE(Program::cycleRunning);
}

TEST_F(WordCycleGenerator, ManualSpeedWithItsConfirmation) {
    std::string shown;
    // The handler runs during the pause, so it catches the confirmation before it is cleared. For
    // 12 words the dialogue row is 15.
    driver.OnWait([&] { shown = console.Row(15); });
    console.ChooseLength(12);
    Letter('S');
    Letter('M');
    // Spaces around the typed number are accepted. The zero advance gives the worker one step to
    // add the 1.5 s pause: 1 + 1.5 = 2.5, which shows 2.
    console.QueueLine(" 1 ");
    console.QueueAdvance(milliseconds(0));
    Escape();
    Run();
    EXPECT_EQ(shown, "Manual Speed Set To 1 Word Per Second");
    EXPECT_EQ(driver.Waits(), (std::vector<milliseconds>{milliseconds(1500)}));
    EXPECT_EQ(Program::cycleSpeed, 1);
    EXPECT_EQ(console.Row(0), "Timer:    2    [1 Word Per Second]") << "1.5 s at 1 per second";
    EXPECT_EQ(console.Row(15), "");
    EXPECT_EQ(console.Row(16), "");
    EXPECT_EQ(console.Rows(12, 14), kControls);
}

TEST_F(WordCycleGenerator, ConfirmationIsCyanAcrossTheRow) {
    // The coloured span stops one column short of the 120-column width.
    driver.OnWait([&] {
        EXPECT_EQ(console.ForegroundAt(0, 15), ConsoleColor::Cyan);
        EXPECT_EQ(console.ForegroundAt(118, 15), ConsoleColor::Cyan);
        EXPECT_EQ(console.ForegroundAt(119, 15), ConsoleColor::Default);
    });
    driver.QueueRandom(2);
    console.ChooseLength(12);
    Letter('S');
    Letter('A');
    Escape();
    Run();
    EXPECT_EQ(driver.Waits().size(), 1u);
}

TEST_F(WordCycleGenerator, AutomaticSpeedIsDrawnAtRandom) {
    std::string shown;
    driver.OnWait([&] { shown = console.Row(15); });
    // The queued 2 is drawn as the automatic speed. The confirmation then uses the plural "Words".
    driver.QueueRandom(2);
    console.ChooseLength(12);
    Letter('S');
    Letter('A');
    Escape();
    Run();
    EXPECT_EQ(shown, "Automatic Speed Set To 2 Words Per Second");
    EXPECT_EQ(Program::cycleSpeed, 2);
    EXPECT_EQ(console.Row(15), "");
}

TEST_F(WordCycleGenerator, TheConfirmationPauseIsAddedAtTheNextStep) {
    console.ChooseLength(12);
    Letter('S');
    Letter('M');
    console.QueueLine("2048");
    console.QueueAdvance(milliseconds(0));
    Escape();
    Run();
    // 3072 numbers for the 1.5 s at 2048 per second; that reaches 2049, so 2048 comes off once.
    EXPECT_EQ(Program::currentNumber, 1025);
    EXPECT_EQ(console.Row(0), "Timer: 1025    [2048 Words Per Second]");
}

TEST_F(WordCycleGenerator, TheNumberRunsWhileTheModeKeyIsAwaited) {
    Program::cycleSpeed = 1000;
    console.ChooseLength(12);
    Letter('S');
    console.QueueAdvance(milliseconds(10));
    // An unknown key closes the question without a pause. The 10 ms spent waiting still count: 1 +
    // 10 = 11.
    Letter('Q');  // no mode: nothing changes
    console.QueueAdvance(milliseconds(0));
    Escape();
    Run();
    EXPECT_EQ(Program::currentNumber, 11);
    EXPECT_EQ(Program::cycleSpeed, 1000);
    EXPECT_EQ(console.Row(15), "");
    EXPECT_EQ(console.Rows(12, 14), kControls);
    EXPECT_TRUE(driver.Waits().empty());
}

TEST_F(WordCycleGenerator, EscapeInTheDialogueDoesNotLeave) {
    Program::cycleSpeed = 1000;
    console.ChooseLength(12);
    Letter('S');
    Escape();
    // Escape only closed the speed question, so this capture still happens: 1 + 1 = 2.
    CaptureAfter(1);
    Escape();
    Run();
    EXPECT_EQ(Program::capturedNumbers, (std::vector<std::int32_t>{2}));
}

TEST_F(WordCycleGenerator, ShuffleModeChangesTheSpeedUntilManualEndsIt) {
    console.ChooseLength(12);
    driver.QueueRandom(100);  // first countdown
    Letter('S');
    Letter('S');
    console.QueueAdvance(milliseconds(0));
    Escape();
    Run();
    EXPECT_EQ(console.Row(0), "Timer:    1    [2048 Words Per Second] [Shuffle Mode]");
    const std::string line = console.Row(0);
    // The tag is green from its leading space to the end of the line.
    ExpectGreen(static_cast<int>(line.find(" [Shuffle")), static_cast<int>(line.size()) - 1, 0);

    driver.QueueRandom(100);
    driver.QueueRandom(5);     // the speed once the countdown has run out
    driver.QueueRandom(1999);  // the next countdown
    console.ChooseLength(12);
    Letter('S');
    Letter('S');
    // 99 + 1 ms use up the 100 ms countdown, so speed 5 and countdown 1999 are drawn. The later
    // manual speed of 300 ends shuffle mode.
    console.QueueAdvance(milliseconds(99));
    console.QueueAdvance(milliseconds(1));
    Letter('S');
    Letter('M');
    console.QueueLine("300");
    console.QueueAdvance(milliseconds(0));
    Escape();
    Run();
    EXPECT_EQ(Program::cycleSpeed, 300);
    EXPECT_EQ(console.Row(0).find("Shuffle"), std::string::npos);
}

TEST_F(WordCycleGenerator, ARejectedSpeedThenEscapeChangesNothing) {
    Program::cycleSpeed = 700;
    // The queued 1500 becomes the shuffle countdown when shuffle mode is switched on.
    driver.QueueRandom(1500);
    console.ChooseLength(24);
    Letter('S');
    Letter('S');  // shuffle mode on
    Letter('S');
    Letter('M');
    // 2049 is above the highest speed shown anywhere, 2048. After it, Escape leaves the dialogue,
    // so neither the speed nor shuffle mode changes, and no confirmation pause is taken.
    console.QueueLine("2049");
    Escape();
    console.QueueAdvance(milliseconds(0));
    Escape();
    Run();
    EXPECT_EQ(Program::cycleSpeed, 700);
    EXPECT_NE(console.Row(0).find("[Shuffle Mode]"), std::string::npos) << "shuffle mode stays";
    EXPECT_EQ(console.Row(17), "");
    EXPECT_EQ(console.Row(18), "");
    EXPECT_TRUE(driver.Waits().empty());
}

TEST_F(WordCycleGenerator, EscapeDuringCaptureKeepsTheWordsSoFar) {
    console.ChooseLength(12);
    // A zero-length advance captures 1, the word "abandon".
    CaptureAfter(0);
    Escape();
    Run();
    EXPECT_FALSE(Program::cycleRunning);
    EXPECT_EQ(Program::capturedCount, 1);
    EXPECT_EQ(Program::mnemonicWords[0], "abandon");
    EXPECT_EQ(Program::mnemonicWords[1], "");
    EXPECT_EQ(Program::mnemonicWords.size(), 12u);
}

TEST_F(WordCycleGenerator, FinishCompletesTheLastWordFromRandomTailBits) {
    Program::bip39Passphrase = "old";
    Program::cycleSpeed = 1000;
    std::string status;
    // The status row for 12 words is 8 + 2 = 10. It is read during the 800 ms pause.
    driver.OnWait([&] { status = console.Row(10); });
    console.ChooseLength(12);
    for (int i = 0; i < 11; ++i) {
        CaptureAfter(100 * i + 7);
    }
    // The twelfth Space finishes the mnemonic: with typed tail bits off, the last word is built
    // from random bits. The count stays at 11, while the list of numbers gains the last word's
    // number.
    Space();
    RunThroughOptionsMenu(console, Program::StartWordCycleGenerator);
    EXPECT_EQ(status, "Calculating last word / checksum...");
    EXPECT_EQ(driver.Waits(), (std::vector<milliseconds>{milliseconds(800)}));
    EXPECT_FALSE(Program::cycleRunning);
    EXPECT_EQ(Program::capturedCount, 11) << "the finish does not count the last word";
    ASSERT_EQ(Program::mnemonicWords.size(), 12u);
    EXPECT_TRUE(Program::ValidateMnemonicChecksum(Program::mnemonicWords));
    ASSERT_EQ(Program::capturedNumbers.size(), 12u);
    // Every number, including the finishing one, maps to its word by (n - 1) mod 2048.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(Program::bip39Words[static_cast<std::size_t>((Program::capturedNumbers[i] - 1) % 2048)],
                  Program::mnemonicWords[i]);
    }
    EXPECT_EQ(Program::bip39Passphrase, "");

    EXPECT_EQ(console.Row(10), "Mnemonic Seed Generated!");
    EXPECT_EQ(console.ForegroundAt(0, 10), ConsoleColor::Green);
    // The twelfth number takes four columns on row 4. The twelfth word is the sixth cell of row 9,
    // at columns 80 to 95, while the fifth cell at column 64 keeps the default colour.
    ExpectGreen(30, 33, 4);  // the twelfth number
    ExpectGreen(80, 95, 9);  // the twelfth word
    EXPECT_EQ(console.ForegroundAt(64, 9), ConsoleColor::Default);
    EXPECT_EQ(console.Row(12), "");
    ExpectOptionsMenuAt(console, 13);
}

TEST_F(WordCycleGenerator, TypedTailBitsForEachLength) {
    Program::wordCycleManualEntropyEnabled = true;
    struct Case {
        int words;
        const char* tail;
        const char* last;
        int lastNumber;
    };
    // Tail bits per length are 7, 5 and 3, since 12, 18 and 24 words carry 4, 6 and 8 checksum
    // bits of the last word's 11. lastNumber is the word's index plus one: "about" is index 3,
    // number 4.
    for (const Case& c : {Case{12, "0000000", "about", 4}, Case{18, "00000", "agent", 40},
                          Case{24, "000", "art", 103}}) {
        SCOPED_TRACE(c.words);
        console.ChooseLength(c.words);
        for (int i = 0; i < c.words - 1; ++i) {
            Space();  // the number stands at 1: "abandon"
        }
        // After words - 1 captures, this Space opens the tail-bit entry instead of capturing.
        Space();
        console.QueueText(c.tail);
        RunThroughOptionsMenu(console, Program::StartWordCycleGenerator);
        const int g = GridRows(c.words);
        EXPECT_EQ(Program::mnemonicWords.back(), c.last);
        EXPECT_EQ(Program::capturedNumbers.back(), c.lastNumber);
        EXPECT_EQ(Program::capturedNumbers.size(), static_cast<std::size_t>(c.words));
        EXPECT_EQ(console.Row(8 + g), "Mnemonic Seed Generated!");
        EXPECT_EQ(console.Row(9 + g), "") << "the entry row is blank again";
        // The last word's grid row: (words - 1) / 6 rows below row 8.
        const int lastRow = 8 + (c.words - 1) / 6;
        EXPECT_EQ(console.Row(lastRow), GridRow({{c.words - 5, "abandon"}, {c.words - 4, "abandon"},
                                                 {c.words - 3, "abandon"}, {c.words - 2, "abandon"},
                                                 {c.words - 1, "abandon"}, {c.words, c.last}}));
        ExpectOptionsMenuAt(console, 11 + g);
    }
}

TEST_F(WordCycleGenerator, TheTailBitEntryIsOnTheRowBelowTheStatus) {
    Program::wordCycleManualEntropyEnabled = true;
    console.ChooseLength(18);
    for (int i = 0; i < 18; ++i) {
        Space();
    }
    console.QueueText("10");
    RunUntilScriptEnds();
    // At 120 columns the entry and both hints fit one row. For 18 words that row is 9 + 3 = 12,
    // and the status row above it stays blank.
    EXPECT_EQ(console.Row(12),
              "Enter final-word entropy bits (5 required): 10___   [0/1] Enter Bits  [Backspace] Undo  [ESC] Cancel");
    EXPECT_EQ(console.Row(11), "");
}

TEST_F(WordCycleGenerator, EscapeInTheTailBitEntryEndsWithoutAMnemonic) {
    Program::wordCycleManualEntropyEnabled = true;
    console.ChooseLength(12);
    for (int i = 0; i < 12; ++i) {
        Space();
    }
    console.QueueText("1");
    Escape();
    Run();
    // All queued input was consumed: Escape ended the entry, and the run returned without a status
    // line or a pause.
    EXPECT_EQ(console.PendingInput(), 0u);
    EXPECT_EQ(Program::mnemonicWords.back(), "");
    EXPECT_EQ(Program::capturedNumbers.size(), 11u);
    EXPECT_EQ(console.Row(10), "") << "no status line";
    EXPECT_EQ(console.Row(11), "");
    EXPECT_EQ(console.Rows(12, 14), kControls) << "the screen stays as it was";
    EXPECT_TRUE(driver.Waits().empty());
}

}  // namespace

TEST_F(WordCycleGenerator, AWindowNarrowedDuringTheCaptureShowsTheWordsAtItsWidth) {
    console.ChooseLength(12);
    for (int i = 0; i < 5; ++i) {
        CaptureAfter(100 * i + 7);
    }
    // Five cells a row from here on: the screen is laid out again with the words so far.
    console.QueueResize(80, 30);
    for (int i = 5; i < 11; ++i) {
        CaptureAfter(100 * i + 7);
    }
    Space();
    RunThroughOptionsMenu(console, Program::StartWordCycleGenerator);

    ASSERT_EQ(Program::mnemonicWords.size(), 12u);
    EXPECT_TRUE(Program::ValidateMnemonicChecksum(Program::mnemonicWords));
    for (int i = 0; i < 12; ++i) {
        // After the resize to 80 columns, word i sits in row 8 + i / 5, cell i % 5.
        const std::string row = console.Row(8 + i / 5);
        const std::string cell = row.substr(static_cast<std::size_t>(i % 5) * 16, 16);
        EXPECT_NE(cell.find(Program::mnemonicWords[static_cast<std::size_t>(i)]), std::string::npos) << i;
    }
    // The twelfth word is row 10, cell 1, at columns 16 to 31.
    ExpectGreen(16, 31, 10);
    // The status below the three grid rows; the entry rows (two at this width) and the controls
    // below it are blank, and the options menu starts on the control lines' second row.
    EXPECT_EQ(console.Row(11), "Mnemonic Seed Generated!");
    EXPECT_EQ(console.Rows(12, 14), (std::vector<std::string>{"", "", ""}));
    ExpectOptionsMenuAt(console, 15);
}

TEST_F(WordCycleGenerator, ResizesBetweenKeysAndDuringThePausesKeepEveryWord) {
    // Eleven captures, a speed set automatically after four and by hand after eight, and typed
    // tail bits; with `sizes`, the window takes a new size before every key and during both pauses
    // of a confirmation, and the pause before the words ends the script at 120x30.
    const auto queueScript = [](DrivenConsole& target, GeneratorDriver& run, WindowSizeScript* sizes) {
        // With a null size script, the same keys are queued with no resizes between them.
        ResizingScript script(target, sizes);
        const auto key = [&](int code, char32_t ch) { script.Key(code, ch); };
        // The queued 1000 is drawn by the automatic speed choice after the fourth capture.
        run.QueueRandom(1000);
        key(Key::D0 + 1, U'1');
        target.QueueAdvance(milliseconds(0));
        for (int i = 0; i < 11; ++i) {
            if (i == 4) {
                key(Key::Letter('S'), U's');
                key(Key::Letter('A'), U'a');
            }
            if (i == 8) {
                key(Key::Letter('S'), U's');
                key(Key::Letter('M'), U'm');
                script.Line("1000");
            }
            script.Resize();
            // The advances differ for each capture (5, 102, 199 ms and so on), so every capture
            // takes a different number.
            target.QueueAdvance(milliseconds(97 * i + 5));
            key(Key::Spacebar, U' ');
        }
        key(Key::Spacebar, U' ');
        for (char bit : std::string("1011001")) {
            key(Key::D0 + (bit - '0'), static_cast<char32_t>(bit));
        }
        // The last key is queued straight on the console, so no resize comes before it.
        target.QueueKey(Key::D0 + 3, U'3');
    };
    Program::cycleSpeed = 1000;
    Program::wordCycleManualEntropyEnabled = true;
    std::vector<std::string> unresized;
    std::vector<std::string> unresizedWords;
    {
        GeneratorDriver referenceDriver;
        DrivenConsole reference(referenceDriver, 120, 30);
        Platform::ScopedConsole scopedReference(reference);
        // The reference run uses its own driver and console at a fixed 120x30, and its screen and
        // words are kept for comparison.
        queueScript(reference, referenceDriver, nullptr);
        Run();
        unresized = ScreenSnapshot(reference, 30);
        unresizedWords = TestData::PlainWordsOf(Program::mnemonicWords);
    }
    // The reference run changed the shared program state, so it is initialised again and the two
    // settings are set anew.
    Program::Initialize();
    Program::cycleSpeed = 1000;
    Program::wordCycleManualEntropyEnabled = true;
    WindowSizeScript sizes(141414);
    int waits = 0;
    driver.OnWait([&] {
        // The first two pauses, the speed confirmations, take scripted sizes. The third pause,
        // before the words, puts the window back at 120x30, so the final screen can be compared
        // with the reference run.
        const WindowSizeScript::Size size = ++waits < 3 ? sizes.Next() : WindowSizeScript::Size{120, 30};
        console.Resize(size.width, size.height);
    });
    queueScript(console, driver, &sizes);
    Run();
    EXPECT_EQ(console.PendingInput(), 0u);
    EXPECT_EQ(waits, 3);
    ASSERT_EQ(Program::mnemonicWords.size(), 12u);
    EXPECT_TRUE(Program::ValidateMnemonicChecksum(Program::mnemonicWords));
    // Resizing must change neither the words nor the final screen.
    EXPECT_EQ(Program::mnemonicWords, unresizedWords);
    EXPECT_EQ(ScreenSnapshot(console, 30), unresized);
}
