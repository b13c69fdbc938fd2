/*
 * Tests the two method menus reached from Generate: the generation method menu and the coin toss
 * method menu. The fixture runs each menu, or the main menu, against a scripted console until it
 * returns or the script runs out. It then compares the drawn rows, cursor and colors with rows
 * built by TitleRows and MethodMenuRows. The checks cover which keys choose, which are invalid,
 * the red message and its any-key redraw, and where Escape leads.
 */
#include "app/menus/generation_menus.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/menus/main_menu.h"
#include "core/program_state.h"
#include "support/test_console.h"

namespace {

namespace Key = Platform::Key;
using Platform::ConsoleColor;

// Title block: a dash rule four longer than the title, the title indented by two, the rule again
// and a blank row.
std::vector<std::string> TitleRows(const std::string& title) {
    const std::string rule(title.size() + 4, '-');
    return {rule, "  " + title, rule, ""};
}

// The eight rows of a two-item method menu; its prompt is 40 characters, so the key is read at
// column 41.
std::vector<std::string> MethodMenuRows(const std::string& title, const std::string& first,
                                        const std::string& second) {
    std::vector<std::string> rows = TitleRows(title);
    rows.insert(rows.end(), {first, second, "", "Select An Option [1-2] (ESC To Go Back):"});
    return rows;
}

const std::vector<std::string> kGenerationMethodRows =
    MethodMenuRows("Choose Generation Method", "1. Coin Toss (Recommended)", "2. Word Cycle");
const std::vector<std::string> kCoinTossMethodRows =
    MethodMenuRows("Coin Toss Method", "1. Manual (Recommended)", "2. Random");

class GenerationMenus : public testing::Test {
protected:
    void SetUp() override { Program::Initialize(); }

    // Queues a digit from the top row or, with keypad, from the number pad, together with its
    // character.
    void QueueDigit(int digit, bool keypad = false) {
        console.QueueKey((keypad ? Key::NumPad0 : Key::D0) + digit, static_cast<char32_t>(U'0' + digit));
    }

    // Runs the main menu until the script runs out, so the test sees where control ended.
    void RunMainMenu() { EXPECT_THROW(Program::Main(), TestConsole::ScriptExhausted); }
    void ExpectMainMenu() {
        EXPECT_EQ(console.Row(1), "  Tavrolin");
        EXPECT_EQ(console.Row(4), "1. Generate");
        EXPECT_EQ(console.Row(10), "Select An Option:");
    }

    TestConsole console{120, 30};
    Platform::ScopedConsole scoped{console};
};

TEST_F(GenerationMenus, MethodMenusShowTheirItemsAndReadAtThePromptsEnd) {
    // With no keys queued, the menu stops at its first read, so the screen shows it as first
    // drawn.
    EXPECT_THROW(Program::StartGenerator(), TestConsole::ScriptExhausted);
    EXPECT_EQ(console.Rows(0, 7), kGenerationMethodRows);
    EXPECT_EQ(console.Row(8), "");
    EXPECT_EQ(console.GetCursorPosition().column, 41);
    EXPECT_EQ(console.GetCursorPosition().row, 7);
    for (int column = 0; column < 41; ++column) {
        EXPECT_EQ(console.ForegroundAt(column, 7), ConsoleColor::Default);
    }

    EXPECT_THROW(Program::StartCoinTossGenerator(), TestConsole::ScriptExhausted);
    EXPECT_EQ(console.Rows(0, 7), kCoinTossMethodRows);
    EXPECT_EQ(console.Row(8), "");
}

TEST_F(GenerationMenus, CoinTossChoiceOpensTheCoinTossMethodMenu) {
    for (bool keypad : {false, true}) {
        QueueDigit(1, keypad);
        EXPECT_THROW(Program::StartGenerator(), TestConsole::ScriptExhausted);
        EXPECT_EQ(console.Rows(0, 7), kCoinTossMethodRows) << "keypad " << keypad;
    }
}

// For both menus, 3 is no choice: a red line appears on row 8 and the cursor moves to row 9 to
// wait for any key.
TEST_F(GenerationMenus, InvalidKeyShowsARedLineAndAnyNextKeyRedraws) {
    using MenuRun = void (*)();
    const std::vector<std::pair<MenuRun, const std::vector<std::string>*>> menus = {
        {Program::StartGenerator, &kGenerationMethodRows},
        {Program::StartCoinTossGenerator, &kCoinTossMethodRows},
    };
    for (const auto& [run, rows] : menus) {
        QueueDigit(3);
        EXPECT_THROW(run(), TestConsole::ScriptExhausted);
        EXPECT_EQ(console.Rows(0, 7), *rows);
        EXPECT_EQ(console.Row(8), "Invalid Selection. Press Any Key To Try Again...");
        EXPECT_EQ(console.ForegroundAt(0, 8), ConsoleColor::Red);
        EXPECT_EQ(console.ForegroundAt(47, 8), ConsoleColor::Red);
        EXPECT_EQ(console.GetForegroundColor(), ConsoleColor::Default);
        EXPECT_EQ(console.GetCursorPosition().row, 9);

        // The key after the message, even Escape, only redraws; a further Escape leaves.
        QueueDigit(3);
        console.QueueEscape();
        console.QueueEscape();
        // Invalid 3, then Escape as the any-key, then Escape at the redrawn menu; an empty queue
        // shows that the first Escape did not leave.
        run();
        EXPECT_EQ(console.PendingInput(), 0u);
        EXPECT_EQ(console.Rows(0, 7), *rows);
        EXPECT_EQ(console.Row(8), "");
    }
}

// Each key must bring the message; if one were ignored instead, the first Escape would leave and
// one key would stay queued.
TEST_F(GenerationMenus, KeysThatAreNoChoiceAreInvalid) {
    const std::vector<int> keys = {Key::D0,        Key::D0 + 4,  Key::NumPad0 + 9, Key::Enter,
                                   Key::Spacebar,  Key::A + 7,   Key::UpArrow,      Key::PageDown,
                                   Key::Backspace, Key::Tab};
    for (int key : keys) {
        console.QueueKey(key);
        console.QueueKey(Key::Escape);  // the any-key after the message
        console.QueueEscape();
        Program::StartCoinTossGenerator();
        EXPECT_EQ(console.PendingInput(), 0u) << "key " << key;
    }
}

// Escape in the generation menu, and in the coin toss menu reached with the keypad, both end at
// the main menu.
TEST_F(GenerationMenus, EscapeInEitherMethodMenuLeadsToTheMainMenu) {
    QueueDigit(1);
    console.QueueEscape();
    RunMainMenu();
    ExpectMainMenu();

    QueueDigit(1);
    QueueDigit(1, true);
    console.QueueEscape();
    RunMainMenu();
    ExpectMainMenu();
}

TEST_F(GenerationMenus, AfterAGeneratorReturnsTheMainMenuIsShown) {
    // Each generator begins with the length menu; Escape there returns to the main menu.
    const std::vector<std::vector<int>> paths = {
        {Key::D0 + 1, Key::D0 + 2},          // word cycle
        {Key::D0 + 1, Key::D0 + 1, Key::D0 + 2},  // random coin toss
        {Key::NumPad0 + 1, Key::NumPad0 + 1, Key::NumPad0 + 2},
    };
    // Each path reaches a generator's length menu, where the queued Escape leads back to the main
    // menu.
    for (const std::vector<int>& path : paths) {
        for (int key : path) {
            console.QueueKey(key);
        }
        console.QueueEscape();
        RunMainMenu();
        ExpectMainMenu();
    }
}

}  // namespace
