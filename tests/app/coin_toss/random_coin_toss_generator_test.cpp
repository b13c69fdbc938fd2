/*
 * Tests for the random coin toss generator, driven through a DrivenConsole whose script of keys,
 * clock advances and queued random values makes the worker-thread generator deterministic. Each
 * test queues its input, runs Program::StartRandomCoinTossGenerator, then checks program state and
 * screen rows. The coin flips at the current speed, and Space captures the side it shows as one
 * bit. Once the target bit count is reached, the mnemonic is calculated and the options menu
 * follows. Row positions depend on the chosen length and the window size, so the layout table and
 * the expected rows are kept in step.
 */
#include "app/coin_toss/random_coin_toss_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/generators/generator_driver.h"
#include "app/generators/window_size_script.h"
#include "core/program_state.h"
#include "support/secure_values.h"

namespace {

namespace Key = Platform::Key;
using Platform::ConsoleColor;
using std::chrono::milliseconds;

// The three control lines, compared against the three rows starting at a layout's controlsRow; the
// first of them is drawn in yellow.
const std::vector<std::string> kControls = {"Controls", "[Space] Capture Bit | [S] Speed | [H] Hide / Show Coin",
                                            "[R] Reset | [X] Restart | [ESC] Main Menu"};

// Row positions at the fixture's 120x30 window. targetBits is words * 32 / 3 (12 gives 128).
// statusRow lies two rows below the last group line, controlsRow two below that, firstWordsRow two
// below controlsRow, speedRow three below it, and optionsRow three below the last word row.
struct Layout {
    int words;
    int targetBits;
    int statusRow;
    int controlsRow;
    int speedRow;
    int firstWordsRow;
    int optionsRow;
};

// Rows for 12, 18 and 24 words in that order. At four groups a line, 12 words need group rows 3 to
// 5, so the status sits on 7; 24 words need rows 3 to 8, so it sits on 10.
const Layout kLayouts[] = {
    {12, 128, 7, 9, 12, 11, 15},
    {18, 192, 9, 11, 14, 13, 18},
    {24, 256, 10, 12, 15, 14, 20},
};

// Result cells as the screen shows them: 16 columns each, the row's trailing spaces trimmed.
std::string ResultRow(int firstNumber, const std::vector<std::string>& words) {
    // For example, ResultRow(1, {"zoo"}) gives " 1. zoo", padded to 16 and then trimmed back to
    // its seven characters.
    std::string row;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string cell = std::to_string(firstNumber + static_cast<int>(i));
        // Right-aligns the number in two columns; a number of three digits or more gets no
        // padding.
        cell.insert(0, 2 - std::min<std::size_t>(cell.size(), 2), ' ');
        cell.append(". ").append(words[i]);
        // A cell longer than 16 characters is cut, so every cell starts a multiple of 16 columns
        // in.
        cell.resize(16, ' ');
        row += cell;
    }
    // With no words the row is all spaces (empty here); npos + 1 wraps to 0 and the result is
    // empty.
    return row.substr(0, row.find_last_not_of(' ') + 1);
}

// Members are built in declaration order: the driver exists before the console that refers to it,
// and the scoped console installs that console for the test. SetUp resets the shared Program
// state, so each test starts from the same values.
class RandomCoinTossGenerator : public testing::Test {
protected:
    void SetUp() override { Program::Initialize(); }

    // Queues the letter as typed text rather than as a key code.
    void Letter(char letter) { console.QueueText(std::string(1, letter)); }
    void Space() { console.QueueKey(Key::Spacebar, U' '); }
    void Escape() { console.QueueKey(Key::Escape, U'\x1b'); }
    // At 16 flips per second 63 ms earn one whole flip.
    void OneFlip() { console.QueueAdvance(milliseconds(63)); }
    // Captures one bit: R shows 0 and drops the partial flip, one flip makes it 1.
    void CaptureBit(int bit) {
        // The reset makes each captured bit independent of the flips before it.
        Letter('R');
        if (bit == 1) {
            OneFlip();
        }
        Space();
    }

    void Run() { Program::StartRandomCoinTossGenerator(); }
    // The console throws ScriptExhausted when it is polled with no input left. This stops the
    // generator mid-screen with its rows intact for the checks.
    void RunUntilScriptEnds() { EXPECT_THROW(Run(), TestConsole::ScriptExhausted); }

    GeneratorDriver driver;
    DrivenConsole console{driver, 120, 30};
    Platform::ScopedConsole scoped{console};
};

