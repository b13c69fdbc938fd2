/*
 * Tests the settings screen by driving Program::ShowSettings from a scripted test console and then
 * reading back the drawn rows, the colours and the program-wide settings. Each test queues keys
 * first. It then either ends with Escape through RunAndLeave, so the screen returns, or lets the
 * script run out so that ShowSettings throws ScriptExhausted and leaves its last drawing to
 * inspect. The fixture starts every test from Program::Initialize and puts the 120×30 console in
 * place for the test's lifetime. It also gives the credits an empty frame pause. Selected()
 * recovers the selection from the screen by finding the yellow "> " markers in grid rows 4 to 7.
 */
#include "app/menus/settings_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/help/credits_screen.h"
#include "core/program_state.h"
#include "support/test_console.h"

namespace {

using Platform::ConsoleColor;
namespace Key = Platform::Key;

// The selected cell: a row of the grid and whether its Help is selected.
struct Cell {
    // Grid row 0 to 3, which Selected() reads from screen rows 4 to 7; row 3 is Credits.
    int row = 0;
    // True when the marker stands after column 0, which is where Help's marker is drawn; the
    // value's marker is at column 0.
    bool help = false;
    bool operator==(const Cell&) const = default;
};

// Lets gtest print a Cell in failure messages; for example, {2, true} prints as "row 2 Help".
std::ostream& operator<<(std::ostream& out, const Cell& cell) {
    return out << "row " << cell.row << (cell.help ? " Help" : " value");
}

class Settings : public testing::Test {
protected:
    // The tests assume that every setting reads OFF and the passphrase is as Program::Initialize
    // leaves it, so no setting switched by one test reaches the next.
    void SetUp() override { Program::Initialize(); }

    // The keys stay pending in order until the screen reads them; nothing is run here.
    void QueueKeys(const std::vector<int>& keys) {
        for (int key : keys) {
            console.QueueKey(key);
        }
    }

    // Runs the screen on the queued keys and then Escape; it must return.
    void RunAndLeave() {
        // Escape is queued after the test's keys, so the screen reads all of them before it is
        // told to leave.
        console.QueueKey(Key::Escape);
        Program::ShowSettings();
        // No pending input means the screen read every queued key, including the final Escape,
        // before returning.
        EXPECT_EQ(console.PendingInput(), 0u);
    }

    // The cell whose marker shows "> " in yellow; there must be exactly one.
    Cell Selected() {
        std::vector<Cell> cells;
        // Rows 4 to 7 hold the four grid rows; the heading and blank row fill rows 0 to 3.
        for (int row = 0; row < 4; ++row) {
            const std::string text = console.Row(4 + row);
            // Finds every "> " in the row, restarting one column past each hit, so a row showing
            // two markers yields two cells and fails the count check below.
            for (std::size_t column = text.find("> "); column != std::string::npos; column = text.find("> ", column + 1)) {
                EXPECT_EQ(console.ForegroundAt(static_cast<int>(column), 4 + row), ConsoleColor::Yellow);
                // Column 0 is the value's marker; any later column can only be the marker before
                // Help.
                cells.push_back({row, column > 0});
            }
        }
        // On failure, prints the four grid rows so the misplaced or missing marker can be seen.
        EXPECT_EQ(cells.size(), 1u) << testing::PrintToString(console.Rows(4, 7));
        // With no marker found, returns row -1 so the caller's comparison fails instead of reading
        // an empty vector.
        return cells.empty() ? Cell{-1, false} : cells.front();
    }

