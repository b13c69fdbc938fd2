#include "exchange/export/export_content_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/program_state.h"
#include "support/test_console.h"

namespace {

namespace Key = Platform::Key;
using Platform::ConsoleColor;

const std::string kHint = "[Up/Down] Move | [Space] Select | [Enter] Continue | [ESC] Cancel";

class ExportContentSelection : public testing::Test {
protected:
    void SetUp() override {
        Program::Initialize();
        console.SetCursorPosition(0, kTop);
    }

    void Press(int key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            console.QueueKey(key, key == Key::Spacebar ? U' ' : U'\0');
        }
    }

    static constexpr int kTop = 5;
    TestConsole console{120, 30};
    Platform::ScopedConsole scoped{console};
    Program::ExportContent content;
};

TEST_F(ExportContentSelection, DrawsThreeItemsWithoutAPassphraseAndTheHintInYellow) {
    EXPECT_THROW(Program::PromptExportContentSelection(content), TestConsole::ScriptExhausted);
    EXPECT_EQ(console.Rows(kTop, kTop + 5),
              (std::vector<std::string>{"> [ ] Mnemonic Seed", "  [ ] BIP39 Seed", "  [ ] BIP32 Root Key", "",
                                        kHint, ""}));
    for (int column = 0; column < static_cast<int>(kHint.size()); ++column) {
        EXPECT_EQ(console.ForegroundAt(column, kTop + 4), ConsoleColor::Yellow);
    }
    EXPECT_EQ(console.ForegroundAt(2, kTop), ConsoleColor::Default) << "markers in the default colours";
    EXPECT_EQ(console.GetCursorPosition().row, kTop + 4);
    EXPECT_EQ(console.GetCursorPosition().column, static_cast<int>(kHint.size()));
}

TEST_F(ExportContentSelection, TheHighlightWrapsBothWays) {
    Press(Key::UpArrow);
    EXPECT_THROW(Program::PromptExportContentSelection(content), TestConsole::ScriptExhausted);
    EXPECT_EQ(console.Rows(kTop, kTop + 2),
              (std::vector<std::string>{"  [ ] Mnemonic Seed", "  [ ] BIP39 Seed", "> [ ] BIP32 Root Key"}));

    console.SetCursorPosition(0, kTop);
    Press(Key::DownArrow, 3);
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
        Program::bip39Passphrase = c.passphrase;
        console.SetCursorPosition(0, kTop);
        for (int key : c.keys) {
            Press(key);
        }
        Press(Key::Enter);
        content = {true, true, true, true};
        ASSERT_TRUE(Program::PromptExportContentSelection(content));
        EXPECT_EQ(content.includeMnemonic, c.expected.includeMnemonic);
        EXPECT_EQ(content.includePassphrase, c.expected.includePassphrase);
        EXPECT_EQ(content.includeBip39Seed, c.expected.includeBip39Seed);
        EXPECT_EQ(content.includeRootKey, c.expected.includeRootKey);
        EXPECT_EQ(console.PendingInput(), 0u);
    }
}

TEST_F(ExportContentSelection, EnterWithNothingMarkedShowsTheRedLineBelowTheHint) {
    Program::bip39Passphrase = "x";
    Press(Key::Enter);
    Press(Key::DownArrow, 3);
    Press(Key::Spacebar);
    Press(Key::Spacebar);
    Press(Key::Enter);
    EXPECT_THROW(Program::PromptExportContentSelection(content), TestConsole::ScriptExhausted);
    EXPECT_EQ(console.Row(kTop + 5), kHint);
    EXPECT_EQ(console.Row(kTop + 6), "Select At Least One Item To Export.");
    EXPECT_EQ(console.ForegroundAt(0, kTop + 6), ConsoleColor::Red);
    EXPECT_EQ(console.Row(kTop + 3), "> [ ] BIP32 Root Key") << "a mark toggled twice is clear again";

    console.SetCursorPosition(0, kTop);
    Press(Key::Spacebar);
    Press(Key::Enter);
    ASSERT_TRUE(Program::PromptExportContentSelection(content));
    EXPECT_EQ(console.Row(kTop), "> [*] Mnemonic Seed");
    EXPECT_EQ(console.Row(kTop + 6), "Select At Least One Item To Export.") << "the red line stays";
}

TEST_F(ExportContentSelection, EscapeClearsEveryFlag) {
    Press(Key::Spacebar);
    Press(Key::Escape);
    content = {true, true, true, true};
    EXPECT_FALSE(Program::PromptExportContentSelection(content));
    EXPECT_FALSE(content.includeMnemonic || content.includePassphrase || content.includeBip39Seed ||
                 content.includeRootKey);
}

TEST_F(ExportContentSelection, NearTheBufferEndTheListMakesRoomForItsRows) {
    TestConsole small(120, 10, 12);
    Platform::ScopedConsole scopedSmall(small);
    small.SetCursorPosition(0, 10);
    small.Write("above");
    small.SetCursorPosition(0, 11);
    small.QueueKey(Key::Enter);
    EXPECT_THROW(Program::PromptExportContentSelection(content), TestConsole::ScriptExhausted);
    EXPECT_EQ(small.Rows(5, 11), (std::vector<std::string>{"above", "> [ ] Mnemonic Seed", "  [ ] BIP39 Seed",
                                                           "  [ ] BIP32 Root Key", "", kHint,
                                                           "Select At Least One Item To Export."}));
}

}  // namespace
