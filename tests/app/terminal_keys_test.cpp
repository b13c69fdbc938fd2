// The screens fed with what a terminal sends for keys that type no character (function, editing
// and control keys, and sequences the decoder does not know) and for keys with Alt: each is one
// key like any other, and so is a terminal's reply.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/coin_toss/manual_coin_toss_generator.h"
#include "app/help/credits_screen.h"
#include "app/menus/generation_menus.h"
#include "app/menus/main_menu.h"
#include "app/mnemonic/mnemonic_verification.h"
#include "core/program_state.h"
#include "platform/console/key_decoder.h"
#include "support/test_console.h"

namespace {

using Platform::ConsoleColor;

// The name labels each failure message, and the bytes are what the terminal sends for that key.
struct TerminalKey {
    const char* name;
    std::string bytes;
};

// Each entry's bytes must decode to exactly one key, including the unknown sequence and the three
// terminal replies, or Press fails.
const std::vector<TerminalKey> kKeysWithoutCharacter = {
    {"F1", "\x1bOP"},           {"Home", "\x1b[H"},       {"Delete", "\x1b[3~"},
    {"F12", "\x1b[24~"},        {"rxvt Shift+Insert", "\x1b[2$"}, {"Linux console F3", "\x1b[[C"},
    {"Ctrl+Page Up", "\x1b[5;5~"}, {"Alt+End", "\x1b\x1b[4~"}, {"unknown sequence", "\x1b[99~"},
    {"Ctrl+\\", "\x1c"},           {"OSC colour reply", "\x1b]11;rgb:1e1e/1e1e/1e1e\x07"},
    {"DCS reply", "\x1bP1$r0;1m\x1b\\"}, {"mode report", "\x1b[?1;2$y"},
};

class TerminalKeys : public testing::Test {
protected:
    void SetUp() override { Program::Initialize(); }