// Nothing has been chosen yet, so the passphrase and the word count keep the values they had
// before the run.
TEST_F(RandomCoinTossGenerator, EscapeInTheLengthMenuChangesNothing) {
    Program::bip39Passphrase = "kept";
    Escape();
    Run();
    EXPECT_EQ(Program::bip39Passphrase, "kept");
    EXPECT_EQ(Program::wordCount, 24);
}

TEST_F(RandomCoinTossGenerator, RefusesToStartInAWindowBelowItsNarrowestLayout) {
    // 61 columns: the speed mode question (60) never breaks, and the last column stays free. 24
    // rows: at 61 columns two groups stand in a row (rows 3 to 14), and the flip speed message
    // breaks onto rows 22 and 23 below the speed row 21.
    const std::string message = "Window Too Small: This Screen Needs At Least 61 Columns And 24 Rows.";
    // Each size is one short of the minimum in exactly one dimension.
    for (const auto& [width, height] : {std::pair{60, 24}, std::pair{61, 23}}) {
        SCOPED_TRACE(width);
        console.Resize(width, height);
        Letter('x');
        Run();
        ExpectWindowTooSmall(console, "  Tavrolin - Coin Toss", message);
    }
    // At the minimum and above, the length menu is drawn; with no key queued, the run ends at that
    // menu.
    for (const auto& [width, height] : {std::pair{61, 24}, std::pair{80, 24}}) {
        console.Resize(width, height);
        RunUntilScriptEnds();
        EXPECT_EQ(console.Row(4), "Choose Mnemonic Seed Length:") << width;
    }
}

// With 256 ones, 23 words are all ones ("zoo"). The last word holds 3 captured bits plus the
// checksum, which here gives "vote".
TEST_F(RandomCoinTossGenerator, MainRoadOf24WordsAt80By24) {
    console.Resize(80, 24);
    console.ChooseLength(24);
    for (int bit = 0; bit < 256; ++bit) {
        CaptureBit(1);
    }
    RunThroughOptionsMenu(console, Program::StartRandomCoinTossGenerator);
    std::vector<std::string> words(24, "zoo");
    words.back() = "vote";
    EXPECT_EQ(Program::mnemonicWords, words);
    // Two groups a row (rows 3 to 14), the status two rows below, then five words a row.
    const std::string zoo = "11111111111 (2048=zoo)";
    // Each cell takes 28 columns; "11111111111 (2048=zoo)" is 22 characters, so 6 spaces separate
    // it from the second group. The number shown is one above the 11-bit value (2047).
    EXPECT_EQ(console.Row(3), zoo + std::string(28 - zoo.size(), ' ') + zoo);
    EXPECT_EQ(console.Row(14).substr(0, 28), zoo + std::string(28 - zoo.size(), ' '));
    EXPECT_EQ(console.Row(16), "Mnemonic Seed Generated!");
    EXPECT_EQ(console.Row(18), "Mnemonic Seed");
    // At 80 columns the result shows five 16-column cells a row: 24 words fill rows 20 to 24, and
    // row 24 holds words 21 to 24.
    EXPECT_EQ(console.Row(20), ResultRow(1, {"zoo", "zoo", "zoo", "zoo", "zoo"}));
    EXPECT_EQ(console.Row(24), ResultRow(21, {"zoo", "zoo", "zoo", "vote"}));
    // Column 48 is where the fourth cell of that row begins, the cell of the last word.
    EXPECT_EQ(console.ForegroundAt(48, 24), ConsoleColor::Green);
    ExpectOptionsMenuAt(console, 27);
}

TEST_F(RandomCoinTossGenerator, AWrongSpeedMessageBreaksOntoTheRowsBelowInANarrowWindow) {
    console.Resize(80, 24);
    console.ChooseLength(24);
    Letter('S');
    Letter('M');
    console.QueueLine("17");
    RunUntilScriptEnds();
    // 17 lies outside 1 to 16. The error message is broken greedily at 80 columns and runs down to
    // the window's last row.
    EXPECT_EQ(console.Rows(21, 23),
              (std::vector<std::string>{"Enter flip speed (1-16): 17",
                                        "Invalid Selection. Enter A Speed From 1 To 16. Press Enter To Try Again, or ESC",
                                        "To Go Back."}));
    EXPECT_EQ(console.ForegroundAt(0, 23), ConsoleColor::Red);
    Escape();
    Escape();
    Run();
    // The two escapes leave the prompt and the generator; the speed row and both message rows must
    // be cleared afterwards.
    EXPECT_EQ(console.Rows(21, 23), (std::vector<std::string>{"", "", ""})) << "every row of the message is blank";
}

