/*
 * Draws of the word-cycle screen are checked cell by cell on a 120-by-30 test console: the
 * captured-number list, the numbered word grid and its cells, the timer line, the controls prompt,
 * and the prompt that reads the final word's entropy tail bits. Each test starts from
 * Program::Initialize, sets the Program globals the draw functions read (wordCount,
 * capturedNumbers, mnemonicWords, cycleSpeed), draws, then compares console rows and per-cell
 * foreground colours. Input for the bit prompt is queued on the console before the call; once the
 * queue runs dry the console throws ScriptExhausted, which lets a test look at a half-filled
 * prompt. Rows are often prefilled with marks, so a row the draw cleared reads as empty and a row
 * it left alone still reads as marks.
 */
#include "app/word_cycle/word_cycle_screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "support/secure_values.h"
#include "support/test_console.h"

namespace {

namespace Key = Platform::Key;
using Platform::ConsoleColor;

// One column narrower than the 120-column console, so a prefilled row reads back as exactly this
// string when a draw leaves it alone.
const std::string kFilled(119, '#');

class WordCycleScreen : public testing::Test {
protected:
    // Runs before every test so the Program globals each draw reads start from the same values;
    // the first test relies on capturedNumbers being empty afterwards.
    void SetUp() override { Program::Initialize(); }

    // Overwrites every row from first to last inclusive with kFilled, starting at column 0.
    void FillRows(int first, int last) {
        for (int row = first; row <= last; ++row) {
            console.SetCursorPosition(0, row);
            console.Write(kFilled);
        }
    }