    TestConsole console{120, 30};
    // Members are constructed in declaration order, so the console exists before this scope takes
    // it over, and the scope ends before the console is destroyed.
    Platform::ScopedConsole scoped{console};
    // An empty pause makes the credits run without waiting between frames, so the credits test
    // finishes at once.
    Program::ScopedCreditsFramePause noPause{[] {}};
};

TEST_F(Settings, DrawsTheGridHintAndKeyLine) {
    // No Escape is queued, so the screen waits for a key that never comes; the throw leaves its
    // first drawing on the console.
    EXPECT_THROW(Program::ShowSettings(), TestConsole::ScriptExhausted);
    const std::vector<std::string> expected = {
        "------------",
        "  Settings",
        "------------",
        "",
        "> Word Cycle Manual Entropy Calculation  [OFF]       Help",
        "  Allow Unencrypted Exports  [OFF]",
        "  Enable Advanced Wallet Options  [OFF]       Help",
        "  Credits",
        "",
        "Use Up/Down to select a row. Use Left/Right to select a setting or its Help option.",
        "[Enter] Select   [ESC] Exit Settings",
        "",
    };
    EXPECT_EQ(console.Rows(0, 11), expected);
    // Column 36 is just past "[Enter] Select   [ESC] Exit Settings" (14 + 3 + 19 characters), so
    // the cursor rests at the end of the key line.
    EXPECT_EQ(console.GetCursorPosition().column, 36);
    EXPECT_EQ(console.GetCursorPosition().row, 10);

    struct Colour {
        int column;
        int row;
        ConsoleColor foreground;
    };
    // Each entry checks one character. On row 4, "OFF" starts at column 42 (2 for the marker, 37
    // for the label, 2 spaces and "["), and Help starts at 53. Columns 30 and 35 are the first
    // letters of the values on rows 5 and 6. Column 35 of row 10 is the key line's last character.
    const std::vector<Colour> colours = {
        {0, 4, ConsoleColor::Yellow},   {2, 4, ConsoleColor::Default},  // marker, label
        {40, 4, ConsoleColor::Default}, {42, 4, ConsoleColor::Red},     // "[", "OFF"
        {44, 4, ConsoleColor::Red},     {45, 4, ConsoleColor::Default}, // "]"
        {53, 4, ConsoleColor::Default},                                 // "Help"
        {30, 5, ConsoleColor::Red},     {35, 6, ConsoleColor::Red},
        {2, 7, ConsoleColor::Default},
        {0, 9, ConsoleColor::DarkGray}, {81, 9, ConsoleColor::DarkGray},
        {0, 10, ConsoleColor::Yellow},  {35, 10, ConsoleColor::Yellow},
    };
    for (const Colour& c : colours) {
        EXPECT_EQ(console.ForegroundAt(c.column, c.row), c.foreground) << c.column << "," << c.row;
    }
    // After drawing, the console's current colour must be back at Default so that later output is
    // not tinted.
    EXPECT_EQ(console.GetForegroundColor(), ConsoleColor::Default);
}

TEST_F(Settings, AtEightyColumnsTheHintBreaksBetweenItsSentences) {
    // At 80 columns the 83-character hint no longer fits on one row. It is split into its two
    // sentences, which moves the key line down from row 10 to row 11.
    console.Resize(80, 24);
    EXPECT_THROW(Program::ShowSettings(), TestConsole::ScriptExhausted);
    EXPECT_EQ(console.Rows(8, 12), (std::vector<std::string>{"", "Use Up/Down to select a row.",
                                                             "Use Left/Right to select a setting or its Help option.",
                                                             "[Enter] Select   [ESC] Exit Settings", ""}));
    EXPECT_EQ(console.ForegroundAt(0, 10), ConsoleColor::DarkGray);
    EXPECT_EQ(console.ForegroundAt(0, 11), ConsoleColor::Yellow);
}

TEST_F(Settings, OnIsGreenAndOffIsRed) {
    Program::wordCycleManualEntropyEnabled = true;
    Program::advancedWalletOptionsEnabled = true;
    EXPECT_THROW(Program::ShowSettings(), TestConsole::ScriptExhausted);
    EXPECT_EQ(console.Row(4), "> Word Cycle Manual Entropy Calculation  [ON]       Help");
    EXPECT_EQ(console.Row(5), "  Allow Unencrypted Exports  [OFF]");
    EXPECT_EQ(console.Row(6), "  Enable Advanced Wallet Options  [ON]       Help");
    EXPECT_EQ(console.ForegroundAt(42, 4), ConsoleColor::Green);
    EXPECT_EQ(console.ForegroundAt(43, 4), ConsoleColor::Green);
    // "[ON]" is one letter shorter than "[OFF]", so column 44 now falls on "]" and must be in the
    // default colour.
    EXPECT_EQ(console.ForegroundAt(44, 4), ConsoleColor::Default);
    EXPECT_EQ(console.ForegroundAt(30, 5), ConsoleColor::Red);
    EXPECT_EQ(console.ForegroundAt(35, 6), ConsoleColor::Green);
}

TEST_F(Settings, SelectionKeys) {
    struct Case {
        std::vector<int> keys;
        Cell selected;
    };
    // Up from row 0 wraps to Credits, and four Downs wrap back to row 0. Right on Help stays on
    // Help. D0 + 1 is the digit key for 1.
    const std::vector<Case> cases = {
        {{}, {0, false}},
        {{Key::UpArrow}, {3, false}},
        {{Key::UpArrow, Key::DownArrow}, {0, false}},
        {{Key::DownArrow, Key::DownArrow, Key::DownArrow, Key::DownArrow}, {0, false}},
        {{Key::DownArrow}, {1, false}},
        {{Key::RightArrow}, {0, true}},
        {{Key::RightArrow, Key::RightArrow}, {0, true}},
        {{Key::RightArrow, Key::LeftArrow}, {0, false}},
        // A row is always entered on its value.
        {{Key::RightArrow, Key::DownArrow, Key::UpArrow}, {0, false}},
        {{Key::RightArrow, Key::UpArrow, Key::DownArrow}, {0, false}},
        {{Key::DownArrow, Key::DownArrow, Key::RightArrow}, {2, true}},
        {{Key::DownArrow, Key::DownArrow, Key::RightArrow, Key::LeftArrow}, {2, false}},
        {{Key::DownArrow, Key::DownArrow, Key::RightArrow, Key::UpArrow, Key::DownArrow}, {2, false}},
        {{Key::DownArrow, Key::DownArrow, Key::RightArrow, Key::DownArrow, Key::UpArrow}, {2, false}},
        {{Key::DownArrow, Key::DownArrow, Key::RightArrow, Key::DownArrow}, {3, false}},
        // Left and Right do nothing on rows without Help.
        {{Key::DownArrow, Key::RightArrow}, {1, false}},
        {{Key::UpArrow, Key::RightArrow, Key::LeftArrow}, {3, false}},
        {{Key::DownArrow, Key::RightArrow, Key::UpArrow}, {0, false}},
        // Keys that are not in the table change nothing.
        {{Key::RightArrow, Key::PageDown, Key::PageUp, Key::Tab, Key::Spacebar, Key::A, Key::D0 + 1}, {0, true}},
    };
    // Each case is a separate visit that starts on row 0's value, so the keys of earlier cases
    // don't carry over.
    for (const Case& c : cases) {
        QueueKeys(c.keys);
        RunAndLeave();
        EXPECT_EQ(Selected(), c.selected) << testing::PrintToString(c.keys);
    }
}

TEST_F(Settings, RightOrLeftOnRowsWithoutHelpRedrawsTheScreenUnchanged) {
    for (int row : {1, 3}) {
        // Row 1 needs one Down and row 3 needs three; the same keys are queued again before the
        // Right/Left keys of the second visit.
        const std::vector<int> toRow(static_cast<std::size_t>(row), Key::DownArrow);
        QueueKeys(toRow);
        RunAndLeave();
        // This is the drawing after just moving to the row; the second visit must end with the
        // very same rows, showing that Left and Right changed nothing visible.
        const std::vector<std::string> before = console.Rows(0, 11);
        QueueKeys(toRow);
        QueueKeys({Key::RightArrow, Key::LeftArrow, Key::RightArrow});
        RunAndLeave();
        EXPECT_EQ(console.Rows(0, 11), before) << "row " << row;
        // Right on the exports row must not open its warning or switch it on.
        EXPECT_FALSE(Program::allowUnencryptedExports);
    }
}

TEST_F(Settings, EnterSwitchesTheWordCycleAndAdvancedSettings) {
    QueueKeys({Key::Enter});
    RunAndLeave();
    EXPECT_TRUE(Program::wordCycleManualEntropyEnabled);
    EXPECT_EQ(console.Row(4), "> Word Cycle Manual Entropy Calculation  [ON]       Help");
    QueueKeys({Key::Enter});
    RunAndLeave();
    // A second Enter on the same row switches the setting back, so Enter flips it each time.
    EXPECT_FALSE(Program::wordCycleManualEntropyEnabled);

    QueueKeys({Key::DownArrow, Key::DownArrow, Key::Enter});
    RunAndLeave();
    EXPECT_TRUE(Program::advancedWalletOptionsEnabled);
    EXPECT_EQ(console.Row(6), "> Enable Advanced Wallet Options  [ON]       Help");
    // Enter leaves the selection on the value it switched.
    EXPECT_EQ(Selected(), (Cell{2, false}));
    EXPECT_FALSE(Program::wordCycleManualEntropyEnabled);
    EXPECT_FALSE(Program::allowUnencryptedExports);
}

TEST_F(Settings, SwitchingAdvancedOptionsOffClearsThePassphrase) {
    Program::advancedWalletOptionsEnabled = true;
    Program::bip39Passphrase = "correct horse";
    QueueKeys({Key::DownArrow, Key::DownArrow, Key::Enter});
    RunAndLeave();
    EXPECT_FALSE(Program::advancedWalletOptionsEnabled);
    EXPECT_EQ(Program::bip39Passphrase, "");

    // Switching them on leaves the passphrase as it is.
    Program::bip39Passphrase = "kept";
    // The passphrase is cleared only when the option goes from on to off.
    QueueKeys({Key::DownArrow, Key::DownArrow, Key::Enter});
    RunAndLeave();
    EXPECT_TRUE(Program::advancedWalletOptionsEnabled);
    EXPECT_EQ(Program::bip39Passphrase, "kept");

    // Off and on again within one visit: the passphrase is gone.
    QueueKeys({Key::DownArrow, Key::DownArrow, Key::Enter, Key::Enter});
    RunAndLeave();
    EXPECT_TRUE(Program::advancedWalletOptionsEnabled);
    EXPECT_EQ(Program::bip39Passphrase, "");
}

TEST_F(Settings, HelpCellsOpenTheirBoxAndChangeNothing) {
    struct Case {
        std::vector<int> keys;
        std::string title;
    };
    const std::vector<Case> cases = {
        {{Key::RightArrow, Key::Enter}, "How Word Cycle Handles the Final Word"},
        {{Key::DownArrow, Key::DownArrow, Key::RightArrow, Key::Enter}, "Advanced Wallet Options"},
    };
    for (const Case& c : cases) {
        QueueKeys(c.keys);
        // The box waits for a key that the script lacks, so the box is still drawn when the throw
        // happens.
        EXPECT_THROW(Program::ShowSettings(), TestConsole::ScriptExhausted);
        // The box may stand on any of the 30 rows, so all of them are searched for its title after
        // "| ".
        const std::vector<std::string> rows = console.Rows(0, 29);
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                                [&](const std::string& row) { return row.find("| " + c.title) != std::string::npos; }))
            << c.title;

