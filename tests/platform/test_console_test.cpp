/*
 * Drives a scripted console through its public calls and checks what those calls leave behind.
 * Each test first queues keys or text, then calls ReadLine or ReadKey, which take the queued input
 * in order, and afterwards looks at the rows, the cursor, the colours, the recorded beeps or the
 * sizes. Reading past the end of the queue throws ScriptExhausted, while QueueEndOfInput makes
 * ReadLine return no line.
 */
#include "support/test_console.h"

#include <gtest/gtest.h>

#include "platform/errors.h"

namespace {

namespace Key = Platform::Key;

TEST(BufferedConsole, ReadLineEchoesEditsAndEndsAtEnter) {
    TestConsole console(20, 5);
    console.Write("> ");
    console.QueueText("abX");
    console.QueueKey(Key::Backspace, U'\b');
    console.QueueKey(Key::LeftArrow);  // not text: ignored
    console.QueueText("c\u00e9");
    console.QueueKey(Key::Enter, U'\r');
    // Backspace removes the X and the arrow key adds nothing, so the line is "ab" plus "cé". The é
    // is two UTF-8 bytes but one character.
    EXPECT_EQ(console.ReadLine(), "abc\u00e9");
    EXPECT_EQ(console.Row(0), "> abc\u00e9");
    // Enter ends the echoed line, leaving the cursor at row 1, column 0.
    EXPECT_EQ(console.GetCursorPosition().row, 1);
    EXPECT_EQ(console.GetCursorPosition().column, 0);
}

TEST(BufferedConsole, CtrlDOnAnEmptyLineIsTheEndOfInput) {
    TestConsole console(20, 5);
    console.Write("> ");
    // This key with character U+0004 is what the test's name calls Ctrl+D. On an empty line,
    // ReadLine returns nullopt and still moves to the next row.
    console.QueueKey(68, U'\x04');
    EXPECT_EQ(console.ReadLine(), std::nullopt);
    EXPECT_EQ(console.GetCursorPosition().row, 1) << "the prompt's line is ended";
    EXPECT_EQ(console.GetCursorPosition().column, 0);
    // On a line that holds text, Ctrl+D types nothing.
    console.QueueText("a");
    console.QueueKey(68, U'\x04');
    console.QueueKey(Key::Enter, U'\r');
    EXPECT_EQ(console.ReadLine(), "a");
    console.QueueEndOfInput();
    EXPECT_EQ(console.ReadLine(), std::nullopt);
}

TEST(BufferedConsole, BackspaceStepsBackOverAWrappedLine) {
    // On a 4-column console, "abcd" fills row 0. Backspace then steps back onto row 0's last cell,
    // and X replaces the d there, so row 1 stays empty.
    TestConsole console(4, 3);
    console.QueueText("abcd");
    console.QueueKey(Key::Backspace, U'\b');
    console.QueueText("X");
    console.QueueKey(Key::Enter, U'\r');
    EXPECT_EQ(console.ReadLine(), "abcX");
    EXPECT_EQ(console.Row(0), "abcX");
    EXPECT_EQ(console.Row(1), "");
}

TEST(BufferedConsole, KeyAvailableConsumesNothing) {
    TestConsole console;
    EXPECT_FALSE(console.KeyAvailable());
    console.QueueText("h");
    EXPECT_TRUE(console.KeyAvailable());
    EXPECT_TRUE(console.KeyAvailable());
    // ReadKey reports the queued h as key 72 and removes it. The queue is then empty, so one more
    // ReadKey throws.
    EXPECT_EQ(console.ReadKey().key, 72);
    EXPECT_FALSE(console.KeyAvailable());
    EXPECT_THROW(console.ReadKey(), TestConsole::ScriptExhausted);
}

TEST(BufferedConsole, BeepRangeIsCheckedAndRingsTheBell) {
    TestConsole console;
    // Frequencies 37 through 32767 with a duration above zero are accepted. Each value one step
    // outside that range throws, and only the two accepted calls appear in Beeps.
    EXPECT_THROW(console.Beep(36, 100), Program::OutOfRangeError);
    EXPECT_THROW(console.Beep(32768, 100), Program::OutOfRangeError);
    EXPECT_THROW(console.Beep(440, 0), Program::OutOfRangeError);
    EXPECT_NO_THROW(console.Beep(37, 1));
    EXPECT_NO_THROW(console.Beep(32767, 1));
    EXPECT_EQ(console.Beeps().size(), 2u);
}

TEST(BufferedConsole, ResetReturnsToTheStartingColours) {
    TestConsole console;
    console.SetForegroundColor(Platform::ConsoleColor::Green);
    console.SetBackgroundColor(Platform::ConsoleColor::DarkRed);
    console.Write("x");
    console.ResetColor();
    EXPECT_EQ(console.GetForegroundColor(), Platform::ConsoleColor::Default);
    EXPECT_EQ(console.GetBackgroundColor(), Platform::ConsoleColor::Default);
    // ResetColor changes only the current colours. Cell (0,0) keeps the colours that x was written
    // with.
    EXPECT_EQ(console.ForegroundAt(0, 0), Platform::ConsoleColor::Green);
    EXPECT_EQ(console.BackgroundAt(0, 0), Platform::ConsoleColor::DarkRed);
}

TEST(BufferedConsole, SizesAreReadAnewAfterAResize) {
    TestConsole console(80, 25);
    EXPECT_EQ(console.BufferWidth(), 80);
    EXPECT_EQ(console.WindowHeight(), 25);
    // An 80×25 console reports a buffer height of 9001, not its window height.
    EXPECT_EQ(console.BufferHeight(), 9001);
    console.Resize(100, 40);
    EXPECT_EQ(console.WindowWidth(), 100);
    EXPECT_EQ(console.BufferWidth(), 100);
    EXPECT_EQ(console.WindowHeight(), 40);
}

}  // namespace
