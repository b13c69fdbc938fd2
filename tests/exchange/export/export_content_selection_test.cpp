/*
 * Drives Program::PromptExportContentSelection through a scripted TestConsole. Keys are queued
 * before each call, and when the script runs out the console throws TestConsole::ScriptExhausted.
 * A prompt that is still waiting is therefore checked with EXPECT_THROW, then by the rows it drew
 * from kTop down: the items, a blank row, the yellow hint on one or more rows, and a row for the
 * red "Select At Least One Item To Export." line. An accepted list returns true with its marks
 * stored in ExportContent, and Escape returns false. With an empty bip39Passphrase the list has
 * three items; with a passphrase, a passphrase item stands second among four.
 */
#include "exchange/export/export_content_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/program_state.h"
#include "support/test_console.h"

namespace {

namespace Key = Platform::Key;
using Platform::ConsoleColor;

// The hint is 65 characters, so it fits on one row at 80 columns or more and breaks at its " | "
// separators in narrower windows.
const std::string kHint = "[Up/Down] Move | [Space] Select | [Enter] Continue | [ESC] Cancel";

class ExportContentSelection : public testing::Test {
protected:
    void SetUp() override {
        Program::Initialize();
        console.SetCursorPosition(0, kTop);
    }

    // Only Spacebar is queued with a character, ' '; every other key carries '\0'.
    void Press(int key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            console.QueueKey(key, key == Key::Spacebar ? U' ' : U'\0');
        }
    }

    // The list starts below row 0, so row checks are written relative to kTop.
    static constexpr int kTop = 5;
    TestConsole console{120, 30};
    // Members are built in declaration order, so console exists before scoped takes it, and scoped
    // is destroyed before console.
    Platform::ScopedConsole scoped{console};
    Program::ExportContent content;
};

TEST_F(ExportContentSelection, DrawsThreeItemsWithoutAPassphraseAndTheHintInYellow) {
    // Nothing is queued, so the first key read throws and the rows show the picture drawn before
    // any key.
    EXPECT_THROW(Program::PromptExportContentSelection(content), TestConsole::ScriptExhausted);
    // Rows includes both ends: six rows, kTop to kTop + 5, and the last is still empty because no
    // red line has been drawn.
    EXPECT_EQ(console.Rows(kTop, kTop + 5),
              (std::vector<std::string>{"> [ ] Mnemonic Seed", "  [ ] BIP39 Seed", "  [ ] BIP32 Root Key", "",
                                        kHint, ""}));
    for (int column = 0; column < static_cast<int>(kHint.size()); ++column) {
        EXPECT_EQ(console.ForegroundAt(column, kTop + 4), ConsoleColor::Yellow);
    }
    EXPECT_EQ(console.ForegroundAt(2, kTop), ConsoleColor::Default) << "markers in the default colours";
    // The cursor is left at the end of the hint, column 65.
    EXPECT_EQ(console.GetCursorPosition().row, kTop + 4);
    EXPECT_EQ(console.GetCursorPosition().column, static_cast<int>(kHint.size()));
}

TEST_F(ExportContentSelection, TheHighlightWrapsBothWays) {
    // Up on the first item wraps to the last.
    Press(Key::UpArrow);
    EXPECT_THROW(Program::PromptExportContentSelection(content), TestConsole::ScriptExhausted);
    EXPECT_EQ(console.Rows(kTop, kTop + 2),
              (std::vector<std::string>{"  [ ] Mnemonic Seed", "  [ ] BIP39 Seed", "> [ ] BIP32 Root Key"}));

    // Resetting the cursor makes the second call draw over the same rows.
    console.SetCursorPosition(0, kTop);
    Press(Key::DownArrow, 3);
    // Three Downs in a three-item list come back to the first item, and the fourth moves to the
    // second.
    Press(Key::DownArrow);
    EXPECT_THROW(Program::PromptExportContentSelection(content), TestConsole::ScriptExhausted);
    EXPECT_EQ(console.Rows(kTop, kTop + 2),
              (std::vector<std::string>{"  [ ] Mnemonic Seed", "> [ ] BIP39 Seed", "  [ ] BIP32 Root Key"}));
}