        // Escape leaves the box; the screen is drawn again with the Help cell still selected.
        QueueKeys(c.keys);
        // The first Escape closes the box; RunAndLeave then adds the Escape that leaves the
        // screen.
        console.QueueKey(Key::Escape);
        RunAndLeave();
        EXPECT_TRUE(Selected().help);
        EXPECT_FALSE(Program::wordCycleManualEntropyEnabled);
        EXPECT_FALSE(Program::advancedWalletOptionsEnabled);
    }
}

TEST_F(Settings, UnencryptedExportsNeedTheAcceptedWarning) {
    struct Case {
        std::vector<int> warningKeys;
        bool on;
    };
    const std::vector<Case> cases = {
        {{Key::Escape}, false},
        {{Key::Enter}, false},
        {{Key::LeftArrow, Key::RightArrow, Key::Enter}, false},
        {{Key::LeftArrow, Key::Escape}, false},
        {{Key::LeftArrow, Key::Enter}, true},
    };
    for (const Case& c : cases) {
        // Reset for each case, because an earlier case may have left the setting on.
        Program::allowUnencryptedExports = false;
        QueueKeys({Key::DownArrow, Key::Enter});
        // The keys that answer the warning follow the Enter that opened it. As the cases show,
        // Enter accepts only after Left has been pressed with no Right after it.
        QueueKeys(c.warningKeys);
        RunAndLeave();
        EXPECT_EQ(Program::allowUnencryptedExports, c.on) << testing::PrintToString(c.warningKeys);
        // The selection is still on the exports row's value, and the row shows the result of the
        // warning.
        EXPECT_EQ(console.Row(5), c.on ? "> Allow Unencrypted Exports  [ON]" : "> Allow Unencrypted Exports  [OFF]");
        EXPECT_EQ(console.ForegroundAt(30, 5), c.on ? ConsoleColor::Green : ConsoleColor::Red);
    }
}

