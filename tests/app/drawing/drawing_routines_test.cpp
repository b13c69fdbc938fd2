/*
 * Tests the console drawing helpers against a TestConsole that ScopedConsole installs.
 * WrapConsoleText breaks text greedily at spaces, and its result can be walked more than once.
 * BlitRowClipped and ClearLine rewrite a row up to the buffer's second-to-last column and ignore
 * rows outside the buffer. WriteStatus replaces a longer text and restores the default colour, and
 * BeepSafe writes a bell when Beep throws and lets no exception out.
 */
#include "app/drawing/drawing_routines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "support/test_console.h"

namespace {

using Platform::ConsoleColor;

// Copies the wrapped range into a vector so that whole results can be compared. An absent text is
// passed through as absent.
std::vector<std::string> Lines(std::optional<std::string> text, int width) {
    std::vector<std::string> lines;
    for (const std::string& line : Program::WrapConsoleText(std::move(text), width)) {
        lines.push_back(line);
    }
    return lines;
}

struct WrapCase {
    std::optional<std::string> text;
    int width;
    std::vector<std::string> lines;
};

TEST(WrapConsoleText, FillsLinesGreedily) {
    // An absent or empty text gives one empty line, but all spaces give none. A word longer than
    // the width stays whole, and a width of zero or less puts each word on its own line. Only
    // spaces split words, so tabs and newlines stay inside them. "café café" fits width 9, so the
    // width counts 9 characters rather than 11 bytes.
    const std::vector<WrapCase> cases = {
        {std::nullopt, 10, {""}},
        {"", 10, {""}},
        {"     ", 10, {}},
        {"a bb", 4, {"a bb"}},
        {"a bb ccc", 3, {"a", "bb", "ccc"}},
        {"abcdefgh", 3, {"abcdefgh"}},
        {"  a   b  ", 10, {"a b"}},
        {"one two three four", 9, {"one two", "three", "four"}},
        {"a b c", 0, {"a", "b", "c"}},
        {"a b", -5, {"a", "b"}},
        {"tab\tstays line\nbreak", 40, {"tab\tstays line\nbreak"}},
        {"caf\u00e9 caf\u00e9", 9, {"caf\u00e9 caf\u00e9"}},
    };
    for (const WrapCase& c : cases) {
        EXPECT_EQ(Lines(c.text, c.width), c.lines) << c.text.value_or("<absent>") << " / " << c.width;
    }
}

TEST(WrapConsoleText, EveryWalkStartsAgainAndMayStopEarly) {
    const auto lines = Program::WrapConsoleText("alpha beta gamma delta", 11);
    // Holds an iterator from the first walk while a second, complete walk runs; the first one must
    // then continue where it stopped.
    auto first = lines.begin();
    EXPECT_EQ(*first, "alpha beta");
    std::vector<std::string> whole(lines.begin(), lines.end());
    EXPECT_EQ(whole, (std::vector<std::string>{"alpha beta", "gamma delta"}));
    ++first;
    EXPECT_EQ(*first, "gamma delta");
    ++first;
    EXPECT_TRUE(first == lines.end());
}

class DrawingRoutines : public testing::Test {
protected:
    void SetUp() override { Program::Initialize(); }
    // With 81 columns, the rewritable part of a row is columns 0 to 79.
    TestConsole console{81, 25};
    Platform::ScopedConsole scoped{console};
};

TEST_F(DrawingRoutines, BlitRowClippedPlacesAndClipsTheText) {
    struct Case {
        int x;
        std::string row;
        int textColumn;  // first column that shows the text, or -1
    };
    // x = -2 drops "ab" on the left, and x = 78 keeps "ab" and drops "cde" past column 79. x = 80
    // writes no text, but the row is still cleared of its '#'.
    const std::vector<Case> cases = {
        {-2, "cde" + std::string(77, ' '), 0},
        {78, std::string(78, ' ') + "ab", 78},
        {80, std::string(80, ' '), -1},
        {0, "abcde" + std::string(75, ' '), 0},
    };
    for (const Case& c : cases) {
        console.SetCursorPosition(0, 3);
        console.Write(std::string(80, '#'));
        Program::BlitRowClipped(3, "abcde", c.x, ConsoleColor::Cyan);
        // The whole row up to column w - 1 is rewritten; the last column is left alone.
        std::string row;
        for (int column = 0; column < 80; ++column) {
            // Row() trims trailing spaces, so the row is padded back to 80 columns before
            // comparing.
            row += console.Row(3).size() > static_cast<std::size_t>(column) ? console.Row(3)[column] : ' ';
        }
        EXPECT_EQ(row, c.row) << "x = " << c.x;
        if (c.textColumn >= 0) {
            EXPECT_EQ(console.ForegroundAt(c.textColumn, 3), ConsoleColor::Cyan);
        }
        EXPECT_EQ(console.GetForegroundColor(), ConsoleColor::Default);
    }
}

TEST_F(DrawingRoutines, RowsOutsideTheWindowAreLeftAlone) {
    console.Write("keep");
    // Row -1 and row 25 both lie outside the 25-row buffer; neither text nor cursor may change.
    for (int row : {-1, 25}) {
        Program::BlitRowClipped(row, "text", 0, ConsoleColor::Red);
        Program::ClearLine(row);
    }
    EXPECT_EQ(console.Row(0), "keep");
    EXPECT_EQ(console.GetCursorPosition().column, 4);
    EXPECT_EQ(console.GetCursorPosition().row, 0);
}

TEST_F(DrawingRoutines, AOneColumnBufferGetsNothing) {
    TestConsole narrow(1, 5);
    Platform::ScopedConsole scopedNarrow(narrow);
    narrow.Write("x");
    Program::BlitRowClipped(0, "abc", 0, ConsoleColor::Red);
    EXPECT_EQ(narrow.Row(0), "x");
    // The cursor starts on another row, to show that ClearLine still moves it to the cleared row
    // while writing nothing.
    narrow.SetCursorPosition(0, 2);
    Program::ClearLine(0);
    EXPECT_EQ(narrow.Row(0), "x") << "ClearLine writes no space";
    EXPECT_EQ(narrow.GetCursorPosition().row, 0);
}

TEST_F(DrawingRoutines, ClearLineLeavesTheCursorBehindTheSpaces) {
    console.SetCursorPosition(0, 2);
    console.Write(std::string(80, 'x'));
    Program::ClearLine(2);
    // All 80 writable columns are spaced out, and the cursor ends at column 80.
    EXPECT_EQ(console.Row(2), "");
    EXPECT_EQ(console.GetCursorPosition().column, 80);
    EXPECT_EQ(console.GetCursorPosition().row, 2);
}

TEST_F(DrawingRoutines, WriteStatusReplacesALongerTextAndResetsTheColours) {
    console.SetCursorPosition(0, 4);
    console.Write("Calculating last word / checksum...");
    // The longer old text must vanish, and only the new text's four columns take the colour.
    Program::WriteStatus(4, "Done", ConsoleColor::Green);
    EXPECT_EQ(console.Row(4), "Done");
    EXPECT_EQ(console.ForegroundAt(0, 4), ConsoleColor::Green);
    EXPECT_EQ(console.ForegroundAt(5, 4), ConsoleColor::Default);
    EXPECT_EQ(console.GetForegroundColor(), ConsoleColor::Default);
    EXPECT_EQ(console.GetCursorPosition().column, 4);
}

// A console on which every beep fails and, when asked, every write too.
class FailingConsole : public TestConsole {
public:
    using TestConsole::TestConsole;
    // Every Beep throws here, so BeepSafe must fall back to the bell.
    void Beep(int, int) override { throw std::runtime_error("no sound device"); }
    void Write(std::string_view text) override {
        if (failWrites) throw std::runtime_error("closed");
        TestConsole::Write(text);
    }
    bool failWrites = false;
};

TEST(BeepSafe, FallsBackToTheBellAndNeverFails) {
    FailingConsole console;
    Platform::ScopedConsole scoped(console);
    Program::BeepSafe(440, 100);
    EXPECT_EQ(console.TakeBells(), 1);
    // Once writes fail too, the bell fallback fails as well, and BeepSafe must still return
    // normally.
    console.failWrites = true;
    EXPECT_NO_THROW(Program::BeepSafe(440, 100));
}

}  // namespace
