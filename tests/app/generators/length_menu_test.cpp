/*
 * Checks the mnemonic length menu against a scripted test console: the rows it draws, the length
 * each digit key returns, and how an invalid key shows a red message that only Enter or Escape
 * clears. Each test starts from Program::Initialize and a 120 by 30 console.
 */
#include "app/generators/length_menu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "support/test_console.h"

namespace {

namespace Key = Platform::Key;
using Platform::ConsoleColor;

const std::vector<std::string> kLengthMenuRows = {
    "------------", "  Tavrolin", "------------", "", "Choose Mnemonic Seed Length:", "", "1. 12 Words", "2. 18 Words",
    "3. 24 Words",  "",           "Select An Option [1-3] (ESC To Go Back):",
};

class LengthMenu : public testing::Test {
protected:
    void SetUp() override { Program::Initialize(); }

    TestConsole console{120, 30};
    Platform::ScopedConsole scoped{console};
};

TEST_F(LengthMenu, ShowsTheThreeLengths) {
    // With an empty script the menu throws ScriptExhausted as soon as it waits for a key, which
    // leaves its drawn rows in place to inspect.
    EXPECT_THROW(Program::PromptMnemonicLength(), TestConsole::ScriptExhausted);
    EXPECT_EQ(console.Rows(0, 10), kLengthMenuRows);
    EXPECT_EQ(console.GetCursorPosition().column, 41);
    EXPECT_EQ(console.GetCursorPosition().row, 10);
}

TEST_F(LengthMenu, ReturnsTheChosenLength) {
    struct Case {
        int key;
        std::optional<std::int32_t> length;
    };
    // Top-row and numeric-pad digits give the same lengths, and Escape returns no length.
    const std::vector<Case> cases = {
        {Key::D0 + 1, 12},     {Key::D0 + 2, 18},     {Key::D0 + 3, 24},   {Key::NumPad0 + 1, 12},
        {Key::NumPad0 + 2, 18}, {Key::NumPad0 + 3, 24}, {Key::Escape, std::nullopt},
    };
    for (const Case& c : cases) {
        console.QueueKey(c.key);
        EXPECT_EQ(Program::PromptMnemonicLength(), c.length) << "key " << c.key;
        EXPECT_EQ(console.PendingInput(), 0u);
    }
    // The menu itself changes no shared state.
    EXPECT_EQ(Program::wordCount, 24);
}

TEST_F(LengthMenu, InvalidKeyWaitsForEnterOrEscape) {
    console.QueueKey(Key::D0 + 4, U'4');
    console.QueueEscape();
    EXPECT_EQ(Program::PromptMnemonicLength(), std::nullopt);
    EXPECT_EQ(console.Row(11), "Invalid Selection. Press Enter To Try Again, or ESC To Go Back.");
    EXPECT_EQ(console.ForegroundAt(0, 11), ConsoleColor::Red);
    EXPECT_EQ(console.GetForegroundColor(), ConsoleColor::Default);

    // Other keys, digits included, do nothing until Enter or Escape.
    console.QueueKey(Key::LeftArrow);
    console.QueueText("ab1");
    console.QueueKey(Key::Spacebar, U' ');
    EXPECT_THROW(Program::PromptMnemonicLength(), TestConsole::ScriptExhausted);
    EXPECT_EQ(console.Rows(0, 10), kLengthMenuRows);
    EXPECT_EQ(console.Row(11), "Invalid Selection. Press Enter To Try Again, or ESC To Go Back.");
    EXPECT_EQ(console.Row(12), "");
    EXPECT_EQ(console.GetCursorPosition().row, 12);

    console.QueueKey(Key::PageUp);
    console.QueueText("9");
    // Enter after the message redraws the menu and blanks row 11, then the empty script throws
    // again.
    console.QueueKey(Key::Enter, U'\r');
    EXPECT_THROW(Program::PromptMnemonicLength(), TestConsole::ScriptExhausted);
    EXPECT_EQ(console.Rows(0, 10), kLengthMenuRows);
    EXPECT_EQ(console.Row(11), "") << "Enter draws the menu again";

    console.QueueKey(Key::DownArrow);
    console.QueueKey(Key::Enter, U'\r');
    // After DownArrow and Enter redraw the menu, the numeric-pad 2 is read as a choice and gives
    // 18.
    console.QueueKey(Key::NumPad0 + 2, U'2');
    EXPECT_EQ(Program::PromptMnemonicLength(), 18);
}

}  // namespace
