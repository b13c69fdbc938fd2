/*
 * Exercises TestConsole, a scripted console kept in memory. Tests queue keys, text, raw input
 * bytes, pauses and an end of input, then take them back through ReadKey, ReadLine, ReadPath,
 * KeyAvailable and DiscardWaitingKeys. The screen buffer is then inspected through Row, Rows,
 * Shown, the colours at a cell and the bells and beeps recorded. Line editing is checked cell by
 * cell for wide characters, combining marks and wrapping. View keys and mouse reports scroll the
 * shown part of the buffer without ever being keys. Text written or typed outside the categories
 * that may be shown appears as U+FFFD.
 */
#include "support/test_console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors.h"
#include "support/obeyed_characters.h"
#include "support/shown_characters.h"
#include "support/secure_values.h"

namespace {

namespace Key = Platform::Key;

// Backspace takes X, and Left Arrow is skipped because it carries no character. Enter ends the
// line and leaves the cursor at column 0 of the next row. The returned line is the UTF-8 of what
// remains.
TEST(BufferedConsole, ReadLineEchoesEditsAndEndsAtEnter) {
    TestConsole console(20, 5);
    console.Write("> ");
    console.QueueText("abX");
    console.QueueKey(Key::Backspace, U'\b');
    console.QueueKey(Key::LeftArrow);  // not text: ignored
    console.QueueText("c\u00e9");
    console.QueueKey(Key::Enter, U'\r');
    EXPECT_EQ(console.ReadLine(), "abc\u00e9");
    EXPECT_EQ(console.Row(0), "> abc\u00e9");
    EXPECT_EQ(console.GetCursorPosition().row, 1);
    EXPECT_EQ(console.GetCursorPosition().column, 0);
}

TEST(BufferedConsole, CtrlDOnAnEmptyLineIsTheEndOfInput) {
    TestConsole console(20, 5);
    console.Write("> ");
    // Key 68 with the character U+0004 is Ctrl+D. On an empty line ReadLine gives nullopt and
    // still ends the prompt's row.
    console.QueueKey(68, U'\x04');
    EXPECT_EQ(console.ReadLine(), std::nullopt);
    EXPECT_EQ(console.GetCursorPosition().row, 1) << "the prompt's line is ended";
    EXPECT_EQ(console.GetCursorPosition().column, 0);
    // On a line that holds text, Ctrl+D types nothing.
    console.QueueText("a");
    console.QueueKey(68, U'\x04');
    console.QueueKey(Key::Enter, U'\r');
    EXPECT_EQ(console.ReadLine(), "a");
    // A queued end of input also makes ReadLine give nullopt.
    console.QueueEndOfInput();
    EXPECT_EQ(console.ReadLine(), std::nullopt);
}

TEST(BufferedConsole, BackspaceStepsBackOverAWrappedLine) {
    // In a 4-column window, abcd fills row 0 and the cursor wraps to row 1. Backspace must step
    // back onto row 0 to erase d, so X lands in its cell and row 1 stays empty.
    TestConsole console(4, 3);
    console.QueueText("abcd");
    console.QueueKey(Key::Backspace, U'\b');
    console.QueueText("X");
    console.QueueKey(Key::Enter, U'\r');
    EXPECT_EQ(console.ReadLine(), "abcX");
    EXPECT_EQ(console.Row(0), "abcX");
    EXPECT_EQ(console.Row(1), "");
}

TEST(BufferedConsole, EchoAndBackspaceTakeTheCellsATerminalGivesACharacter) {
    struct Case {
        const char* name;
        std::vector<std::string> typed;  // text, with "\b" for Backspace
        const char* line;
        std::vector<std::string> rows;
    };
    // For AWideCharacterThatWrappedFromTheLastColumn at 6 columns, abcde fills columns 0 to 4 and
    // the two-cell character cannot fit in column 5, so it wraps to row 1. Backspace removes it
    // and f takes column 5, giving abcdef on row 0 and an empty row 1. Rows(0, 1) returns both
    // rows.
    const std::vector<Case> cases = {
        {"WideCharactersAndEmoji", {"a\ud55c\U0001F511", "\b", "x"}, "a\ud55cx", {"a\ud55cx", ""}},
        {"ACombiningMarkComesOffItsCharacter", {"e\u0301\u0302", "\b"}, "e\u0301", {"e\u0301", ""}},
        {"MarkThenItsCharacter", {"ae\u0301", "\b", "\b", "o"}, "ao", {"ao", ""}},
        {"AWideCharacterThatWrappedFromTheLastColumn", {"abcde\ud55c", "\b", "f"}, "abcdef", {"abcdef", ""}},
        {"WrappedThenBackOverTheRowEnd", {"abcde\ud55c\u4e2d", "\b", "\b", "\b", "\b", "xyz"}, "abcxyz",
         {"abcxyz", ""}},
    };
    for (const Case& c : cases) {
        TestConsole console(6, 4);
        for (const std::string& typed : c.typed) {
            if (typed == "\b") {
                console.QueueKey(Key::Backspace, U'\b');
            } else {
                console.QueueText(typed);
            }
        }
        console.QueueKey(Key::Enter, U'\r');
        EXPECT_EQ(console.ReadLine(), c.line) << c.name;
        EXPECT_EQ(console.Rows(0, 1), c.rows) << c.name;
    }
}

TEST(BufferedConsole, AMarkTypedBeforeAnyCharacterIsNotJoinedToThePrompt) {
    // A mark typed straight after the prompt has no character of its own before it, so it is not
    // drawn onto the colon. The two Backspaces take x and then the mark, and the row is left as
    // just the prompt.
    TestConsole console(6, 4);
    console.Write("ab:");
    console.QueueText("\u0301x");
    console.QueueKey(Key::Backspace, U'\b');
    console.QueueKey(Key::Backspace, U'\b');
    console.QueueKey(Key::Enter, U'\r');
    EXPECT_EQ(console.ReadLine(), "");
    EXPECT_EQ(console.Row(0), "ab:");
}

TEST(BufferedConsole, KeyAvailableConsumesNothing) {
    // KeyAvailable only peeks: two calls in a row both see h, and ReadKey then takes it with key
    // code 72. Once the script is empty, ReadKey throws ScriptExhausted.
    TestConsole console;
    EXPECT_FALSE(console.KeyAvailable());
    console.QueueText("h");
    EXPECT_TRUE(console.KeyAvailable());
    EXPECT_TRUE(console.KeyAvailable());
    EXPECT_EQ(console.ReadKey().key, 72);
    EXPECT_FALSE(console.KeyAvailable());
    EXPECT_THROW(console.ReadKey(), TestConsole::ScriptExhausted);
}

// Forty numbered rows in a 10x4 window: the window shows rows 37 to 40.
TestConsole& WithNumberedRows(TestConsole& console) {
    // The rows are joined by newlines with none after the last, so the cursor stays on row 40
    // (index 39). The 4-row window then has its top at index 36.
    for (int row = 1; row <= 40; ++row) {
        if (row > 1) console.Write("\n");
        console.Write(std::to_string(row));
    }
    return console;
}

std::string Repeated(const std::string& input, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += input;
    return all;
}

// The texts a 4-row window shows when its first row is numbered first.
std::vector<std::string> NumberedRows(int first) {
    std::vector<std::string> rows;
    for (int row = first; row < first + 4; ++row) rows.push_back(std::to_string(row));
    return rows;
}

// Keys typed ahead are dropped, view keys among them, and nothing after them: neither the end of
// input nor keys that come once the screen waits.
TEST(BufferedConsole, DiscardingDropsOnlyTheKeysThatWait) {
    // ab, the Shift+Page Up sequence and c come before the pause and are all dropped, and the view
    // that key scrolled goes back to the window. d after the pause survives and is read next.
    TestConsole console(10, 4);
    WithNumberedRows(console);
    console.QueueText("ab");
    console.QueueInput("\x1b[5;2~");
    console.QueueText("c");
    console.QueuePause();
    console.QueueText("d");
    console.DiscardWaitingKeys();
    EXPECT_EQ(console.Shown(), NumberedRows(37)) << "the view is back at the window";
    EXPECT_EQ(console.ReadKey().key, Key::Letter('D'));
    EXPECT_NO_THROW(console.DiscardWaitingKeys()) << "an empty script is no input waiting";

    // e is dropped, but the end of input queued after it is not.
    console.QueueText("e");
    console.QueueEndOfInput();
    console.DiscardWaitingKeys();
    EXPECT_FALSE(console.ReadLine().has_value()) << "the end of input stays";
}

TEST(BufferedConsole, ViewKeysAndMouseReportsMoveTheViewAndAreNeverKeys) {
    struct Case {
        const char* name;
        std::string input;
        int firstShown;
    };
    // Shift+Page Up moves the view by the window's four rows and a wheel step by three. Three
    // wheel-ups and one wheel-down take the first shown row from 37 to 37 − 9 + 3 = 31. Ten
    // page-ups would reach −3 and stop at row 1. Clicks leave the view where it is.
    const std::vector<Case> cases = {
        {"Shift+Page Up", "\x1b[5;2~", 33},
        {"twice, then Shift+Page Down", "\x1b[5;2~\x1b[5;2~\x1b[6;2~", 33},
        {"wheel up", "\x1b[<64;5;2M", 34},
        {"wheel up three times and down once", "\x1b[<64;5;2M\x1b[<64;5;2M\x1b[<64;5;2M\x1b[<65;5;2M", 31},
        {"past the first row", Repeated("\x1b[5;2~", 10), 1},
        {"clicks", "\x1b[<0;5;2M\x1b[<0;5;2m", 37},
    };
    for (const Case& c : cases) {
        TestConsole console(10, 4, 100);
        WithNumberedRows(console);
        console.QueueInput(c.input);
        EXPECT_FALSE(console.KeyAvailable()) << c.name;
        EXPECT_EQ(console.Shown(), NumberedRows(c.firstShown)) << c.name;
        EXPECT_EQ(console.WindowTop(), 36) << c.name << ": the window stays";
        // The next other key brings the view back and is delivered.
        console.QueueInput("q");
        EXPECT_EQ(console.ReadKey().keyChar, U'q') << c.name;
        EXPECT_EQ(console.Shown(), NumberedRows(37)) << c.name;
    }
}

TEST(BufferedConsole, ViewInputIsReadPastByEveryKindOfRead) {
    // View input is skipped alike before a key, inside a line being read, and ahead of a
    // KeyAvailable check. The line's echo lands after 40 on row index 39.
    TestConsole console(10, 4, 100);
    WithNumberedRows(console);
    console.QueueInput("\x1b[5;2~\x1b[<64;1;1Mx");
    EXPECT_EQ(console.ReadKey().keyChar, U'x');
    console.QueueInput("\x1b[<65;1;1M\x1b[5;2~a\x1b[<64;1;1M\x1b[<0;1;1Mb\r");
    EXPECT_EQ(console.ReadLine(), "ab");
    EXPECT_EQ(console.Row(39), "40ab");
    console.QueueInput("\x1b[<64;1;1M");
    console.QueueKey(Key::PageUp);
    EXPECT_TRUE(console.KeyAvailable());
    EXPECT_EQ(console.Shown(), (std::vector<std::string>{"38", "39", "40ab", ""}))
        << "Page Up without Shift is a key, and brought the view back";
    EXPECT_EQ(console.ReadKey().key, Key::PageUp);
    // Shift with a key that does not move the view is that key.
    console.QueueInput("\x1b[3;2~");
    EXPECT_EQ(console.ReadKey().key, Key::Delete);
}

TEST(BufferedConsole, ColumnsHiddenByANarrowedWindowAreReachable) {
    // The 20 columns written before the window narrows to 10 stay in the buffer, leaving ten
    // columns hidden on the right. In the rxvt case, the first Shift+Right moves 8 and the second
    // would reach 16 but stops at 10. Shift+Left then leaves 2, so the row shows 23456789ab. The
    // key q brings the view back to column 0.
    TestConsole console(20, 3, 100);
    console.Write("0123456789abcdefghij");
    console.Resize(10, 3);
    struct Case {
        std::string input;
        const char* shown;
    };
    // Shift+Right by eight columns; Shift+wheel and the sideways wheel by three, as far as the
    // hidden columns go; rxvt's Shift+Right and Shift+Left.
    for (const Case& c : {Case{"\x1b[1;2C", "89abcdefgh"},
                          Case{"\x1b[<68;1;1M" + Repeated("\x1b[<69;1;1M", 3) + "\x1b[<67;1;1M\x1b[<66;1;1M", "789abcdefg"},
                          Case{"\x1b[c\x1b[c\x1b[d", "23456789ab"}}) {
        console.QueueInput(c.input);
        EXPECT_FALSE(console.KeyAvailable()) << c.shown;
        EXPECT_EQ(console.Shown()[0], c.shown);
        console.QueueInput("q");
        console.ReadKey();
        EXPECT_EQ(console.Shown()[0], "0123456789") << c.shown;
    }
}

// Frequencies from 37 to 32767 with a positive duration are accepted. 36, 32768 and a zero
// duration throw OutOfRangeError, and only the two accepted calls appear in Beeps.
TEST(BufferedConsole, BeepRangeIsCheckedAndRingsTheBell) {
    TestConsole console;
    EXPECT_THROW(console.Beep(36, 100), Program::OutOfRangeError);
    EXPECT_THROW(console.Beep(32768, 100), Program::OutOfRangeError);
    EXPECT_THROW(console.Beep(440, 0), Program::OutOfRangeError);
    EXPECT_NO_THROW(console.Beep(37, 1));
    EXPECT_NO_THROW(console.Beep(32767, 1));
    EXPECT_EQ(console.Beeps().size(), 2u);
}

TEST(BufferedConsole, ResetReturnsToTheStartingColours) {
    // ResetColor changes only the current colours: the cell written before keeps the green on dark
    // red it was written with.
    TestConsole console;
    console.SetForegroundColor(Platform::ConsoleColor::Green);
    console.SetBackgroundColor(Platform::ConsoleColor::DarkRed);
    console.Write("x");
    console.ResetColor();
    EXPECT_EQ(console.GetForegroundColor(), Platform::ConsoleColor::Default);
    EXPECT_EQ(console.GetBackgroundColor(), Platform::ConsoleColor::Default);
    EXPECT_EQ(console.ForegroundAt(0, 0), Platform::ConsoleColor::Green);
    EXPECT_EQ(console.BackgroundAt(0, 0), Platform::ConsoleColor::DarkRed);
}

TEST(BufferedConsole, SizesAreReadAnewAfterAResize) {
    // Built at 80x25, the buffer is 9001 rows high. After Resize, the buffer width follows the new
    // window width.
    TestConsole console(80, 25);
    EXPECT_EQ(console.BufferWidth(), 80);
    EXPECT_EQ(console.WindowHeight(), 25);
    EXPECT_EQ(console.BufferHeight(), 9001);
    console.Resize(100, 40);
    EXPECT_EQ(console.WindowWidth(), 100);
    EXPECT_EQ(console.BufferWidth(), 100);
    EXPECT_EQ(console.WindowHeight(), 40);
}

// A path is bytes: what is no UTF-8 of a printable character is kept, one U+FFFD a byte on
// screen. Every other line keeps to UTF-8, as before.
TEST(BufferedConsole, ReadPathKeepsBytesThatAreNoUtf8) {
    // In the last case, byte 0x7F is Backspace. It takes the single raw byte 0xFF before it rather
    // than a whole character, leaving abc.
    const struct {
        std::string typed;
        std::string path;
        std::string echo;
    } cases[] = {
        {"caf\xe9.txt", "caf\xe9.txt", "caf\uFFFD.txt"},
        {"\xff\xfe/x", "\xff\xfe/x", "\uFFFD\uFFFD/x"},
        {"a\xe2\x82" "b", "a\xe2\x82" "b", "a\uFFFD\uFFFD" "b"},    // a character cut short
        {"\xed\xa0\x80", "\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},      // a surrogate's bytes
        {"n\xc2\x9bx", "n\xc2\x9bx", "n\uFFFD\uFFFDx"},              // the 8-bit CSI
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9", "\u00e9t\u00e9"},  // UTF-8 as typed
        {"ab\xff\x7f" "c", "abc", "abc"},                            // Backspace takes one byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.echo);
        TestConsole console(20, 5);
        console.QueueInput(c.typed + "\r");
        EXPECT_EQ(console.ReadPath(), c.path);
        EXPECT_EQ(console.Row(0), c.echo);
    }
    TestConsole console(20, 5);
    // ReadLine drops what ReadPath would keep: bytes that are not UTF-8 of a printable character
    // are left out of both the line and its echo, so only caf, a space and x remain.
    console.QueueInput("caf\xe9 \xc2\x9b\xff" "x\r");
    EXPECT_EQ(console.ReadLine(), "caf x");
    EXPECT_EQ(console.Row(0), "caf x");
}

// Written text shows controls and reordering characters as U+FFFD; the program's own bell still
// rings and its line breaks still break.
TEST(BufferedConsole, ControlAndBidiCharactersAreShownAsReplacement) {
    // Bell, backspace, tab, newline and carriage return are left out, since they keep their
    // effect. Each other character is written between a and b. The row must show U+FFFD in its
    // place, and the rendered window, with control sequences removed, must not hold its UTF-8.
    for (const char32_t c : kObeyedCharacters) {
        if (c == U'\a' || c == U'\b' || c == U'\t' || c == U'\n' || c == U'\r') {
            continue;
        }
        SCOPED_TRACE(static_cast<unsigned>(c));
        TestConsole console(20, 5);
        console.Write("a" + Utf8Of(c) + "b");
        EXPECT_EQ(console.Row(0), "a\uFFFDb");
        EXPECT_EQ(WithoutControlSequences(console.RenderedWindow()).find(Utf8Of(c)), std::string::npos);
    }
    TestConsole console(20, 5);
    console.Write("a\ab\nc");
    // The bell is counted by TakeBells rather than drawn, and the newline puts c on the next row.
    EXPECT_EQ(console.TakeBells(), 1);
    EXPECT_EQ(console.Rows(0, 1), (std::vector<std::string>{"ab", "c"}));
}

// Every character that can be typed is echoed as itself exactly when its category may be shown (a
// joiner between two such characters), and as U+FFFD otherwise; the line holds what was typed.
// The controls below U+0020 and DEL are keys, not characters of the line.
TEST(BufferedConsole, EveryTypedCharacterIsEchoedAsItselfOnlyWhenItsCategoryMayBe) {
    // All code points up to U+10FFFF are tried in 2176 runs of 512, with the filter keeping only
    // typable ones: from U+0020 up, not DEL, not a surrogate. Each run is typed as one line on a
    // cleared 120x30 screen. ReadLine must return it unchanged, and the rows up to the first empty
    // one must equal what RunOf says is shown. ASSERT stops at the first failing run and prints
    // its start in hex.
    constexpr char32_t kRun = 512;
    const auto typable = [](char32_t c) { return c >= 0x20 && c != 0x7F && (c < 0xD800 || c > 0xDFFF); };
    TestConsole console(120, 30);
    for (char32_t first = 0; first <= 0x10FFFF; first += kRun) {
        const CodePointRun run = RunOf(first, first + kRun, typable);
        console.Clear();
        console.QueueText(run.text);
        console.QueueKey(Platform::Key::Enter, U'\r');
        ASSERT_EQ(console.ReadLine(), run.text) << "from U+" << std::hex << static_cast<unsigned>(first);
        ASSERT_EQ(RowsUpToAnEmptyOne(console, 0), run.shown) << "from U+" << std::hex << static_cast<unsigned>(first);
    }
}

}  // namespace