    // Queues the key that the terminal's decoder reads from the bytes.
    void Press(std::string_view bytes) {
        Platform::KeyDecoder decoder;
        // Flush ends whatever the decoder still holds, so a lone "\x1b" (Escape, pressed in the
        // tests below) comes out as a key instead of waiting for more bytes.
        decoder.Feed({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        decoder.Flush();
        const auto key = decoder.Next();
        ASSERT_TRUE(key.has_value()) << "no key from the bytes";
        // A second key would mean one press became two, and every test below counts on one key per
        // press.
        ASSERT_FALSE(decoder.Next().has_value()) << "more than one key from the bytes";
        console.QueueKey(key->key, key->keyChar);
    }


    TestConsole console{120, 30};
    Platform::ScopedConsole scoped{console};
};

// The console is shared across iterations: each key draws the red message on row 8, and the menu
// then waits for a key that the script does not hold.
TEST_F(TerminalKeys, AreInvalidChoicesInTheMethodMenus) {
    for (const TerminalKey& key : kKeysWithoutCharacter) {
        Press(key.bytes);
        EXPECT_THROW(Program::StartGenerator(), TestConsole::ScriptExhausted) << key.name;
        EXPECT_EQ(console.Row(8), "Invalid Selection. Press Any Key To Try Again...") << key.name;
        EXPECT_EQ(console.ForegroundAt(0, 8), ConsoleColor::Red) << key.name;
    }
}

TEST_F(TerminalKeys, EndTheMethodMenusAnyKeyPrompt) {
    for (const TerminalKey& key : kKeysWithoutCharacter) {
        // The key has to end the any-key prompt that follows "3", so that Escape reaches the
        // redrawn menu; a PendingInput of 0 shows that all three keys were read.
        Press("3");
        Press(key.bytes);
        Press("\x1b");
        Program::StartCoinTossGenerator();
        EXPECT_EQ(console.PendingInput(), 0u) << key.name;
        EXPECT_EQ(console.Row(8), "") << key.name << ": the menu was drawn again before Escape left it";
    }
}

TEST_F(TerminalKeys, AreInvalidInTheLengthMenuWhichThenWaitsForEnterOrEscape) {
    // Generation method 2, the word cycle, begins with the length menu; Escape there returns
    // without drawing, so the menu's last state stays on screen.
    Press("2");
    for (const TerminalKey& key : kKeysWithoutCharacter) {
        Press(key.bytes);
    }
    Press("\x1b");
    // Escape leaves after every terminal key has been refused, so wordCount keeps its value of 24
    // from Initialize because no key chose a length.
    Program::StartGenerator();
    EXPECT_EQ(console.PendingInput(), 0u);
    EXPECT_EQ(console.Row(4), "Choose Mnemonic Seed Length:");
    EXPECT_EQ(console.Row(11), "Invalid Selection. Press Enter To Try Again, or ESC To Go Back.");
    // The message is written once for the first key, and the later keys only wait at that prompt.
    EXPECT_EQ(console.Row(12), "") << "the keys after the first wait silently";
    EXPECT_EQ(Program::wordCount, 24);
}

TEST_F(TerminalKeys, AreNoLettersInTheVerification) {
    for (const TerminalKey& key : kKeysWithoutCharacter) {
        Press("1");
        Press("a");
        Press("b");
        // The key adds no letter to "ab": the word is judged invalid, the red text starts at
        // column 4, and word 1 is asked for again on row 9.
        Press(key.bytes);
        EXPECT_THROW(Program::VerifyMnemonicSeed(), TestConsole::ScriptExhausted) << key.name;
        EXPECT_EQ(console.Row(8), " 1. Invalid Mnemonic Seed Word.") << key.name;
        EXPECT_EQ(console.ForegroundAt(4, 8), ConsoleColor::Red) << key.name;
        EXPECT_EQ(console.Row(9), " 1.") << key.name;
    }
}

TEST_F(TerminalKeys, EndTheCreditsPrompt) {
    // A no-op pause keeps the credits animation from waiting between frames.
    Program::ScopedCreditsFramePause noPause{[] {}};
    for (const TerminalKey& key : kKeysWithoutCharacter) {
        Press(key.bytes);
        Program::ShowCredits();
        EXPECT_EQ(console.PendingInput(), 0u) << key.name;
        EXPECT_EQ(console.Row(28), std::string(46, ' ') + "Press Any Key To Go Back...") << key.name;
        // Leaving the credits must make the cursor visible again.
        EXPECT_TRUE(console.CursorVisible()) << key.name;
    }
}

TEST_F(TerminalKeys, EndTheImportFailurePrompt) {
    for (const TerminalKey& key : kKeysWithoutCharacter) {
        Press("2");
        // "2" opens the import, the missing path makes it fail, and the key must end the failure
        // prompt so that row 11 stays free of any invalid-selection text.
        console.QueueLine("no such file here");
        console.QueuePause();
        Press(key.bytes);
        EXPECT_THROW(Program::Main(), TestConsole::ScriptExhausted) << key.name;
        EXPECT_EQ(console.Row(1), "  Tavrolin") << key.name << ": back in the main menu";
        EXPECT_EQ(console.Row(10), "Select An Option:") << key.name;
        EXPECT_EQ(console.Row(11), "") << key.name;
    }
}

TEST_F(TerminalKeys, AreInvalidInTheSeedOptionsMenuAndEndItsPrompt) {
    // Only the first and last keys are used, since each run types 128 tosses.
    for (const TerminalKey& key : {kKeysWithoutCharacter.front(), kKeysWithoutCharacter.back()}) {
        // A manual coin toss of 128 heads leads to the options menu.
        Press("h");
        Press("1");
        console.QueueText(std::string(128, 'h'));
        Press(key.bytes);
        EXPECT_THROW(Program::StartManualCoinTossGenerator(), TestConsole::ScriptExhausted) << key.name;
        const int invalid = console.RowOf("Invalid Selection. Please Select 1-3.");
        ASSERT_GT(invalid, 0) << key.name;
        EXPECT_EQ(console.Row(invalid + 1), "Press Any Key To Go Back...") << key.name;
        EXPECT_EQ(console.RowOf("Select Option:"), -1) << key.name << ": the message stands in the menu's place";

        // The second run adds one more key, which ends the "Press Any Key To Go Back..." prompt so
        // that the menu is drawn again.
        Press("h");
        Press("1");
        console.QueueText(std::string(128, 'h'));
        Press(key.bytes);
        Press(key.bytes);
        EXPECT_THROW(Program::StartManualCoinTossGenerator(), TestConsole::ScriptExhausted) << key.name;
        EXPECT_EQ(console.RowOf("Invalid Selection. Please Select 1-3."), -1) << key.name << ": the menu was drawn again";
        EXPECT_GT(console.RowOf("Select Option:"), 0) << key.name;
    }
}

TEST_F(TerminalKeys, AltWithAKeyIsThatKeyDuringAManualCoinToss) {
    Press("\x1bt");   // Tails = 0
    Press("\x1b" "1");  // 12 words
    Press("\x1bh");
    for (const TerminalKey& key : kKeysWithoutCharacter) {
        Press(key.bytes);  // no toss, and the capture goes on
    }
    // Each Alt-prefixed press counts as the plain key: "t" and "1" set the labels and the length,
    // while "h" and "T" are the two captured tosses, and none of the keys in between adds one.
    Press("\x1bT");
    EXPECT_THROW(Program::StartManualCoinTossGenerator(), TestConsole::ScriptExhausted);
    EXPECT_EQ(console.Row(0), "Manual Coin: Tails = 0   Heads = 1");
    EXPECT_EQ(console.Row(3), "Captured Bits: 2/128");
    EXPECT_EQ(Program::wordCount, 12);
}

}  // namespace