TEST_F(RandomCoinTossGenerator, ResizesBetweenKeysAndDuringThePausesKeepEveryBit) {
    const std::vector<std::string> words = {"legal", "winner", "thank", "year", "wave",   "sausage",
                                            "worth", "useful", "legal", "winner", "thank", "yellow"};
    // The bits of sixteen bytes 0x7f, a speed set automatically after 40 of them and by hand after
    // 80; with `sizes`, the window takes a new size before every key and during both pauses of a
    // confirmation, and the pause before the result ends the script at 120x30.
    const auto queueScript = [](DrivenConsole& target, GeneratorDriver& run, WindowSizeScript* sizes) {
        ResizingScript script(target, sizes);
        const auto key = [&](int code, char32_t ch) { script.Key(code, ch); };
        // The value consumed when automatic speed is chosen at bit 40. Keeping 16 flips per second
        // means 63 ms still earns exactly one flip.
        run.QueueRandom(16);
        key(Key::D0 + 1, U'1');
        target.QueueAdvance(milliseconds(0));
        for (int bit = 0; bit < 128; ++bit) {
            if (bit == 40) {
                key(Key::Letter('S'), U's');
                key(Key::Letter('A'), U'a');
            }
            if (bit == 80) {
                key(Key::Letter('S'), U's');
                key(Key::Letter('M'), U'm');
                script.Line("16");
            }
            key(Key::Letter('R'), U'r');
            // Each bit whose index is a multiple of 8 stays 0 and the next seven become 1: bits 0
            // to 7 read 01111111.
            if (bit % 8 != 0) {
                target.QueueAdvance(milliseconds(63));
            }
            key(Key::Spacebar, U' ');
        }
        target.QueueKey(Key::D0 + 3, U'3');
    };
    // The reference run draws the same script without any resizing; its final screen is what the
    // resized run must match.
    std::vector<std::string> unresized;
    {
        GeneratorDriver referenceDriver;
        DrivenConsole reference(referenceDriver, 120, 30);
        Platform::ScopedConsole scopedReference(reference);
        queueScript(reference, referenceDriver, nullptr);
        Run();
        unresized = ScreenSnapshot(reference, 30);
    }
    // The reference run changed the shared Program state, so it is reset before the second run.
    Program::Initialize();
    // A fixed seed keeps the sequence of window sizes the same on every run.
    WindowSizeScript sizes(1214);
    int waits = 0;
    driver.OnWait([&] {
        // Waits 1 and 2 take scripted sizes; the third wait restores 120x30, so the final screen
        // can be compared with the reference.
        const WindowSizeScript::Size size = ++waits < 3 ? sizes.Next() : WindowSizeScript::Size{120, 30};
        console.Resize(size.width, size.height);
    });
    queueScript(console, driver, &sizes);
    Run();
    // Every queued key was consumed, there were exactly three pauses, and the bits and the screen
    // survived all the resizes.
    EXPECT_EQ(console.PendingInput(), 0u);
    EXPECT_EQ(waits, 3);
    EXPECT_EQ(Program::mnemonicWords, words);
    EXPECT_EQ(ScreenSnapshot(console, 30), unresized);
}

TEST_F(RandomCoinTossGenerator, CaptureLayoutForEachLength) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.words);
        // Choosing a length clears the passphrase, so a value set before the run must be empty
        // afterwards.
        Program::bip39Passphrase = "cleared once the length is chosen";
        console.ChooseLength(layout.words);
        Escape();
        Run();
        EXPECT_EQ(Program::wordCount, layout.words);
        EXPECT_EQ(Program::bip39Passphrase, "");
        EXPECT_EQ(console.Row(0), "Coin: 0   [16 Flips Per Second]");
        EXPECT_EQ(console.Row(1), "");
        EXPECT_EQ(console.Row(2), "Captured Bits: 0/" + std::to_string(layout.targetBits));
        // Rows between the bit count and the controls stay empty, because no bit has been captured
        // yet.
        for (int row = 3; row < layout.controlsRow; ++row) {
            EXPECT_EQ(console.Row(row), "") << row;
        }
        EXPECT_EQ(console.Rows(layout.controlsRow, layout.controlsRow + 2), kControls);
        EXPECT_EQ(console.ForegroundAt(0, layout.controlsRow), ConsoleColor::Yellow);
        EXPECT_EQ(console.Row(layout.speedRow), "");
    }
}

