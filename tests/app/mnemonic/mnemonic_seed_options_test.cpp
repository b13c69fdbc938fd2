/*
 * Tests the mnemonic seed options menu against a scripted console. The fixture loads a fixed
 * 24-word mnemonic into Program::mnemonicWords, writes a marker line on the row above kStart, and
 * leaves the cursor at kStart. This lets tests check that the menu draws from that row down and
 * leaves the row above alone. The advanced flag chooses between the three-item and six-item lists.
 * A test either picks Main Menu so that MnemonicSeedOptionsMenu returns, or lets the script run
 * out and reads the screen. Seed and root-key values are compared with an export sample in the
 * test data folder.
 */
#include "app/mnemonic/mnemonic_seed_options.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "support/scratch_folder.h"
#include "support/secure_values.h"
#include "support/test_console.h"

namespace {

namespace Key = Platform::Key;
using Platform::ConsoleColor;

// The rows drawn from kStart for the basic list; the last row is the prompt, so the cursor ends on
// row kStart + 7.
const std::vector<std::string> kBasicMenu = {
    "Mnemonic Seed Options", "", "1. Export To File", "2. Export QR Code", "", "3. Main Menu", "", "Select Option:",
};
// The advanced list fills 11 rows, with Main Menu moved to item 6.
const std::vector<std::string> kAdvancedMenu = {
    "Mnemonic Seed Options",   "",         "1. Export To File", "2. Export QR Code", "3. Show BIP-39 Seed",
    "4. Show BIP-32 Root Key", "5. Add A Passphrase", "",       "6. Main Menu",      "",
    "Select Option:",
};

// The fixture's mnemonic; the seed and root key shown for it must equal the values in the export
// sample.
const std::string kWords24 =
    "letter advice cage absurd amount doctor acoustic avoid letter advice cage absurd amount doctor acoustic "
    "avoid letter advice cage absurd amount doctor acoustic bless";

// The value line that follows a heading in the all-sections export sample (passphrase "TREZOR").
std::string SampleValue(const std::string& heading) {
    const std::string text = ReadFileBytes(std::string(TAVROLIN_TEST_DATA_DIR) + "/exports/all_sections_24.txt");
    // The value starts after the heading and the blank line that follows it, which is two CRLFs or
    // four characters. For "BIP39 Seed\r\n\r\n<hex>\r\n", the returned text is <hex>.
    const std::size_t value = text.find(heading + "\r\n\r\n") + heading.size() + 4;
    // The value ends at the next CRLF.
    return text.substr(value, text.find("\r\n", value) - value);
}

// A prompt and its '*' echo as a row reads it, trailing spaces trimmed.
std::string Masked(std::string prompt, const std::string& typed) {
    // With nothing typed, the row ends in the prompt's trailing space, which the row reading trims
    // away, so the space is dropped here too.
    if (typed.empty()) {
        prompt.pop_back();
    }
    // One '*' per typed character; for example, "Passphrase: " with "abc" gives "Passphrase: ***".
    return prompt + std::string(typed.size(), '*');
}

class SeedOptionsMenu : public testing::Test {
protected:
    // The row where the menu starts drawing; the fixture's marker stands on the row above it.
    static constexpr int kStart = 16;

    void SetUp() override {
        Program::Initialize();
        std::istringstream words(kWords24);
        Program::mnemonicWords.clear();
        for (std::string word; words >> word;) {
            Program::mnemonicWords.emplace_back(word);
        }
        // The marker stands for earlier output that must survive the menu's drawing and clearing.
        console.SetCursorPosition(0, kStart - 1);
        console.Write("generator result");
        console.SetCursorPosition(0, kStart);
    }

    // Both the key code and its character are queued; for example, Digit(3) queues D0 + 3 with
    // '3', and Keypad(3) queues NumPad0 + 3 with the same character.
    void Digit(int n) { console.QueueKey(Key::D0 + n, static_cast<char32_t>(U'0' + n)); }
    void Keypad(int n) { console.QueueKey(Key::NumPad0 + n, static_cast<char32_t>(U'0' + n)); }
    // The key that closes a result, pressed once the user has read it.
    void AnyKey() {
        // The pause makes the space arrive only once the screen waits for input, so it dismisses
        // the shown result and is not read while the result is still being drawn.
        console.QueuePause();
        console.QueueKey(Key::Spacebar, U' ');
    }
    void Typed(const std::string& text) {
        console.QueueText(text);
        console.QueueKey(Key::Enter, U'\r');
    }

