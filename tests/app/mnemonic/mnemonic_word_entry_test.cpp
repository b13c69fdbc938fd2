/*
 * Checks how the mnemonic entry line is cleared and how a completion is drawn against the right
 * edge of a 120-column console, where each test starts with row 0 full of 'x' and the cursor on
 * row 1, and looks at the rows, cursor and colours left behind.
 */
#include "app/mnemonic/mnemonic_word_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "core/program_state.h"
#include "support/test_console.h"

namespace {

using Platform::ConsoleColor;

class MnemonicEntryLine : public testing::Test {
protected:
    void SetUp() override {
        Program::Initialize();
        // A full row of 'x': writing its last cell moves the cursor on to row 1.
        console.Write(std::string(120, 'x'));
    }

    TestConsole console{120, 30};
    Platform::ScopedConsole scoped{console};
};

TEST_F(MnemonicEntryLine, ClearingLeavesTheColumnsBeforeTheEntryAndTheLastColumn) {
    // From column 4 the clear blanks columns 4 to 118, which is 115 cells, and leaves column 119,
    // because writing that cell would move the cursor on to row 1.
    Program::ClearMnemonicEntryLine(0, 4);
    EXPECT_EQ(console.Row(0), "xxxx" + std::string(115, ' ') + "x");
    EXPECT_EQ(console.Row(1), "");
    EXPECT_EQ(console.GetCursorPosition().column, 119);
    EXPECT_EQ(console.GetCursorPosition().row, 0);

    Program::ClearMnemonicEntryLine(0, 119);
    EXPECT_EQ(console.Row(0), "xxxx" + std::string(115, ' ') + "x") << "no space is left to write";
}

TEST_F(MnemonicEntryLine, CursorStaysOnTheEntryRowAtTheRightEdge) {
    // "act" fills columns 117 to 119 and the dark-gray remainder of "action" wraps onto row 1, yet
    // the cursor returns to column 119 of row 0.
    Program::DrawMnemonicCompletion(0, 117, "act", "action");
    EXPECT_EQ(console.Row(0), std::string(117, 'x') + "act");
    EXPECT_EQ(console.GetCursorPosition().column, 119);
    EXPECT_EQ(console.GetCursorPosition().row, 0);
    EXPECT_EQ(console.ForegroundAt(0, 1), ConsoleColor::DarkGray) << "the rest of the suggestion wrapped";
    EXPECT_EQ(console.GetForegroundColor(), ConsoleColor::Default);
}

}  // namespace