TEST_F(RandomCoinTossGenerator, SpaceCapturesTheSideShownAlsoWhenHidden) {
    // The coin goes 0, then 1 after one flip, then 1 again after two more flips (1 to 0 to 1). The
    // captures read 0, 1, 1 even though the last two happen while the coin is hidden.
    console.ChooseLength(12);
    Space();
    Letter('H');
    OneFlip();
    Space();
    OneFlip();
    OneFlip();
    Space();
    Escape();
    Run();
    EXPECT_TRUE(Program::timerHidden) << "the toggle outlives the run";
    EXPECT_EQ(console.Row(0), "Coin: *   [16 Flips Per Second] [Hidden]");
    // While hidden the coin shows '*', in yellow, at column 6.
    EXPECT_EQ(console.ForegroundAt(6, 0), ConsoleColor::Yellow);
    EXPECT_EQ(console.Row(2), "Captured Bits: 3/128");
    EXPECT_EQ(console.Row(3), "011");
}

TEST_F(RandomCoinTossGenerator, ResetShowsZeroAndDropsThePartialFlip) {
    console.ChooseLength(18);
    // One flip shows 1, so the first capture is 1. Without the reset dropping the 0.8 flip, the
    // two 50 ms advances would add up to 1.6 flips and turn the coin.
    OneFlip();
    Space();
    console.QueueAdvance(milliseconds(50));  // 0.8 of a flip
    Letter('R');
    console.QueueAdvance(milliseconds(50));  // 0.8 again: no whole flip since the reset
    Space();
    Escape();
    Run();
    EXPECT_EQ(console.Row(0), "Coin: 0   [16 Flips Per Second]");
    EXPECT_EQ(console.Row(2), "Captured Bits: 2/192");
    EXPECT_EQ(console.Row(3), "10");
}

TEST_F(RandomCoinTossGenerator, RestartClearsTheBitsAndKeepsSpeedModeAndHiding) {
    // A queued value is consumed as the shuffle countdown when shuffle mode starts.
    driver.QueueRandom(1999);  // shuffle countdown: longer than the test's flips
    console.ChooseLength(24);
    // S then S picks shuffle mode and H hides the coin. X must clear the twelve bits yet keep both
    // of those settings.
    Letter('S');
    Letter('S');
    Letter('H');
    for (int i = 0; i < 12; ++i) {
        CaptureBit(1);
    }
    OneFlip();
    Letter('X');
    Escape();
    Run();
    EXPECT_EQ(console.Row(0), "Coin: *   [16 Flips Per Second] [Shuffle Mode] [Hidden]");
    EXPECT_EQ(console.Row(2), "Captured Bits: 0/256");
    EXPECT_EQ(console.Row(3), "");
    EXPECT_EQ(console.Row(4), "");
}

TEST_F(RandomCoinTossGenerator, SpeedModeQuestionOnTheSpeedRow) {
    console.ChooseLength(18);
    Letter('S');
    // The run ends while the speed mode question waits for an answer, so the question is still on
    // the speed row (14 for 18 words).
    RunUntilScriptEnds();
    EXPECT_EQ(console.Row(14), "Choose speed mode - Manual (M), Automatic (A), Shuffle (S):");
}

TEST_F(RandomCoinTossGenerator, ManualSpeedOfOneFlip) {
    std::string shown;
    // The confirmation is read during its pause, the only moment it is on screen; the whole speed
    // row is cyan up to column 118.
    driver.OnWait([&] {
        shown = console.Row(12);
        EXPECT_EQ(console.ForegroundAt(0, 12), ConsoleColor::Cyan);
        EXPECT_EQ(console.ForegroundAt(118, 12), ConsoleColor::Cyan);
    });
    console.ChooseLength(12);
    OneFlip();
    Letter('S');
    Letter('M');
    console.QueueLine("1");
    // The time in the dialogue earns no flips: the coin resumes from the side it showed.
    console.QueueAdvance(milliseconds(990));
    Space();
    Escape();
    Run();
    EXPECT_EQ(shown, "Manual Speed Set To 1 Flip Per Second");
    // The manual speed confirmation makes exactly one pause, of 1500 ms.
    EXPECT_EQ(driver.Waits(), (std::vector<milliseconds>{milliseconds(1500)}));
    // The flip before the dialogue left the coin at 1. At 1 flip per second, 990 ms earns no flip,
    // so Space captures 1.
    EXPECT_EQ(console.Row(0), "Coin: 1   [1 Flip Per Second]");
    EXPECT_EQ(console.Row(3), "1");
    // After the pause the message rows are blanked and the controls are back on rows 9 to 11.
    EXPECT_EQ(console.Row(12), "");
    EXPECT_EQ(console.Row(13), "");
    EXPECT_EQ(console.Rows(9, 11), kControls);
}