TEST_F(ExportContentSelection, MarksBecomeTheContent) {
    struct Case {
        std::string passphrase;
        std::vector<int> keys;
        Program::ExportContent expected;
    };
    const Case cases[] = {
        {"", {Key::Spacebar}, {true, false, false, false}},
        {"", {Key::DownArrow, Key::Spacebar, Key::DownArrow, Key::Spacebar}, {false, false, true, true}},
        {"TREZOR", {Key::DownArrow, Key::Spacebar, Key::UpArrow, Key::Spacebar}, {true, true, false, false}},
        {"TREZOR", {Key::UpArrow, Key::Spacebar, Key::Spacebar, Key::UpArrow, Key::Spacebar}, {false, false, true, false}},
        // Keys that the list does not know change nothing.
        {"", {Key::Tab, Key::LeftArrow, Key::A + 23, Key::D0 + 1, Key::Spacebar}, {true, false, false, false}},
    };
    for (const Case& c : cases) {
        // With a passphrase the order is Mnemonic Seed, passphrase, BIP39 Seed, BIP32 Root Key. In
        // the fourth case Up wraps to the root key, two Spaces mark and clear it, Up reaches BIP39
        // Seed and Space marks it, so only includeBip39Seed is set.
        Program::bip39Passphrase = c.passphrase;
        console.SetCursorPosition(0, kTop);
        for (int key : c.keys) {
            Press(key);
        }
        Press(Key::Enter);
        // Every flag starts true, so each expected false shows that the prompt wrote that flag.
        content = {true, true, true, true};
        ASSERT_TRUE(Program::PromptExportContentSelection(content));
        EXPECT_EQ(content.includeMnemonic, c.expected.includeMnemonic);
        EXPECT_EQ(content.includePassphrase, c.expected.includePassphrase);
        EXPECT_EQ(content.includeBip39Seed, c.expected.includeBip39Seed);
        EXPECT_EQ(content.includeRootKey, c.expected.includeRootKey);
        // No key is left over, so Enter ended the prompt and no later key was read.
        EXPECT_EQ(console.PendingInput(), 0u);
    }
}

TEST_F(ExportContentSelection, EnterWithNothingMarkedShowsTheRedLineBelowTheHint) {
    // A passphrase makes four items, so the hint moves to kTop + 5 and the red line to kTop + 6.
    Program::bip39Passphrase = "x";
    Press(Key::Enter);
    // Three Downs reach the fourth item, BIP32 Root Key; the two Spaces mark and clear it, so the
    // second Enter is refused as well.
    Press(Key::DownArrow, 3);
    Press(Key::Spacebar);
    Press(Key::Spacebar);
    Press(Key::Enter);
    EXPECT_THROW(Program::PromptExportContentSelection(content), TestConsole::ScriptExhausted);
    EXPECT_EQ(console.Row(kTop + 5), kHint);
    EXPECT_EQ(console.Row(kTop + 6), "Select At Least One Item To Export.");
    EXPECT_EQ(console.ForegroundAt(0, kTop + 6), ConsoleColor::Red);
    EXPECT_EQ(console.Row(kTop + 3), "> [ ] BIP32 Root Key") << "a mark toggled twice is clear again";

    EXPECT_EQ(console.GetCursorPosition().row, kTop + 6) << "the cursor stands after the red line";
    // Column 35 is the length of "Select At Least One Item To Export.".
    EXPECT_EQ(console.GetCursorPosition().column, 35);
}

// The red line stays while the list is shown; once an item is taken the row below the hint, where
// the next prompt starts, is blank again.
TEST_F(ExportContentSelection, AcceptingClearsTheRedLineForTheNextPrompt) {
    // The first Enter draws the red line; Down, a second refused Enter and Space then mark BIP39
    // Seed before the script runs out.
    Press(Key::Enter);
    Press(Key::DownArrow);
    Press(Key::Enter);
    Press(Key::Spacebar);
    EXPECT_THROW(Program::PromptExportContentSelection(content), TestConsole::ScriptExhausted);
    EXPECT_EQ(console.Row(kTop + 5), "Select At Least One Item To Export.");
    EXPECT_EQ(console.Row(kTop + 1), "> [*] BIP39 Seed");

    console.SetCursorPosition(0, kTop);
    // Enter with nothing marked shows the red line again, Space marks Mnemonic Seed, and the last
    // Enter is accepted.
    Press(Key::Enter);
    Press(Key::Spacebar);
    Press(Key::Enter);
    ASSERT_TRUE(Program::PromptExportContentSelection(content));
    EXPECT_EQ(console.Rows(kTop, kTop + 5), (std::vector<std::string>{"> [*] Mnemonic Seed", "  [ ] BIP39 Seed",
                                                                      "  [ ] BIP32 Root Key", "", kHint, ""}));
    EXPECT_EQ(console.GetCursorPosition().row, kTop + 4);
    EXPECT_EQ(console.GetCursorPosition().column, static_cast<int>(kHint.size()));
}