TEST_F(Settings, UnencryptedExportsGoOffWithoutAQuestion) {
    Program::allowUnencryptedExports = true;
    // Were the warning shown, the Escape after Enter would only close it and the screen would ask
    // for one more key.
    QueueKeys({Key::DownArrow, Key::Enter});
    RunAndLeave();
    EXPECT_FALSE(Program::allowUnencryptedExports);
    EXPECT_EQ(console.Row(5), "> Allow Unencrypted Exports  [OFF]");
}

TEST_F(Settings, CreditsRowOpensTheCredits) {
    // Up from row 0 wraps to Credits, Enter opens them, and A answers the prompt that ends them;
    // Escape then leaves the settings screen.
    QueueKeys({Key::UpArrow, Key::Enter, Key::A});
    RunAndLeave();
    // Four beeps counted on the console show that the credits played up to the prompt that A
    // answers.
    EXPECT_EQ(console.Beeps().size(), 4u) << "the credits ran to their prompt";
    EXPECT_TRUE(console.CursorVisible());
    // Once the credits close, the settings screen is drawn again, with Credits still selected.
    EXPECT_EQ(console.Row(1), "  Settings");
    EXPECT_EQ(Selected(), (Cell{3, false}));
}

TEST_F(Settings, EveryVisitStartsOnTheFirstValueAndKeepsTheSettings) {
    // The first visit switches advanced options on and moves to their Help cell before leaving.
    QueueKeys({Key::DownArrow, Key::DownArrow, Key::Enter, Key::RightArrow});
    RunAndLeave();
    EXPECT_EQ(Selected(), (Cell{2, true}));
    // A second visit that is left running shows where a new visit starts.
    EXPECT_THROW(Program::ShowSettings(), TestConsole::ScriptExhausted);
    EXPECT_EQ(Selected(), (Cell{0, false}));
    EXPECT_EQ(console.Row(6), "  Enable Advanced Wallet Options  [ON]       Help");
}

}  // namespace