TEST_F(RandomCoinTossGenerator, AutomaticSpeedIsDrawnFromOneToSixteen) {
    std::string shown;
    driver.OnWait([&] { shown = console.Row(12); });
    // The random source returns this value as the automatic speed, checked against the displayed
    // message.
    driver.QueueRandom(5);
    console.ChooseLength(12);
    Letter('S');
    Letter('A');
    Escape();
    Run();
    EXPECT_EQ(shown, "Automatic Speed Set To 5 Flips Per Second");
    EXPECT_EQ(console.Row(0), "Coin: 0   [5 Flips Per Second]");
}

TEST_F(RandomCoinTossGenerator, ShuffleModeUntilManualEndsIt) {
    // Values are consumed in order: the first shuffle countdown, the speed drawn when it runs out,
    // then the next countdown.
    driver.QueueRandom(100);  // first countdown
    driver.QueueRandom(2);    // the speed once it runs out
    driver.QueueRandom(1000);
    console.ChooseLength(12);
    Letter('S');
    Letter('S');
    // Switching to 2 flips per second makes a flip 500 ms long, so the next 500 ms turn the coin
    // from 0 to 1.
    console.QueueAdvance(milliseconds(100));  // the countdown runs out: 2 per second, no whole flip
    console.QueueAdvance(milliseconds(500));  // one flip at the new speed
    Escape();
    Run();
    EXPECT_EQ(console.Row(0), "Coin: 1   [2 Flips Per Second] [Shuffle Mode]");
    // The tag's opening bracket is one column after the space found here; that bracket must be
    // green.
    const int tag = static_cast<int>(console.Row(0).find(" [Shuffle"));
    EXPECT_EQ(console.ForegroundAt(tag + 1, 0), ConsoleColor::Green);
    EXPECT_TRUE(driver.Waits().empty()) << "shuffle mode has no confirmation";

    // The next run starts at 16 flips per second with shuffle mode off and the coin at 0.
    driver.QueueRandom(100);
    console.ChooseLength(12);
    Letter('S');
    Letter('S');
    Letter('S');
    // S then M picks manual speed while shuffle mode is on; the run must show 4 flips per second
    // with no shuffle tag.
    Letter('M');
    console.QueueLine("4");
    Escape();
    Run();
    EXPECT_EQ(console.Row(0), "Coin: 0   [4 Flips Per Second]");
}

TEST_F(RandomCoinTossGenerator, LeavingTheSpeedPromptChangesNothing) {
    console.ChooseLength(12);
    Letter('S');
    Letter('M');
    // 17 is refused. Escape leaves the prompt, and the later S opens the mode question again.
    console.QueueLine("17");
    Escape();
    Letter('S');
    Escape();  // not a mode: the dialogue ends, the generator stays
    OneFlip();
    Space();
    Escape();
    Run();
    // The speed is still 16, so one flip turns the coin to 1. The capture still counts, and no
    // confirmation pause happened.
    EXPECT_EQ(console.Row(0), "Coin: 1   [16 Flips Per Second]");
    EXPECT_EQ(console.Row(2), "Captured Bits: 1/128");
    EXPECT_EQ(console.Row(12), "");
    EXPECT_EQ(console.Row(13), "");
    EXPECT_TRUE(driver.Waits().empty());
}

TEST_F(RandomCoinTossGenerator, EscapeDuringCaptureDropsTheBits) {
    // Words from an earlier result must survive a capture that is abandoned.
    Program::mnemonicWords.assign(24, "zoo");
    console.ChooseLength(18);
    Space();
    Escape();
    Run();
    EXPECT_EQ(console.PendingInput(), 0u);
    // The word count is set once the length is chosen, even though the capture is dropped.
    EXPECT_EQ(Program::wordCount, 18);
    EXPECT_EQ(Program::mnemonicWords, std::vector<std::string>(24, "zoo"));
}