    // Declared before scoped, so the console is constructed before the ScopedConsole that takes it
    // and destroyed after it.
    TestConsole console{120, 30};
    Platform::ScopedConsole scoped{console};
};

// With no captured numbers, the heading goes on row 2 and the four rows below it are blanked,
// while row 7, past those four, keeps its marks.
TEST_F(WordCycleScreen, CapturedNumbersWithoutEntriesShowOnlyTheHeading) {
    FillRows(2, 7);
    Program::DrawCapturedNumbers(2, 4);
    EXPECT_EQ(console.Rows(2, 7),
              (std::vector<std::string>{"Captured Numbers:", "", "", "", "", kFilled}));
}

// Numbers sit in fields four columns wide, right-aligned, starting every six columns, six to a
// row; the twelfth entry matches wordCount 12, so it is green: it is field 5 of the second row,
// columns 30 to 33, while column 29 in the gap stays default.
TEST_F(WordCycleScreen, CapturedNumbersSixToARowWithTheLastWordsNumberGreen) {
    Program::wordCount = 12;
    Program::capturedNumbers = {1, 2048, 17, 300, 4095, 5, 12345, 8, 9, 10, 11, 700};
    Program::DrawCapturedNumbers(2, 2);
    EXPECT_EQ(console.Row(2), "Captured Numbers:");
    // A number wider than four columns is written in full and runs into the gap before the next.
    EXPECT_EQ(console.Row(3), "   1  2048    17   300  4095     5");
    EXPECT_EQ(console.Row(4), "12345    8     9    10    11   700");
    EXPECT_EQ(console.ForegroundAt(0, 3), ConsoleColor::Default);
    EXPECT_EQ(console.ForegroundAt(29, 4), ConsoleColor::Default);
    for (int column = 30; column < 34; ++column) {
        EXPECT_EQ(console.ForegroundAt(column, 4), ConsoleColor::Green);
    }
    // After drawing, the console's current colour is back to default, so later writes are not
    // tinted.
    EXPECT_EQ(console.GetForegroundColor(), ConsoleColor::Default);
}

// Eleven entries for twelve words leave no entry in the last word's place, so the second row's
// five numbers and their gaps, columns 0 to 29, are all default.
TEST_F(WordCycleScreen, CapturedNumbersBeforeTheLastWordAreDefaultColoured) {
    Program::wordCount = 12;
    Program::capturedNumbers = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    Program::DrawCapturedNumbers(2, 2);
    for (int column = 0; column < 30; ++column) {
        EXPECT_EQ(console.ForegroundAt(column, 4), ConsoleColor::Default) << column;
    }
}

// The grid has one row per six words, with cells 16 columns wide and the number right-aligned in
// three columns with a dot; for 18 words (18 + 5) / 6 = 3 rows fill rows 8 to 10, and row 11 stays
// blank.
TEST_F(WordCycleScreen, EmptyGridForEachLength) {
    const std::string row1 =
        " 1.              2.              3.              4.              5.              6.";
    const std::string row2 =
        " 7.              8.              9.             10.             11.             12.";
    for (int words : {12, 18, 24}) {
        SCOPED_TRACE(words);
        // Clears the console so rows left by a longer grid do not show under a shorter one.
        console.Clear();
        Program::wordCount = words;
        Program::DrawEmptyGrid(8);
        EXPECT_EQ(console.Row(8), row1);
        EXPECT_EQ(console.Row(9), row2);
        EXPECT_EQ(console.Row(10).substr(0, 4), words > 12 ? "13. " : "");
        EXPECT_EQ(console.Row(11).substr(0, 4), words > 18 ? "19. " : "");
        EXPECT_EQ(console.Row(8 + (words + 5) / 6), "");
    }
}

// A word is written four columns into its cell, after the number; index 7 lands in the second grid
// row at column 16, and index 11 in the last cell of that row, whose 16 columns 80 to 95 are all
// green, number included.
TEST_F(WordCycleScreen, WordCellsInTheirColours) {
    Program::wordCount = 12;
    Program::mnemonicWords = TestData::SecureWordsOf({"abandon", "zoo", "", "", "", "", "", "ability", "", "", "", "wrong"});
    Program::DrawEmptyGrid(8);
    Program::DrawWord(8, 0, Program::WordHighlight::None);
    Program::DrawWord(8, 7, Program::WordHighlight::None);
    Program::DrawWord(8, 11, Program::WordHighlight::Green);
    EXPECT_EQ(console.Row(8),
              " 1. abandon      2.              3.              4.              5.              6.");
    EXPECT_EQ(console.Row(9),
              " 7.              8. ability      9.             10.             11.             12. wrong");
    EXPECT_EQ(console.ForegroundAt(16, 9), ConsoleColor::Default);
    for (int column = 80; column < 96; ++column) {
        EXPECT_EQ(console.ForegroundAt(column, 9), ConsoleColor::Green);
    }
    EXPECT_EQ(console.GetForegroundColor(), ConsoleColor::Default);
}

// One timer-line case: the number shown, the cycleSpeed set beforehand, the two tag flags and the
// exact row expected.
struct TimerCase {
    int number;
    int speed;
    bool shuffle;
    bool hidden;
    const char* line;
};

// The number is right-aligned in four columns after "Timer: " and written in full when wider;
// hidden, it becomes one star per digit, so 9 gives one, 10 and 99 two, 1000 and 2048 four; a
// speed of 1 reads "Word" rather than "Words", and the Shuffle Mode tag comes before the Hidden
// one.
const TimerCase kTimerCases[] = {
    {1, 2048, false, false, "Timer:    1    [2048 Words Per Second]"},
    {2048, 1, false, false, "Timer: 2048    [1 Word Per Second]"},
    {12345, 2, false, false, "Timer: 12345    [2 Words Per Second]"},
    {7, 2048, false, true, "Timer:    *    [2048 Words Per Second] [Hidden]"},
    {9, 10, false, true, "Timer:    *    [10 Words Per Second] [Hidden]"},
    {10, 10, false, true, "Timer:   **    [10 Words Per Second] [Hidden]"},
    {99, 10, false, true, "Timer:   **    [10 Words Per Second] [Hidden]"},
    {100, 10, false, true, "Timer:  ***    [10 Words Per Second] [Hidden]"},
    {999, 10, false, true, "Timer:  ***    [10 Words Per Second] [Hidden]"},
    {1000, 10, false, true, "Timer: ****    [10 Words Per Second] [Hidden]"},
    {2048, 10, false, true, "Timer: ****    [10 Words Per Second] [Hidden]"},
    {500, 77, true, false, "Timer:  500    [77 Words Per Second] [Shuffle Mode]"},
    {2048, 2048, true, true, "Timer: ****    [2048 Words Per Second] [Shuffle Mode] [Hidden]"},
};

TEST_F(WordCycleScreen, TimerLineForms) {
    for (const TimerCase& c : kTimerCases) {
        SCOPED_TRACE(c.line);
        // The row is refilled with marks before each draw, so an exact match shows the line also
        // blanks whatever lay past its end.
        console.SetCursorPosition(0, 0);
        console.Write(kFilled);
        Program::cycleSpeed = c.speed;
        Program::DrawTimerLine(c.number, c.shuffle, c.hidden);
        EXPECT_EQ(console.Row(0), c.line);
    }
    // With both tags, a four-digit number and a four-digit speed the line is 62 columns long.
    EXPECT_EQ(console.Row(0).size(), 62u);
}

TEST_F(WordCycleScreen, TimerLineIsCutBelowItsWidthNotWrapped) {
    // In windows narrowed below the line's 62 columns it is cut before the last column, and the
    // row below keeps what it holds.
    Program::cycleSpeed = 2048;
    for (int width : {62, 40, 20}) {
        SCOPED_TRACE(width);
        console.Resize(width, 30);
        console.SetCursorPosition(0, 1);
        console.Write("row one");
        Program::DrawTimerLine(2048, true, true);
        // Keeps width - 1 characters; at width 20 that is "Timer: ****    [204".
        std::string cut = std::string("Timer: ****    [2048 Words Per Second] [Shuffle Mode] [Hidden]")
                              .substr(0, static_cast<std::size_t>(width - 1));
        // Drops trailing spaces, since a console row reads back without them; at width 40 the
        // 39-character cut ends in a space.
        cut.erase(cut.find_last_not_of(' ') + 1);
        EXPECT_EQ(console.Row(0), cut);
        EXPECT_EQ(console.Row(1), "row one");
        // The cursor staying on row 0 shows the line did not wrap onto row 1.
        EXPECT_EQ(console.GetCursorPosition().row, 0);
    }
}

// The Shuffle Mode tag, from its leading space, is green; the Hidden tag, from its leading space
// to the end, is yellow; everything before them is default.
TEST_F(WordCycleScreen, TimerLineTagColours) {
    Program::DrawTimerLine(2048, true, true);
    const std::string line = console.Row(0);
    // find gives the index of the space before each tag, which is where that tag's colour starts.
    const auto shuffle = static_cast<int>(line.find(" [Shuffle Mode]"));
    const auto hidden = static_cast<int>(line.find(" [Hidden]"));
    EXPECT_EQ(console.ForegroundAt(0, 0), ConsoleColor::Default);
    EXPECT_EQ(console.ForegroundAt(shuffle - 1, 0), ConsoleColor::Default);
    for (int column = shuffle; column < hidden; ++column) {
        EXPECT_EQ(console.ForegroundAt(column, 0), ConsoleColor::Green);
    }
    for (int column = hidden; column < static_cast<int>(line.size()); ++column) {
        EXPECT_EQ(console.ForegroundAt(column, 0), ConsoleColor::Yellow);
    }
    EXPECT_EQ(console.GetForegroundColor(), ConsoleColor::Default);
}

// The heading and two key lines go on rows 14 to 16 in yellow; row 17 keeps its marks, and the
// cursor is left at its column 0 for whatever is asked next there.
TEST_F(WordCycleScreen, ControlsInYellowEndAtTheDialogueRow) {
    FillRows(14, 14);
    FillRows(17, 17);
    Program::WordCycleSession session;
    // Only controlsRow is set; the prompt places all three lines from it.
    session.controlsRow = 14;
    Program::DrawControlsPrompt(session);
    EXPECT_EQ(console.Rows(14, 17),
              (std::vector<std::string>{"Controls",
                                        "[Space] Capture Number | [S] Speed | [H] Hide / Show Timer",
                                        "[R] Reset | [X] Restart | [ESC] Main Menu", kFilled}));
    EXPECT_EQ(console.ForegroundAt(0, 14), ConsoleColor::Yellow);
    EXPECT_EQ(console.ForegroundAt(0, 16), ConsoleColor::Yellow);
    EXPECT_EQ(console.GetCursorPosition().row, 17);
    EXPECT_EQ(console.GetCursorPosition().column, 0);
    EXPECT_EQ(console.GetForegroundColor(), ConsoleColor::Default);
}

// Builds the expected bit-entry row: the label naming the required count, the typed text, then the
// key hints.
std::string EntryLine(int required, const std::string& typed) {
    return "Enter final-word entropy bits (" + std::to_string(required) + " required): " + typed +
           "   [0/1] Enter Bits  [Backspace] Undo  [ESC] Cancel";
}

// Each length needs the entropy bits minus 11 per given word: 128 - 11 * 11 = 7, 192 - 17 * 11 =
// 5, 256 - 23 * 11 = 3. statusRow is the first row below a grid drawn at row 8; for 12 words (12 +
// 5) / 6 + 8 = 10, and the prompt uses row 11.
TEST_F(WordCycleScreen, TailBitsEntryForEachLength) {
    struct Case {
        int words;
        int bits;
        const char* typed;
        Platform::SecureNumbers expected;
    };
    const Case cases[] = {
        {12, 7, "1011001", {1, 0, 1, 1, 0, 0, 1}},
        {18, 5, "00000", {0, 0, 0, 0, 0}},
        {24, 3, "111", {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        const int statusRow = (c.words + 5) / 6 + 8;
        // The prompt row is prefilled so that a blank row afterwards shows the prompt cleared its
        // line when it returned.
        FillRows(statusRow + 1, statusRow + 1);
        console.QueueText(c.typed);
        EXPECT_EQ(Program::PromptManualFinalWordEntropyBits(c.bits, statusRow), c.expected);
        EXPECT_EQ(console.PendingInput(), 0u) << "the last bit ends the entry without Enter";
        EXPECT_EQ(console.Row(statusRow + 1), "");
    }
}

TEST_F(WordCycleScreen, TailBitsEntryEditing) {
    const int row = 10;
    // Backspace with no bits, other digits, letters and Enter change nothing.
    console.QueueKey(Key::Backspace);
    console.QueueText("29a");
    console.QueueKey(Key::Enter, U'\r');
    console.QueueText("10");
    // The script runs out here: the line shows the two bits and five places to fill.
    EXPECT_THROW(Program::PromptManualFinalWordEntropyBits(7, row), TestConsole::ScriptExhausted);
    EXPECT_EQ(console.Row(row + 1), EntryLine(7, "10_____"));
    // The label, up to the space before the typed bits, is cyan, and the first typed bit is in the
    // default colour.
    EXPECT_EQ(console.ForegroundAt(0, row + 1), ConsoleColor::Cyan);
    // With nothing typed the hints start exactly where the typed bits would, so this is the column
    // of the first bit.
    const int typedColumn = static_cast<int>(EntryLine(7, "").find("   [0/1]"));
    EXPECT_EQ(console.ForegroundAt(typedColumn - 1, row + 1), ConsoleColor::Cyan);
    EXPECT_EQ(console.ForegroundAt(typedColumn, row + 1), ConsoleColor::Default);

    // Backspace undoes; keypad digits count by their character; the first bit typed comes first.
    console.QueueKey(Key::Backspace);
    console.QueueKey(Key::Backspace);
    console.QueueKey(Key::Backspace);
    console.QueueKey(Key::NumPad0 + 1, U'1');
    console.QueueKey(Key::NumPad0, U'0');
    console.QueueText("0");
    EXPECT_EQ(Program::PromptManualFinalWordEntropyBits(3, row), (std::vector<std::int32_t>{1, 0, 0}));
}

// Escape after two bits returns nullopt rather than a partial list, and the prompt row, statusRow
// 12 + 1, is left blank.
TEST_F(WordCycleScreen, TailBitsEntryEscapeBlanksTheLineAndGivesNothing) {
    console.QueueText("11");
    console.QueueKey(Key::Escape, U'\x1b');
    EXPECT_EQ(Program::PromptManualFinalWordEntropyBits(5, 12), std::nullopt);
    EXPECT_EQ(console.Row(13), "");
}

}  // namespace
