/*
 * Tests the main menu loop: how it draws, which keys it ignores, how it returns from each screen,
 * and how item five ends the process. Program::Main runs against a scripted console until the
 * script runs out, so each test checks the screen the menu drew at its last read. The death tests
 * run Main in a child process and check its exit code.
 */
#include "app/menus/main_menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/program_state.h"
#include "support/test_console.h"

namespace {

namespace Key = Platform::Key;

// Title block with a 12-dash rule, the five items, a blank row and the prompt.
const std::vector<std::string> kMenuRows = {
    "------------", "  Tavrolin", "------------", "", "1. Generate", "2. Decrypt", "3. Verify",
    "4. Settings",  "5. Exit",    "",             "Select An Option:",
};

class MainMenu : public testing::Test {
protected:
    void SetUp() override { Program::Initialize(); }

    // Runs the menu until the script runs out.
    void RunUntilScriptEnds() { EXPECT_THROW(Program::Main(), TestConsole::ScriptExhausted); }

    TestConsole console{120, 30};
    Platform::ScopedConsole scoped{console};
};

TEST_F(MainMenu, DrawsTheTitleBlockAndTheFiveItems) {
    RunUntilScriptEnds();
    EXPECT_EQ(console.Rows(0, 10), kMenuRows);
    EXPECT_EQ(console.Row(11), "");
    // The key is read where the prompt ends, after its trailing space, with the cursor hidden.
    EXPECT_EQ(console.GetCursorPosition().column, 18);
    EXPECT_EQ(console.GetCursorPosition().row, 10);
    EXPECT_FALSE(console.CursorVisible());
    for (int column = 0; column < 18; ++column) {
        EXPECT_EQ(console.ForegroundAt(column, 10), Platform::ConsoleColor::Default);
    }
}

// Digits outside 1 to 5, Escape, Enter, letters, arrows and keypad 0 and 6 choose nothing; each
// one redraws the same menu.
TEST_F(MainMenu, KeysThatChooseNothingRedrawTheMenu) {
    for (int digit : {6, 7, 8, 9, 0}) {
        console.QueueKey(Key::D0 + digit, static_cast<char32_t>(U'0' + digit));
    }
    console.QueueKey(Key::Escape, U'\x1b');
    console.QueueKey(Key::Enter, U'\r');
    console.QueueText("aZx");
    for (int arrow : {Key::LeftArrow, Key::UpArrow, Key::RightArrow, Key::DownArrow, Key::PageUp, Key::PageDown}) {
        console.QueueKey(arrow);
    }
    console.QueueKey(Key::NumPad0, U'0');
    console.QueueKey(Key::NumPad0 + 6, U'6');
    RunUntilScriptEnds();
    EXPECT_EQ(console.PendingInput(), 0u);
    EXPECT_EQ(console.Rows(0, 10), kMenuRows);
    EXPECT_EQ(console.Row(11), "") << "each key redraws on a cleared screen";
}

// Items 1 to 4, from the top row and the keypad, each open a screen that the next queued input
// leaves, and the menu is then drawn again.
TEST_F(MainMenu, ScreensReturnToAFreshMenu) {
    for (int choice = 1; choice <= 4; ++choice) {
        for (int key : {Key::D0 + choice, Key::NumPad0 + choice}) {
            console.QueueKey(key, static_cast<char32_t>(U'0' + choice));
            if (choice == 2) {
                console.QueueLine("");  // a blank path leaves the import menu
            } else {
                console.QueueKey(Key::Escape, U'\x1b');  // leaves the generation menu, verification or settings
            }
        }
    }
    RunUntilScriptEnds();
    EXPECT_EQ(console.Rows(0, 10), kMenuRows);
}

using MainMenuDeathTest = MainMenu;

TEST_F(MainMenuDeathTest, ItemFiveEndsTheProcessWithExitCodeZero) {
    // The threadsafe style re-runs the test binary for the death test, so the child runs the
    // statement from its own fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int key : {Key::D0 + 5, Key::NumPad0 + 5}) {
        // Key 7 is ignored first; then item five must exit with code 0, whether it comes from the
        // top row or the keypad.
        EXPECT_EXIT(
            {
                console.QueueKey(Key::D0 + 7, U'7');
                console.QueueKey(key, U'5');
                Program::Main();
            },
            testing::ExitedWithCode(0), "")
            << "key code " << key;
    }
}

// '%' queued as text still exits with code 0, as item five does.
TEST_F(MainMenuDeathTest, ShiftedDigitIsStillTheChoice) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            console.QueueText("%");
            Program::Main();
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