    // The menu keeps asking after each action and never returns here, so the run ends when the
    // script is used up, leaving the last screen in place.
    void RunUntilScriptEnds() { EXPECT_THROW(Program::MnemonicSeedOptionsMenu(), TestConsole::ScriptExhausted); }

    std::vector<std::string> From(int offset, std::size_t count) {
        // The rows are inclusive: From(0, 8) returns rows kStart to kStart + 7.
        return console.Rows(kStart + offset, kStart + offset + static_cast<int>(count) - 1);
    }

    // Wide enough for the 128 hex digits of a seed on one row.
    TestConsole console{140, 30};
    Platform::ScopedConsole scoped{console};
};

TEST_F(SeedOptionsMenu, MainMenuItemLeavesTheMenuOnScreen) {
    struct Case {
        bool advanced;
        int key;
        const std::vector<std::string>* menu;
    };
    // Both the digit row and the keypad choose Main Menu, which is 3 in the basic list and 6 in
    // the advanced one.
    const Case cases[] = {
        {false, Key::D0 + 3, &kBasicMenu},
        {false, Key::NumPad0 + 3, &kBasicMenu},
        {true, Key::D0 + 6, &kAdvancedMenu},
        {true, Key::NumPad0 + 6, &kAdvancedMenu},
    };
    for (const Case& c : cases) {
        Program::advancedWalletOptionsEnabled = c.advanced;
        // Every case draws from the same start row, over the previous case's menu.
        console.SetCursorPosition(0, kStart);
        console.QueueKey(c.key);
        Program::MnemonicSeedOptionsMenu();
        EXPECT_EQ(From(0, c.menu->size()), *c.menu);
        // The cursor waits on the prompt row; column 15 is just past "Select Option:" and its
        // space.
        EXPECT_EQ(console.GetCursorPosition().row, kStart + static_cast<int>(c.menu->size()) - 1)
            << "the prompt stands " << c.menu->size() - 1 << " rows below the start row";
        EXPECT_EQ(console.GetCursorPosition().column, 15);
        EXPECT_EQ(console.Row(kStart - 1), "generator result");
    }
}

TEST_F(SeedOptionsMenu, KeysOutsideTheListAreInvalidSelections) {
    struct Case {
        bool advanced;
        int key;
        std::string message;
    };
    // Keys beyond the list, 0, Escape and letters are all invalid; the range in the message
    // follows the list in use.
    const Case cases[] = {
        {false, Key::D0 + 4, "Invalid Selection. Please Select 1-3."},
        {false, Key::NumPad0 + 5, "Invalid Selection. Please Select 1-3."},
        {false, Key::D0 + 6, "Invalid Selection. Please Select 1-3."},
        {false, Key::Escape, "Invalid Selection. Please Select 1-3."},
        {true, Key::D0 + 7, "Invalid Selection. Please Select 1-6."},
        {true, Key::D0, "Invalid Selection. Please Select 1-6."},
        {true, Key::Escape, "Invalid Selection. Please Select 1-6."},
        {true, Key::A, "Invalid Selection. Please Select 1-6."},
    };
    for (const Case& c : cases) {
        Program::advancedWalletOptionsEnabled = c.advanced;
        console.SetCursorPosition(0, kStart);
        console.QueueKey(c.key);
        RunUntilScriptEnds();
        EXPECT_EQ(From(0, 3), (std::vector<std::string>{c.message, "Press Any Key To Go Back...", ""})) << c.key;
        EXPECT_EQ(console.ForegroundAt(0, kStart), ConsoleColor::Red);
        EXPECT_EQ(console.ForegroundAt(0, kStart + 1), ConsoleColor::Default);

        // Any key brings the menu back; it does not return.
        console.SetCursorPosition(0, kStart);
        console.QueueKey(c.key);
        AnyKey();
        RunUntilScriptEnds();
        const auto& menu = c.advanced ? kAdvancedMenu : kBasicMenu;
        EXPECT_EQ(From(0, menu.size()), menu);
    }
}

TEST_F(SeedOptionsMenu, TheOptionAreaIsBlankedDownToTheWindowsLastRow) {
    struct Case {
        int start;
        int windowLastRow;
    };
    // A start row past the first window scrolls the window; the area ends at its last row.
    for (const Case c : {Case{kStart, 29}, Case{100, 110}}) {
        for (int row = c.start; row <= c.windowLastRow + 3; ++row) {
            console.SetCursorPosition(0, row);
            console.Write("old text on row " + std::to_string(row));
        }
        // The window follows the cursor: bring its top back to show rows up to windowLastRow.
        console.SetCursorPosition(0, c.windowLastRow - 29);
        console.SetCursorPosition(0, c.start);
        ASSERT_EQ(console.WindowTop() + console.WindowHeight() - 1, c.windowLastRow);
        // The QR code export's own menu, left at once.
        Program::allowUnencryptedExports = true;
        Keypad(2);
        console.QueueKey(Key::Escape);
        RunUntilScriptEnds();
        EXPECT_EQ(console.Rows(c.start, c.start + 7), kBasicMenu);
        // Everything below the 8 menu rows, down to the window's last row, has been blanked.
        for (int row = c.start + 8; row <= c.windowLastRow; ++row) {
            EXPECT_EQ(console.Row(row), "") << row;
        }
        EXPECT_EQ(console.Row(c.windowLastRow + 1), "old text on row " + std::to_string(c.windowLastRow + 1))
            << "rows below the window stay";
    }
    EXPECT_EQ(console.Row(kStart - 1), "generator result");
}

TEST_F(SeedOptionsMenu, ClearingBelowTheWindowClearsNothing) {
    console.SetCursorPosition(0, 50);
    console.Write("kept");
    console.SetCursorPosition(0, 0);
    // The cursor is at row 0, so the window shows rows 0 to 29 and row 50 lies below it.
    Program::ClearOptionArea(50);
    EXPECT_EQ(console.Row(50), "kept");
    // Even though nothing is cleared, the cursor is moved to the given row at column 0.
    EXPECT_EQ(console.GetCursorPosition().row, 50);
    EXPECT_EQ(console.GetCursorPosition().column, 0);
}

TEST_F(SeedOptionsMenu, SeedAndRootKeyScreensShowTheCurrentPassphrase) {
    Program::advancedWalletOptionsEnabled = true;
    Program::bip39Passphrase = "TREZOR";
    Digit(3);
    RunUntilScriptEnds();
    EXPECT_EQ(From(0, 8), (std::vector<std::string>{"BIP-39 Seed", "", SampleValue("BIP39 Seed"), "",
                                                    "Passphrase: ON", "", "Press Any Key To Go Back...", ""}));
    // 128 hex digits are 64 bytes, and the 140-column console keeps them on one row.
    EXPECT_EQ(console.Row(kStart + 2).size(), 128u);
    // "Passphrase: " is 12 characters, so ON starts at column 12, in green.
    EXPECT_EQ(console.ForegroundAt(12, kStart + 4), ConsoleColor::Green);

    console.SetCursorPosition(0, kStart);
    // The keypad 4 chooses the root key just as digit 4 does.
    Keypad(4);
    RunUntilScriptEnds();
    EXPECT_EQ(From(0, 8), (std::vector<std::string>{"BIP-32 Root Key", "", SampleValue("BIP32 Root Key"), "",
                                                    "Passphrase: ON", "", "Press Any Key To Go Back...", ""}));

    // Any key goes back to a freshly drawn menu.
    console.SetCursorPosition(0, kStart);
    Digit(4);
    AnyKey();
    RunUntilScriptEnds();
    EXPECT_EQ(From(0, kAdvancedMenu.size()), kAdvancedMenu);
    // The row just below the 11-row menu is blank, so no result text survives the redrawn menu.
    EXPECT_EQ(console.Row(kStart + 11), "");
}

TEST_F(SeedOptionsMenu, TheMenuDrawnOverASeedThatFilledTheLastColumnKeepsNoneOfIt) {
    // At 120 columns the seed's 120th digit stands in the last column of its row, which the
    // menu's "1. Export To File" takes next.
    console.Resize(120, 30);
    Program::advancedWalletOptionsEnabled = true;
    Digit(3);
    AnyKey();
    RunUntilScriptEnds();
    EXPECT_EQ(From(0, kAdvancedMenu.size()), kAdvancedMenu);
    // The menu is drawn over the seed, and every row below it, down to the console's last row,
    // must come out blank.
    for (int row = kStart + static_cast<int>(kAdvancedMenu.size()); row < 30; ++row) {
        EXPECT_EQ(console.Row(row), "") << row;
    }
}

TEST_F(SeedOptionsMenu, ThePassphraseChangesTheSeedUntilItIsCleared) {
    Program::advancedWalletOptionsEnabled = true;
    // Draws the seed screen from kStart, checks its passphrase line against the current
    // passphrase, and returns the hex row.
    const auto seedShown = [&] {
        console.SetCursorPosition(0, kStart);
        Digit(3);
        RunUntilScriptEnds();
        EXPECT_EQ(console.Row(kStart + 4), Program::bip39Passphrase.empty() ? "Passphrase: OFF" : "Passphrase: ON");
        return console.Row(kStart + 2);
    };
    const std::string without = seedShown();

    console.SetCursorPosition(0, kStart);
    // Option 5 takes the passphrase and its confirmation, the space dismisses the result, and 6
    // then leaves, so this call returns.
    Digit(5);
    Typed("TREZOR");
    Typed("TREZOR");
    AnyKey();
    Digit(6);
    Program::MnemonicSeedOptionsMenu();
    EXPECT_EQ(Program::bip39Passphrase, "TREZOR");
    const std::string with = seedShown();
    EXPECT_EQ(with, SampleValue("BIP39 Seed"));
    EXPECT_NE(with, without);

    console.SetCursorPosition(0, kStart);
    Digit(5);
    // An empty passphrase entered twice clears it, and the seed goes back to the one without a
    // passphrase.
    Typed("");
    Typed("");
    AnyKey();
    Digit(6);
    Program::MnemonicSeedOptionsMenu();
    EXPECT_EQ(seedShown(), without);
}

TEST_F(SeedOptionsMenu, PassphraseDialogueOutcomes) {
    struct Case {
        std::string before;
        std::string passphrase;
        std::string confirmation;
        std::string after;
        std::string message;
        ConsoleColor color;
    };
    // A mismatch keeps the earlier passphrase; case and a trailing space both count as
    // differences. An empty match clears the passphrase even when there was none.
    const Case cases[] = {
        {"", "Correct Horse", "Correct Horse", "Correct Horse", "Passphrase Added.", ConsoleColor::Green},
        {"old", "", "", "", "Passphrase Cleared.", ConsoleColor::Green},
        {"", "", "", "", "Passphrase Cleared.", ConsoleColor::Green},
        {"old", "Secret", "secret", "old", "Passphrases Do Not Match.", ConsoleColor::Red},
        {"", "Secret", "Secret ", "", "Passphrases Do Not Match.", ConsoleColor::Red},
    };
    Program::advancedWalletOptionsEnabled = true;
    for (const Case& c : cases) {
        // Each case sets its own starting passphrase, so earlier cases don't affect it.
        Program::bip39Passphrase = c.before;
        console.SetCursorPosition(0, kStart);
        Keypad(5);
        Typed(c.passphrase);
        Typed(c.confirmation);
        RunUntilScriptEnds();
        EXPECT_EQ(Program::bip39Passphrase, c.after);
        EXPECT_EQ(From(0, 12), (std::vector<std::string>{
                                   "Add A Passphrase", "",
                                   "Enter an empty passphrase to clear the current passphrase.",
                                   Masked("Passphrase: ", c.passphrase), Masked("Confirm Passphrase: ", c.confirmation),
                                   "", c.message, "",
                                   c.after.empty() ? "Passphrase: OFF" : "Passphrase: ON", "",
                                   "Press Any Key To Go Back...", ""}))
            << c.passphrase << "/" << c.confirmation;
        // The outcome message is on the seventh row of the dialogue, green for a change and red
        // for a mismatch.
        EXPECT_EQ(console.ForegroundAt(0, kStart + 6), c.color);
        // The ON or OFF after "Passphrase: " is coloured by the passphrase left afterward.
        EXPECT_EQ(console.ForegroundAt(12, kStart + 8), c.after.empty() ? ConsoleColor::Red : ConsoleColor::Green);
    }
}

TEST_F(SeedOptionsMenu, AdvancedItemsAreReadAnewAtEachKey) {
    // Switched off, "3" returns: the key is judged by the list of the moment.
    Program::advancedWalletOptionsEnabled = false;
    Digit(3);
    Program::MnemonicSeedOptionsMenu();
    // The 3 was read and the menu returned on it, without opening the passphrase item.
    EXPECT_EQ(console.PendingInput(), 0u);
    EXPECT_EQ(Program::bip39Passphrase, "");
}

}  // namespace