TEST_F(RandomCoinTossGenerator, FinishedScreenForEachLength) {
    struct Expected {
        const char* last;
        int lastNumber;
    };
    // The last word, and its displayed number, for all-zero bits at each length; the checksum
    // makes them differ.
    const Expected expected[] = {{"about", 4}, {"agent", 40}, {"art", 103}};
    for (std::size_t i = 0; i < std::size(kLayouts); ++i) {
        const Layout& layout = kLayouts[i];
        SCOPED_TRACE(layout.words);
        std::string status;
        // The status row is read during the pause, while the calculating message is on screen.
        driver.OnWait([&] { status = console.Row(layout.statusRow); });
        console.ChooseLength(layout.words);
        for (int bit = 0; bit < layout.targetBits; ++bit) {
            Space();  // the coin stands at 0
        }
        RunThroughOptionsMenu(console, Program::StartRandomCoinTossGenerator);
        EXPECT_EQ(status, "Calculating mnemonic / checksum...");
        std::vector<std::string> words(static_cast<std::size_t>(layout.words), "abandon");
        words.back() = expected[i].last;
        EXPECT_EQ(Program::mnemonicWords, words);
        // capturedNumbers holds the displayed numbers, one above each word's 11-bit value, so
        // "abandon" appears as 1.
        EXPECT_EQ(Program::capturedCount, layout.words);
        ASSERT_EQ(Program::capturedNumbers.size(), words.size());
        EXPECT_EQ(Program::capturedNumbers.front(), 1);
        EXPECT_EQ(Program::capturedNumbers.back(), expected[i].lastNumber);

        EXPECT_EQ(console.Row(2), "Captured Bits: " + std::to_string(layout.targetBits) + "/" +
                                      std::to_string(layout.targetBits));
        EXPECT_EQ(console.Row(layout.statusRow), "Mnemonic Seed Generated!");
        EXPECT_EQ(console.ForegroundAt(0, layout.statusRow), ConsoleColor::Green);
        EXPECT_EQ(console.Row(layout.controlsRow), "Mnemonic Seed");
        EXPECT_EQ(console.ForegroundAt(0, layout.controlsRow), ConsoleColor::Cyan);
        EXPECT_EQ(console.Row(layout.controlsRow + 1), "");
        // At 120 columns six 16-column cells make a result row.
        EXPECT_EQ(console.Row(layout.firstWordsRow), ResultRow(1, std::vector<std::string>(6, "abandon")));
        // For 18 words: 13 + 17 / 6 = 15, the row holding words 13 to 18.
        const int lastRow = layout.firstWordsRow + (layout.words - 1) / 6;
        EXPECT_EQ(console.Row(lastRow), ResultRow(layout.words - 5, {"abandon", "abandon", "abandon", "abandon",
                                                                     "abandon", expected[i].last}));
        // Column 80 is the sixth cell (5 * 16), the last word's, shown in green; column 64 is the
        // fifth cell, in the default colour.
        EXPECT_EQ(console.ForegroundAt(80, lastRow), ConsoleColor::Green);
        EXPECT_EQ(console.ForegroundAt(64, lastRow), ConsoleColor::Default);
        EXPECT_EQ(console.Row(lastRow + 1), "");
        ExpectOptionsMenuAt(console, layout.optionsRow);
    }
}

TEST_F(RandomCoinTossGenerator, FlippedBitsMakeTheMnemonic) {
    console.ChooseLength(12);
    for (int bit = 0; bit < 128; ++bit) {
        CaptureBit(1);
    }
    RunThroughOptionsMenu(console, Program::StartRandomCoinTossGenerator);
    std::vector<std::string> words(12, "zoo");
    // The last group is seven captured ones followed by the checksum bits; the group's value,
    // 2037, shows as 2038 and gives "wrong".
    words.back() = "wrong";
    EXPECT_EQ(Program::mnemonicWords, words);
    // The last group: the 7 captured ones, then the 4 checksum bits and the word in green.
    EXPECT_EQ(console.Row(5), "11111111111 (2048=zoo)      11111111111 (2048=zoo)      11111111111 (2048=zoo)      "
                              "11111110101 (2038=wrong)");
    // The fourth group starts at column 84 (3 * 28). Columns 84 to 90 are the seven captured bits,
    // and column 91 is the first checksum bit.
    EXPECT_EQ(console.ForegroundAt(90, 5), ConsoleColor::Default);
    EXPECT_EQ(console.ForegroundAt(91, 5), ConsoleColor::Green);
}

}  // namespace