// Where the hint does not fit, it breaks at its separators and the red line goes below it; the
// list is drawn again whenever the window changes width while it waits, from what it holds, and
// nothing of an earlier picture stays.
TEST_F(ExportContentSelection, FollowsTheWindowWidthWithoutRemnants) {
    const std::vector<std::string> items{"  [ ] Mnemonic Seed", "> [*] BIP39 Seed", "  [ ] BIP32 Root Key", ""};
    // The expected picture is the four item rows, the hint rows and the red line, padded with
    // empty rows to nine, so any text a taller picture left below would show.
    const auto picture = [&](std::vector<std::string> hint) {
        std::vector<std::string> rows = items;
        rows.insert(rows.end(), hint.begin(), hint.end());
        rows.push_back("Select At Least One Item To Export.");
        rows.resize(9);
        return rows;
    };
    const std::vector<std::string> at80 = picture({kHint});
    const std::vector<std::string> at60 = picture({"[Up/Down] Move | [Space] Select | [Enter] Continue", "[ESC] Cancel"});
    const std::vector<std::string> at40 = picture({"[Up/Down] Move | [Space] Select", "[Enter] Continue | [ESC] Cancel"});
    const struct {
        std::vector<int> widths;
        std::vector<std::string> rows;
    } cases[] = {
        {{60}, at60},
        {{40}, at40},
        {{60, 40, 80}, at80},
        {{40, 120, 60}, at60},
        {{80, 40}, at40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.widths));
        TestConsole window(80, 24);
        Platform::ScopedConsole scopedWindow(window);
        window.SetCursorPosition(0, kTop);
        // Enter with nothing marked draws the red line; Down and Space then mark BIP39 Seed before
        // the window changes.
        window.QueueKey(Key::Enter);
        window.QueueKey(Key::DownArrow);
        window.QueueKey(Key::Spacebar, U' ');
        for (const int width : c.widths) {
            // The pause places each resize after the keys, while the list waits, and only the last
            // width decides the picture: {60, 40, 80} ends at 80.
            window.QueuePause();
            window.QueueResize(width, 24);
        }
        EXPECT_THROW(Program::PromptExportContentSelection(content), TestConsole::ScriptExhausted);
        EXPECT_EQ(window.Rows(kTop, kTop + 8), c.rows);
        // Row 5 starts with "[" only when the hint takes two rows, at 60 or 40 columns; at 80 that
        // row holds the red line.
        const int lastHintRow = kTop + (c.rows[5].starts_with("[") ? 5 : 4);
        EXPECT_EQ(window.GetCursorPosition().row, lastHintRow);
        // The cursor ends after the last hint row: at 40 columns that is column 31, where "[Enter]
        // Continue | [ESC] Cancel" ends.
        EXPECT_EQ(window.GetCursorPosition().column, static_cast<int>(c.rows[static_cast<std::size_t>(lastHintRow - kTop)].size()));
        for (int row = kTop + 4; row <= lastHintRow; ++row) {
            EXPECT_EQ(window.ForegroundAt(0, row), ConsoleColor::Yellow);
        }
        EXPECT_EQ(window.ForegroundAt(0, lastHintRow + 1), ConsoleColor::Red);
        // What a narrower picture left right of the window would show again at a wider one.
        window.Resize(200, 24);
        EXPECT_EQ(window.Rows(kTop, kTop + 8), c.rows);
    }
}

TEST_F(ExportContentSelection, EscapeClearsEveryFlag) {
    Press(Key::Spacebar);
    Press(Key::Escape);
    content = {true, true, true, true};
    // Even after a Space has marked the first item, Escape returns false and clears every flag
    // that was set before the call.
    EXPECT_FALSE(Program::PromptExportContentSelection(content));
    EXPECT_FALSE(content.includeMnemonic || content.includePassphrase || content.includeBip39Seed ||
                 content.includeRootKey);
}

TEST_F(ExportContentSelection, NearTheBufferEndTheListMakesRoomForItsRows) {
    TestConsole small(120, 10, 12);
    Platform::ScopedConsole scopedSmall(small);
    small.SetCursorPosition(0, 10);
    small.Write("above");
    // The list starts on row 11, right below "above".
    small.SetCursorPosition(0, 11);
    small.QueueKey(Key::Enter);
    EXPECT_THROW(Program::PromptExportContentSelection(content), TestConsole::ScriptExhausted);
    // The earlier text has moved up five rows, "above" from row 10 to row 5, so that the items,
    // the blank row, the hint and the red line from the refused Enter fit in rows 6 to 11.
    EXPECT_EQ(small.Rows(5, 11), (std::vector<std::string>{"above", "> [ ] Mnemonic Seed", "  [ ] BIP39 Seed",
                                                           "  [ ] BIP32 Root Key", "", kHint,
                                                           "Select At Least One Item To Export."}));
}

}  // namespace
