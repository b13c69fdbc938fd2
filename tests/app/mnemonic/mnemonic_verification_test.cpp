/*
 * Tests the mnemonic verification screen through a scripted console: the length choice, word entry
 * with completion from the word list, and the checksum result with its prompt. Scripts are Keys
 * vectors of Press steps (typed text, single keys and waits), joined with operator+, queued by
 * Queue and named by Describe for failure traces. Run tells whether VerifyMnemonicSeed returned by
 * itself on Escape or stopped because the script ran out. Tests then read rows, colours and the
 * cursor. Each accepted word or invalid input takes one row from kFirstWordRow on, which is how
 * tests locate the result lines.
 */
#include "app/mnemonic/mnemonic_verification.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/program_state.h"
#include "platform/console/key_decoder.h"
#include "platform/text/unicode.h"
#include "support/secure_values.h"
#include "support/test_console.h"

namespace {

namespace Key = Platform::Key;
using Platform::ConsoleColor;
using Platform::KeyInfo;

// The rows of the word-entry screen: the first word's number stands on row 8.
constexpr int kFirstWordRow = 8;
// The message drawn in red on the entry row, after its number, when input is invalid.
const std::string kInvalidWord = "Invalid Mnemonic Seed Word.";
// The prompt under the result, which waits for Enter or Escape.
const std::string kPressEnter = "Press Enter To Verify Another Mnemonic Seed, or ESC To Go Back.";

// Each key pairs a key code with the character it types; arrows and the other keys below type no
// character, so theirs is 0.
const KeyInfo kTab{Key::Tab, U'\t'};
const KeyInfo kRight{Key::RightArrow, 0};
const KeyInfo kLeft{Key::LeftArrow, 0};
const KeyInfo kUp{Key::UpArrow, 0};
const KeyInfo kDown{Key::DownArrow, 0};
const KeyInfo kDelete{46, 0};
const KeyInfo kF1{112, 0};
const KeyInfo kSpace{Key::Spacebar, U' '};
const KeyInfo kEnter{Key::Enter, U'\r'};
const KeyInfo kBackspace{Key::Backspace, U'\b'};
const KeyInfo kEscape{Key::Escape, U'\x1b'};

// The user waits for the screen: the keys after it are pressed once it waits for input.
struct Wait {};
// One shared instance, so scripts can write kWait among their keys.
constexpr Wait kWait;

// One step of a key script: typed text (one key per character), a single key or a wait.
struct Press {
    // Non-explicit constructors let a brace list such as {"1", kTab, kWait} turn each element into
    // a Press.
    Press(const char* text) : text(text) {}
    Press(std::string text) : text(std::move(text)) {}
    Press(KeyInfo key) : key(key), isKey(true) {}
    Press(Wait) : isWait(true) {}
    std::string text;
    // Used only when isKey is set; text is used when neither flag is set.
    KeyInfo key{};
    bool isKey = false;
    bool isWait = false;
};
using Keys = std::vector<Press>;

// The words, each typed in full and accepted with Space.
Keys Words(std::string_view word, int times) {
    Keys keys;
    for (int i = 0; i < times; ++i) {
        keys.emplace_back(std::string(word));
        keys.emplace_back(kSpace);
    }
    return keys;
}

// a is taken by value, so the caller's vector is left unchanged.
Keys operator+(Keys a, const Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string Describe(const Keys& keys) {
    std::string text;
    for (const Press& press : keys) {
        // Text appears as typed, keys as their code in angle brackets and waits as <wait>; for
        // example, {"ab", kF1} reads "ab<112>".
        text += press.isWait ? "<wait>" : press.isKey ? "<" + std::to_string(press.key.key) + ">" : press.text;
    }
    return text;
}

class Verification : public testing::Test {
protected:
    void SetUp() override { Program::Initialize(); }

    void Queue(const Keys& keys) {
        for (const Press& press : keys) {
            if (press.isWait) {
                // A pause holds back the following keys until the screen waits for input.
                console.QueuePause();
            } else if (press.isKey) {
                console.QueueKey(press.key.key, press.key.keyChar);
            } else {
                // Each character of the text becomes one key.
                console.QueueText(press.text);
            }
        }
    }

    // Runs the verification; true when it returned by itself, false when the script ran out first.
    bool Run() {
        try {
            // It returns only when the user leaves with Escape; otherwise the empty script throws.
            Program::VerifyMnemonicSeed();
            return true;
        } catch (const TestConsole::ScriptExhausted&) {
            return false;
        }
    }

    bool ScreenShows(std::string_view text) {
        // The first 60 rows are searched, which also covers rows beyond the 30-row window.
        for (int row = 0; row < 60; ++row) {
            if (console.Row(row).find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // The columns [first, last] of the row all have the colour.
    void ExpectColor(int row, int first, int last, ConsoleColor color, const std::string& context) {
        for (int column = first; column <= last; ++column) {
            EXPECT_EQ(console.ForegroundAt(column, row), color) << context << " at column " << column;
        }
    }

    TestConsole console{120, 30};
    Platform::ScopedConsole scoped{console};
};

TEST_F(Verification, LengthScreenIgnoresEveryOtherKeySilently) {
    // Enter, Space, Tab and other digits, including keypad 4, are all read and ignored, so nothing
    // past the length menu is drawn.
    Queue({"a", "x", "4", "0", "9", kEnter, kSpace, kTab, kUp, kRight, kBackspace, KeyInfo{Key::NumPad0 + 4, U'4'}});
    EXPECT_FALSE(Run());
    EXPECT_EQ(console.PendingInput(), 0u);
    EXPECT_EQ(console.Rows(0, 11), (std::vector<std::string>{
                                        "------------------------",
                                        "  Verify Mnemonic Seed",
                                        "------------------------",
                                        "",
                                        "Choose Mnemonic Seed Length:",
                                        "",
                                        "1. 12 Words",
                                        "2. 18 Words",
                                        "3. 24 Words",
                                        "",
                                        "Select An Option [1-3] (ESC To Go Back):",
                                        "",
                                    }));
    // Column 41 is one past the 40-character prompt.
    EXPECT_EQ(console.GetCursorPosition().column, 41);
    EXPECT_EQ(console.GetCursorPosition().row, 10);
}

TEST_F(Verification, LengthChoiceOpensTheWordEntry) {
    const struct {
        KeyInfo key;
        std::string heading;
    } cases[] = {
        {{Key::D0 + 1, U'1'}, "Enter a 12-word BIP-39 mnemonic."},
        {{Key::NumPad0 + 1, U'1'}, "Enter a 12-word BIP-39 mnemonic."},
        {{Key::D0 + 2, U'2'}, "Enter a 18-word BIP-39 mnemonic."},
        {{Key::NumPad0 + 2, U'2'}, "Enter a 18-word BIP-39 mnemonic."},
        {{Key::D0 + 3, U'3'}, "Enter a 24-word BIP-39 mnemonic."},
        {{Key::NumPad0 + 3, U'3'}, "Enter a 24-word BIP-39 mnemonic."},
    };
    for (const auto& c : cases) {
        // Digit and keypad keys with the same number choose the same length.
        SCOPED_TRACE(c.key.key);
        Queue({c.key});
        EXPECT_FALSE(Run());
        EXPECT_EQ(console.Rows(0, 9), (std::vector<std::string>{
                                          "------------------------",
                                          "  Verify Mnemonic Seed",
                                          "------------------------",
                                          "",
                                          c.heading,
                                          "Type letters to see a completion. [Tab/Right Arrow] accepts the suggestion.",
                                          "[Space/Enter] accepts an exact word. [ESC] returns to the main menu.",
                                          "",
                                          " 1.",
                                          "",
                                      }));
        // Column 4 is just past " 1. ", where the first letter goes.
        EXPECT_EQ(console.GetCursorPosition().column, 4);
        EXPECT_EQ(console.GetCursorPosition().row, kFirstWordRow);
    }
}

// How the first word's entry ends: the word accepted (row shows it, the next number follows) or
// the red message in its place with the same number asked again on the next row.
TEST_F(Verification, FirstWordEntryOutcomes) {
    const struct {
        Keys keys;
        // Typed letters are shown in lower case; Tab and Right take the completion, while Space
        // and Enter need a whole list word.
        std::string accepted;  // empty: the input is invalid
    } cases[] = {
        {{"ABAN", kTab}, "abandon"},
        {{"aban", kRight}, "abandon"},
        {{"act", kSpace}, "act"},
        {{"act", kEnter}, "act"},
        {{"ACT", kEnter}, "act"},
        {{"acti", kTab}, "action"},
        {{"ac", kTab}, "access"},
        {{kBackspace, kBackspace, "act", kSpace}, "act"},
        {{"acto", kBackspace, kSpace}, "act"},
        {{"a", kBackspace, "zoo", kSpace}, "zoo"},
        {{"zoo", kRight}, "zoo"},
        {{"\u212Aey", kSpace}, "key"},  // Kelvin sign: a letter whose invariant lower case is "k"
        {{"x"}, ""},
        {{"abx"}, ""},
        {{"abandona"}, ""},
        {{"7"}, ""},
        {{"ab1"}, ""},
        {{"."}, ""},
        {{"a-"}, ""},
        {{"\u00e9"}, ""},
        {{kUp}, ""},
        {{"ab", kLeft}, ""},
        {{kDown}, ""},
        {{kDelete}, ""},
        {{kF1}, ""},
        {{kSpace}, ""},
        {{kEnter}, ""},
        {{kTab}, ""},
        {{kRight}, ""},
        {{"ab", kSpace}, ""},
        {{"aba", kEnter}, ""},
        {{"abandon", kBackspace, kEnter}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe(c.keys));
        // 1 chooses 12 words, so the case's keys all go to the first word.
        Queue(Keys{"1"} + c.keys);
        EXPECT_FALSE(Run());
        // All keys were read, so no key was left over after acceptance or the invalid input.
        EXPECT_EQ(console.PendingInput(), 0u);
        const std::string context = Describe(c.keys);
        if (!c.accepted.empty()) {
            EXPECT_EQ(console.Row(kFirstWordRow), " 1. " + c.accepted);
            // The number and the word, columns 0 to 3 + word length, are all in the default
            // colour.
            ExpectColor(kFirstWordRow, 0, 3 + static_cast<int>(c.accepted.size()), ConsoleColor::Default, context);
            EXPECT_EQ(console.Row(kFirstWordRow + 1), " 2.");
        } else {
            EXPECT_EQ(console.Row(kFirstWordRow), " 1. " + kInvalidWord);
            ExpectColor(kFirstWordRow, 0, 3, ConsoleColor::Default, context);
            ExpectColor(kFirstWordRow, 4, 3 + static_cast<int>(kInvalidWord.size()), ConsoleColor::Red, context);
            // After invalid input, the same number is asked again on the next row.
            EXPECT_EQ(console.Row(kFirstWordRow + 1), " 1.");
        }
        EXPECT_EQ(console.GetCursorPosition().column, 4);
        // In both outcomes, the cursor waits at column 4 of the row below the first word's row.
        EXPECT_EQ(console.GetCursorPosition().row, kFirstWordRow + 1);
    }
}

// The entry while letters are typed: the typed letters in the default colours, the rest of the
// suggestion in dark grey, the cursor right after the typed letters.
TEST_F(Verification, CompletionWhileTyping) {
    const Keys elevenAbandon = Words("abandon", 11);
    const Keys seventeenAbandon = Words("abandon", 17);
    const Keys twentyThreeZoo = Words("zoo", 23);
    const struct {
        std::string length;
        Keys before;  // the words entered before the one being typed
        Keys typed;
        std::string row;
        int typedLength;
    } cases[] = {
        {"1", {}, {}, " 1.", 0},
        {"1", {}, {"ABAN"}, " 1. abandon", 4},
        {"1", {}, {"act"}, " 1. act", 3},
        {"1", {}, {"acti"}, " 1. action", 4},
        {"1", {}, {"ac"}, " 1. access", 2},
        {"1", {}, {"abo", kBackspace}, " 1. abandon", 2},
        {"1", {}, {"a", kBackspace}, " 1.", 0},
        {"1", {}, {"x"}, "", 0},  // invalid: shown on this row, the next row is the new entry
        {"1", Words("abandon", 9), {"wo"}, "10. wolf", 2},
        // The last word: only checksum-valid words are suggested, the first even before a letter.
        {"1", elevenAbandon, {}, "12. about", 0},
        {"1", elevenAbandon, {"ac"}, "12. actual", 2},
        {"1", elevenAbandon, {"W"}, "12. wear", 1},
        {"1", elevenAbandon, {"z"}, "12. z", 1},
        {"1", elevenAbandon, {"zoo"}, "12. zoo", 3},
        {"2", seventeenAbandon, {}, "18. agent", 0},
        {"3", twentyThreeZoo, {}, "24. buddy", 0},
        {"3", twentyThreeZoo, {"l"}, "24. leaf", 1},
        {"3", twentyThreeZoo, {"su"}, "24. sudden", 2},
        {"3", twentyThreeZoo, {"zo"}, "24. zo", 2},
    };
    for (const auto& c : cases) {
        const std::string context = c.length + ": " + Describe(c.before) + " | " + Describe(c.typed);
        SCOPED_TRACE(context);
        Queue(Keys{c.length} + c.before + c.typed);
        EXPECT_FALSE(Run());
        // before holds two Press per word, so the halved count is the number of rows already
        // filled with accepted words.
        const int entered = static_cast<int>(c.before.size()) / 2;
        int row = kFirstWordRow + entered;
        // Invalid input ends the row with its message, so the new " 1." entry is on the next row.
        if (c.row.empty()) {
            ++row;
            EXPECT_EQ(console.Row(row), " 1.");
        } else {
            EXPECT_EQ(console.Row(row), c.row);
            ExpectColor(row, 0, 3 + c.typedLength, ConsoleColor::Default, context);
            // The completion's remaining letters are dark grey. For " 1. access" with "ac" typed,
            // columns 0 to 5 are default and 6 to 9 are grey.
            ExpectColor(row, 4 + c.typedLength, static_cast<int>(c.row.size()) - 1, ConsoleColor::DarkGray, context);
        }
        // The column just past the row's text is back in the default colour, so the grey does not
        // run on.
        EXPECT_EQ(console.ForegroundAt(static_cast<int>(c.row.size()), row), ConsoleColor::Default);
        // The cursor stands right after the typed letters, before the grey completion.
        EXPECT_EQ(console.GetCursorPosition().column, 4 + c.typedLength);
        EXPECT_EQ(console.GetCursorPosition().row, row);
        EXPECT_EQ(console.GetForegroundColor(), ConsoleColor::Default);
    }
}

// The last word accepts its checksum-valid suggestion as well as any list word typed in full;
// Tab without a suggestion is invalid and asks for the last word again.
TEST_F(Verification, ResultOfTheChecksumTest) {
    const std::string valid = "Mnemonic Seed Is Valid.";
    const std::string invalid = "Invalid Checksum";
    const struct {
        Keys keys;
        int length;
        std::string lastRow;
        int invalidAttempts;
        std::string result;
    } cases[] = {
        {Keys{"1"} + Words("abandon", 11) + Keys{"about", kSpace}, 12, "12. about", 0, valid},
        {Keys{"1"} + Words("ABANDON", 11) + Keys{"ABOUT", kEnter}, 12, "12. about", 0, valid},
        {Keys{"1"} + Words("abandon", 11) + Keys{kTab}, 12, "12. about", 0, valid},
        {Keys{"1"} + Words("abandon", 11) + Keys{"w", kRight}, 12, "12. wear", 0, valid},
        {Keys{"1"} + Words("abandon", 11) + Keys{"abandon", kEnter}, 12, "12. abandon", 0, invalid},
        {Keys{"1"} + Words("abandon", 11) + Keys{"zo", kTab, kTab}, 12, "12. about", 1, valid},
        {Keys{"1"} + Words("abandon", 11) + Keys{"zoo", kSpace}, 12, "12. zoo", 0, invalid},
        {Keys{KeyInfo{Key::NumPad0 + 2, U'2'}} + Words("abandon", 17) + Keys{kTab}, 18, "18. agent", 0, valid},
        {Keys{"2"} + Words("abandon", 17) + Keys{"abandon", kSpace}, 18, "18. abandon", 0, invalid},
        {Keys{"3"} + Words("abandon", 23) + Keys{"art", kSpace}, 24, "24. art", 0, valid},
        {Keys{"3"} + Words("zoo", 23) + Keys{"v", kTab}, 24, "24. vote", 0, valid},
        {Keys{"3"} + Words("zoo", 23) + Keys{"zoo", kSpace}, 24, "24. zoo", 0, invalid},
        {Keys{"3"} + Words("zoo", 23) + Keys{"wrong", kEnter}, 24, "24. wrong", 0, invalid},
    };
    for (const auto& c : cases) {
        const std::string context = Describe(c.keys);
        SCOPED_TRACE(context);
        Queue(c.keys);
        EXPECT_FALSE(Run());
        EXPECT_EQ(console.PendingInput(), 0u);
        // The number row of the last word, pushed down one row per invalid attempt. For 12 words
        // with one invalid Tab, this is 8 + 11 + 1 = row 20.
        const int lastRow = kFirstWordRow + c.length - 1 + c.invalidAttempts;
        EXPECT_EQ(console.Row(lastRow), c.lastRow);
        if (c.invalidAttempts > 0) {
            // The first four characters, such as "12. ", give the number prefix, followed by the
            // invalid-word message.
            EXPECT_EQ(console.Row(lastRow - 1), c.lastRow.substr(0, 4) + kInvalidWord);
        }
        EXPECT_EQ(console.Row(lastRow + 1), "");
        EXPECT_EQ(console.Row(lastRow + 2), c.result);
        ExpectColor(lastRow + 2, 0, static_cast<int>(c.result.size()) - 1,
                    c.result == valid ? ConsoleColor::Green : ConsoleColor::Red, context);
        EXPECT_EQ(console.Row(lastRow + 3), "");
        EXPECT_EQ(console.Row(lastRow + 4), kPressEnter);
        ExpectColor(lastRow + 4, 0, static_cast<int>(kPressEnter.size()) - 1, ConsoleColor::Default, context);
        EXPECT_EQ(console.GetCursorPosition().column, 0);
        // The cursor waits at the start of the row below the prompt.
        EXPECT_EQ(console.GetCursorPosition().row, lastRow + 5);
    }
}

TEST_F(Verification, NumbersAreRightAlignedAndRepeatedAfterInvalidInput) {
    // x, 9 and a Space with no letters are three invalid inputs for word 1. Up and a Tab with no
    // completion are two for word 10, and the last Tab takes the checksum completion about.
    Queue(Keys{"1", "x", "9", kSpace} + Words("abandon", 9) + Keys{kUp, kTab} + Words("abandon", 2) + Keys{kTab});
    EXPECT_FALSE(Run());
    EXPECT_EQ(console.Rows(kFirstWordRow, kFirstWordRow + 17), (std::vector<std::string>{
                                                                   " 1. " + kInvalidWord,
                                                                   " 1. " + kInvalidWord,
                                                                   " 1. " + kInvalidWord,
                                                                   " 1. abandon",
                                                                   " 2. abandon",
                                                                   " 3. abandon",
                                                                   " 4. abandon",
                                                                   " 5. abandon",
                                                                   " 6. abandon",
                                                                   " 7. abandon",
                                                                   " 8. abandon",
                                                                   " 9. abandon",
                                                                   "10. " + kInvalidWord,
                                                                   "10. " + kInvalidWord,
                                                                   "10. abandon",
                                                                   "11. abandon",
                                                                   "12. about",
                                                                   "",
                                                               }));
    // The last word is on row 25, so the result follows a blank row on row 26.
    EXPECT_EQ(console.Row(kFirstWordRow + 18), "Mnemonic Seed Is Valid.");
}

TEST_F(Verification, EscapeReturnsWithoutAResult) {
    const struct {
        std::string where;
        Keys keys;
    } cases[] = {
        {"length screen", {kEscape}},
        {"first word, empty", {"1", kEscape}},
        {"first word, letters typed", {"1", "aba", kEscape}},
        {"after an invalid input", {"1", "x", kEscape}},
        {"a middle word", Keys{"2"} + Words("abandon", 7) + Keys{"ab", kEscape}},
        {"the last word", Keys{"3"} + Words("zoo", 23) + Keys{kEscape}},
        {"the last word with its suggestion", Keys{"1"} + Words("abandon", 11) + Keys{"a", kEscape}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Queue(c.keys);
        // Escape from the length screen, from any word entry or after invalid input makes the call
        // return by itself.
        EXPECT_TRUE(Run());
        EXPECT_EQ(console.PendingInput(), 0u);
        EXPECT_FALSE(ScreenShows("Mnemonic Seed Is Valid."));
        EXPECT_FALSE(ScreenShows("Invalid Checksum"));
        EXPECT_FALSE(ScreenShows("Press Enter"));
    }
}

TEST_F(Verification, ResultScreenWaitsForEnterOrEscape) {
    const Keys mnemonic = Keys{"1"} + Words("abandon", 11) + Keys{"abandon", kSpace};
    // After the result shows, letters, digits, Space, Tab, Up and Backspace are all read without
    // leaving.
    const Keys ignored = {kWait, "a", "1", kSpace, kTab, kUp, kBackspace};

    Queue(mnemonic + ignored);
    EXPECT_FALSE(Run());
    // 12 words end on row 19, so the result is on row 21, the prompt on 23 and the cursor on 24.
    EXPECT_EQ(console.Row(21), "Invalid Checksum");
    EXPECT_EQ(console.Row(23), kPressEnter);
    EXPECT_EQ(console.Row(24), "");
    EXPECT_EQ(console.GetCursorPosition().row, 24);

    Queue(mnemonic + ignored + Keys{kEscape});
    EXPECT_TRUE(Run());
    EXPECT_EQ(console.PendingInput(), 0u);
}

TEST_F(Verification, EnterVerifiesAnotherMnemonicWithAFreshList) {
    // The wait makes Enter arrive after the result is shown, so it starts a new verification at
    // the length screen.
    Queue(Keys{"1"} + Words("abandon", 12) + Keys{kWait, kEnter});
    EXPECT_FALSE(Run());
    EXPECT_EQ(console.Row(4), "Choose Mnemonic Seed Length:");
    EXPECT_EQ(console.Row(10), "Select An Option [1-3] (ESC To Go Back):");
    // Row 11 would still hold word-entry text if the screen had not been cleared.
    EXPECT_EQ(console.Row(11), "") << "the screen is cleared";

    // Words of the first verification would make the second one too long.
    Queue(Keys{"1"} + Words("abandon", 12) + Keys{kWait, kEnter, "1"} + Words("abandon", 11) + Keys{kTab});
    EXPECT_FALSE(Run());
    EXPECT_EQ(console.Row(4), "Enter a 12-word BIP-39 mnemonic.");
    EXPECT_EQ(console.Row(kFirstWordRow), " 1. abandon");
    EXPECT_EQ(console.Row(19), "12. about");
    EXPECT_EQ(console.Row(21), "Mnemonic Seed Is Valid.");
}

// A paste of the words with an Enter after each and one Enter more: the last Enter came before
// the result and does not dismiss it; a key pressed once the result shows does.
TEST_F(Verification, KeysTypedAheadOfTheResultDoNotDismissIt) {
    Keys pasted{"1"};
    for (int i = 0; i < 11; ++i) {
        pasted = pasted + Keys{"abandon", kEnter};
    }
    // Without a wait, both the extra Enter and the Escape arrive before the result, and neither
    // dismisses it, so the script runs out.
    Queue(pasted + Keys{"about", kEnter, kEnter, kEscape});
    EXPECT_FALSE(Run());
    EXPECT_EQ(console.Row(21), "Mnemonic Seed Is Valid.");
    EXPECT_EQ(console.Row(23), kPressEnter);
    EXPECT_EQ(console.GetCursorPosition().row, 24);

    // After the wait, Escape comes once the result is shown, and the call returns.
    Queue(pasted + Keys{"about", kEnter, kEnter, kWait, kEscape});
    EXPECT_TRUE(Run());
    EXPECT_EQ(console.PendingInput(), 0u);
}

TEST_F(Verification, LeavesTheCurrentMnemonicAlone) {
    Program::wordCount = 18;
    Program::mnemonicWords = TestData::SecureWordsOf(std::vector<std::string>(18, "zoo"));
    Program::bip39Passphrase = "secret";
    // Verifying a different 12-word mnemonic must not touch the program's own words, word count or
    // passphrase.
    Queue(Keys{"1"} + Words("abandon", 11) + Keys{kTab, kWait, kEscape});
    EXPECT_TRUE(Run());
    EXPECT_EQ(Program::wordCount, 18);
    EXPECT_EQ(Program::mnemonicWords, std::vector<std::string>(18, "zoo"));
    EXPECT_EQ(Program::bip39Passphrase, "secret");
}

// In a window too narrow for the lines they wrap; nothing is written outside the buffer.
TEST_F(Verification, NarrowWindowStillVerifies) {
    for (int width : {12, 20, 40}) {
        SCOPED_TRACE(width);
        TestConsole narrow(width, 6);
        Platform::ScopedConsole narrowScope(narrow);
        // These scripts have no waits, so only the key and text branches are needed.
        for (const Press& press : Keys{"1", "x"} + Words("abandon", 11) + Keys{kTab}) {
            if (press.isKey) {
                narrow.QueueKey(press.key.key, press.key.keyChar);
            } else {
                narrow.QueueText(press.text);
            }
        }
        // The pause makes Escape come after the result is shown, since keys typed ahead of the
        // result don't dismiss it.
        narrow.QueuePause();
        narrow.QueueKey(kEscape.key, kEscape.keyChar);
        EXPECT_NO_THROW(Program::VerifyMnemonicSeed());
        EXPECT_EQ(narrow.PendingInput(), 0u);
        std::string screen;
        for (int row = 0; row < 200; ++row) {
            // A row that fills the whole width is joined to the next without a newline, so wrapped
            // text is searched whole. At width 12, "Mnemonic See" and "d Is Valid." join to the
            // full message.
            screen += narrow.Row(row) + (static_cast<int>(narrow.Row(row).size()) < width ? "\n" : "");
        }
        EXPECT_NE(screen.find("Mnemonic Seed Is Valid."), std::string::npos) << screen;
    }
}

// Keys that wait (a paste) are all taken before the entry is drawn: the screen they leave is the
// one the same keys leave typed one by one, valid, invalid and completed words alike.
TEST(VerificationPaste, PastedKeysShowWhatTheSameKeysTypedOneByOneShow) {
    std::string twelve;
    for (int i = 0; i < 11; ++i) {
        twelve += "abandon ";
    }
    const std::vector<std::string> scripts = {
        "1" + twelve + "about ",
        "1" + twelve + "ac\t",
        "1abxq\tzoo\x7f\x7fo wolf\r",
        "1" + twelve + "zo",
    };
    // Each run starts from Program::Initialize on its own 80×24 console, so both runs begin from
    // the same state.
    const auto screenAfter = [](const std::vector<std::string>& steps) {
        Program::Initialize();
        TestConsole console(80, 24);
        Platform::ScopedConsole scoped(console);
        console.QueueSteps(steps);
        EXPECT_THROW(Program::VerifyMnemonicSeed(), TestConsole::ScriptExhausted);
        // Picture(24) captures the screen that the two runs are compared by.
        return console.Picture(24);
    };
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        std::vector<std::string> oneByOne;
        for (const char c : script) {
            // One step per character, each followed by a "|" step, in contrast with the whole
            // script given as a single step.
            oneByOne.emplace_back(1, c);
            oneByOne.emplace_back("|");
        }
        EXPECT_EQ(screenAfter({script}), screenAfter(oneByOne));
    }
}

}  // namespace
