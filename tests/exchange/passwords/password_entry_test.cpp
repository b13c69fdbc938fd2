#include "exchange/passwords/password_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/passwords/password_strength_bar.h"
#include "support/test_console.h"

namespace {

namespace Key = Platform::Key;
using Color = Platform::ConsoleColor;

const std::string kRejection = "Password must be at least 16 characters and reach Fair strength before continuing.";
const std::string kNoneMet = "Required     [ ] 16+ chars  [ ] No obvious pattern  [ ] Fair+";
const std::string kAllMet = "Required     [\u2713] 16+ chars  [\u2713] No obvious pattern  [\u2713] Fair+";

// Columns of the bar row: "Strength     " (0..12), "[" at 13, the cells 14..33, "]" at 34, the label from 36.
constexpr int kBarOpen = 13;
constexpr int kLabel = 36;

void QueueEnter(TestConsole& console) { console.QueueKey(Key::Enter, U'\r'); }
void QueueBackspace(TestConsole& console) { console.QueueKey(Key::Backspace, U'\b'); }

TEST(PasswordStrengthBar, EmptyTextIsVeryWeakWithEveryRequirementUnmet) {
    TestConsole console;
    Platform::ScopedConsole scoped(console);
    console.SetCursorPosition(0, 5);
    console.Write("old text that the bar row must lose");
    Program::DrawPasswordStrengthBar("", 5, 6);

    EXPECT_EQ(console.Row(5), "Strength     [                    ] Very Weak");
    EXPECT_EQ(console.ForegroundAt(0, 5), Color::DarkGray);
    EXPECT_EQ(console.ForegroundAt(kBarOpen, 5), Color::Red);
    EXPECT_EQ(console.ForegroundAt(kLabel, 5), Color::Red);

    EXPECT_EQ(console.Row(6), kNoneMet);
    EXPECT_EQ(console.ForegroundAt(0, 6), Color::DarkGray);
    EXPECT_EQ(console.ForegroundAt(13, 6), Color::DarkGray);  // "[ ] 16+ chars"
    EXPECT_EQ(console.ForegroundAt(26, 6), Color::Default);   // the two spaces between items
    EXPECT_EQ(console.ForegroundAt(28, 6), Color::DarkGray);  // "[ ] No obvious pattern"
    EXPECT_EQ(console.ForegroundAt(52, 6), Color::DarkGray);  // "[ ] Fair+"
    EXPECT_EQ(console.GetForegroundColor(), Color::Default);
}

TEST(PasswordStrengthBar, EachScoreHasItsCellsLabelAndColour) {
    struct Case {
        std::string text;
        std::string bar;
        Color color;
        std::string requirements;
    };
    const std::vector<Case> cases = {
        {"qmzrt", "[====                ] Very Weak", Color::Red,
         "Required     [ ] 16+ chars  [\u2713] No obvious pattern  [ ] Fair+"},
        {"Passwordpassword", "[====                ] Very Weak", Color::Red,
         "Required     [\u2713] 16+ chars  [ ] No obvious pattern  [ ] Fair+"},
        {"qmzrtpvkwlnxjhg", "[========            ] Weak", Color::Red,
         "Required     [ ] 16+ chars  [\u2713] No obvious pattern  [ ] Fair+"},
        {"qmzrtpvkwlnxjhgb", "[============        ] Fair", Color::Yellow, kAllMet},
        {"Kv7#mQ2x!Kv7#mQ2x!", "[================    ] Strong", Color::Cyan, kAllMet},
        {"qmzrtpvk7wqmzrtpvk7wqmzr", "[====================] Very Strong", Color::Green, kAllMet},
    };
    TestConsole console;
    Platform::ScopedConsole scoped(console);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Program::DrawPasswordStrengthBar(c.text, 2, 3);
        EXPECT_EQ(console.Row(2), "Strength     " + c.bar);
        EXPECT_EQ(console.ForegroundAt(kBarOpen, 2), c.color);
        EXPECT_EQ(console.ForegroundAt(kLabel, 2), c.color);
        EXPECT_EQ(console.Row(3), c.requirements);
    }
    EXPECT_EQ(console.ForegroundAt(13, 3), Color::Green);  // a met item, check mark and label
    EXPECT_EQ(console.ForegroundAt(14, 3), Color::Green);
    EXPECT_EQ(console.ForegroundAt(20, 3), Color::Green);
}

TEST(PasswordRequirement, WritesAtTheCursorAndResetsTheColour) {
    TestConsole console;
    Platform::ScopedConsole scoped(console);
    console.Write(">");
    Program::DrawPasswordRequirement("Label", true);
    Program::DrawPasswordRequirement("Other", false);
    EXPECT_EQ(console.Row(0), ">[\u2713] Label[ ] Other");
    EXPECT_EQ(console.ForegroundAt(1, 0), Color::Green);
    EXPECT_EQ(console.ForegroundAt(9, 0), Color::Green);
    EXPECT_EQ(console.ForegroundAt(10, 0), Color::DarkGray);
    EXPECT_EQ(console.GetForegroundColor(), Color::Default);
}

class StrengthEntry : public ::testing::Test {
protected:
    void Prompt() {
        console_.SetCursorPosition(0, 2);
        console_.Write("Enter password: ");
    }

    TestConsole console_;
    Platform::ScopedConsole scoped_{console_};
};

TEST_F(StrengthEntry, StartsWithTheEmptyBarAndEchoesStarsAsTyped) {
    Prompt();
    // Fourteen letters and one character outside the Basic Multilingual Plane count sixteen.
    console_.QueueText("qmzrtpvkwlnxjh\U0001D400");
    QueueEnter(console_);
    EXPECT_EQ(Program::ReadPasswordWithStrengthBar(), "qmzrtpvkwlnxjh\U0001D400");
    EXPECT_EQ(console_.Row(2), "Enter password: " + std::string(16, '*'));
    EXPECT_EQ(console_.Row(3), "Strength     [================    ] Strong");
    EXPECT_EQ(console_.Row(4), kAllMet);
    EXPECT_EQ(console_.Row(5), "");
    EXPECT_EQ(console_.GetCursorPosition().column, 0);
    EXPECT_EQ(console_.GetCursorPosition().row, 6);
}

TEST_F(StrengthEntry, ResizesWhileTypingKeepEveryCharacter) {
    // Narrower than the prompt itself, then wider than before: what is typed is all kept.
    Prompt();
    const std::string password = "qmzrtpvkwlnxjhgb";
    const int widths[] = {10, 3, 200, 40};
    for (std::size_t i = 0; i < password.size(); ++i) {
        const int width = widths[i % 4];
        console_.QueueResize(width, 10 + static_cast<int>(i));
        console_.QueueText(password.substr(i, 1));
    }
    console_.QueueResize(120, 30);
    QueueEnter(console_);
    EXPECT_EQ(Program::ReadPasswordWithStrengthBar(), password.c_str());
    EXPECT_EQ(console_.Row(2), "Enter password: " + std::string(16, '*'));
    // The requirements were last drawn 40 columns wide: widening shows no older, wider drawing
    // of them beside it.
    EXPECT_EQ(console_.Row(4).find("[ ]"), std::string::npos) << console_.Row(4);
}

TEST_F(StrengthEntry, EmptyBarBeforeTheFirstKey) {
    Prompt();
    EXPECT_THROW(Program::ReadPasswordWithStrengthBar(), TestConsole::ScriptExhausted);
    EXPECT_EQ(console_.Row(2), "Enter password:");
    EXPECT_EQ(console_.Row(3), "Strength     [                    ] Very Weak");
    EXPECT_EQ(console_.Row(4), kNoneMet);
    EXPECT_EQ(console_.GetCursorPosition().column, 16);
    EXPECT_EQ(console_.GetCursorPosition().row, 2);
}

TEST_F(StrengthEntry, RefusedEnterShowsTheRedMessageUntilTheNextChange) {
    Prompt();
    console_.QueueText("short");
    QueueEnter(console_);
    EXPECT_THROW(Program::ReadPasswordWithStrengthBar(), TestConsole::ScriptExhausted);
    EXPECT_EQ(console_.Row(2), "Enter password: *****");
    EXPECT_EQ(console_.Row(3), "Strength     [====                ] Very Weak");
    EXPECT_EQ(console_.Row(5), kRejection);
    EXPECT_EQ(console_.ForegroundAt(0, 5), Color::Red);
    EXPECT_EQ(console_.ForegroundAt(static_cast<int>(kRejection.size()) - 1, 5), Color::Red);
    EXPECT_EQ(console_.GetForegroundColor(), Color::Default);
    EXPECT_EQ(console_.GetCursorPosition().column, 21);
    EXPECT_EQ(console_.GetCursorPosition().row, 2);
}

TEST_F(StrengthEntry, ControlKeysChangeNothingAndBackspaceRedraws) {
    Prompt();
    QueueEnter(console_);                           // refused on the empty text
    console_.QueueKey(Key::Escape, U'\x1b');        // ignored: the message stays
    console_.QueueKey(Key::Tab, U'\t');
    console_.QueueKey(Key::LeftArrow);
    console_.QueueKey(Key::DownArrow);
    EXPECT_THROW(Program::ReadPasswordWithStrengthBar(), TestConsole::ScriptExhausted);
    EXPECT_EQ(console_.Row(2), "Enter password:");
    EXPECT_EQ(console_.Row(5), kRejection);

    Prompt();
    QueueEnter(console_);
    QueueBackspace(console_);  // nothing to remove, but the redraw clears the message
    EXPECT_THROW(Program::ReadPasswordWithStrengthBar(), TestConsole::ScriptExhausted);
    EXPECT_EQ(console_.Row(5), "");
}

TEST_F(StrengthEntry, BackspaceAndIgnoredKeysShapeTheAcceptedText) {
    Prompt();
    console_.QueueText("qmzrtpvkX");
    QueueBackspace(console_);
    console_.QueueKey(Key::Escape, U'\x1b');
    console_.QueueKey(Key::Tab, U'\t');
    console_.QueueKey(Key::RightArrow);
    console_.QueueText("wlnxjhgb");
    QueueEnter(console_);
    EXPECT_EQ(Program::ReadPasswordWithStrengthBar(), "qmzrtpvkwlnxjhgb");
    EXPECT_EQ(console_.Row(2), "Enter password: " + std::string(16, '*'));
    EXPECT_EQ(console_.Row(3), "Strength     [============        ] Fair");
}

TEST(StrengthEntryNarrow, StarsAndCursorStayInsideTheBufferWidth) {
    TestConsole console(40, 10);
    Platform::ScopedConsole scoped(console);
    console.Write("Enter password: ");
    console.QueueText(std::string(30, 'a'));  // long, but four equal characters in a row
    QueueEnter(console);
    EXPECT_THROW(Program::ReadPasswordWithStrengthBar(), TestConsole::ScriptExhausted);
    EXPECT_EQ(console.Row(0), "Enter password: " + std::string(23, '*'));  // 40 - 16 - 1 columns of room
    EXPECT_EQ(console.GetCursorPosition().column, 39);
    EXPECT_EQ(console.GetCursorPosition().row, 0);
}

TEST(StrengthEntryNarrow, TheRejectionBreaksAtSpacesAndGoesWithTheNextKey) {
    // At 80 columns the rejection takes two rows, broken before a word and clear of the last
    // column; the next key clears both, and the confirmation prompt's row is blank.
    TestConsole console(80, 24);
    Platform::ScopedConsole scoped(console);
    console.SetCursorPosition(0, 2);
    console.Write("Enter password: ");
    QueueEnter(console);
    EXPECT_THROW(Program::ReadPasswordWithStrengthBar(), TestConsole::ScriptExhausted);
    EXPECT_EQ(console.Rows(5, 6), (std::vector<std::string>{"Password must be at least 16 characters and reach Fair "
                                                            "strength before",
                                                            "continuing."}));
    EXPECT_EQ(console.ForegroundAt(0, 6), Color::Red);

    console.Clear();
    console.SetCursorPosition(0, 2);
    console.Write("Enter password: ");
    QueueEnter(console);
    console.QueueText("qmzrtpvkwlnxjhgb");
    QueueEnter(console);
    EXPECT_EQ(Program::ReadPasswordWithStrengthBar(), "qmzrtpvkwlnxjhgb");
    EXPECT_EQ(console.Rows(5, 6), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(console.GetCursorPosition().row, 6);
}

TEST(StrengthEntryClamped, RowsOnTheBuffersLastRowDrawOverOneAnother) {
    TestConsole console(80, 12, 12);
    Platform::ScopedConsole scoped(console);
    console.SetCursorPosition(0, 10);
    console.Write("Enter password: ");
    console.QueueText("qmzrtpvkwlnxjhgb");
    QueueEnter(console);
    EXPECT_EQ(Program::ReadPasswordWithStrengthBar(), "qmzrtpvkwlnxjhgb");
    EXPECT_EQ(console.Row(9), "");
    EXPECT_EQ(console.Row(10), "Enter password: " + std::string(16, '*'));
    EXPECT_EQ(console.Row(11), kAllMet);  // bar, requirements and message all on row 11
    EXPECT_EQ(console.GetCursorPosition().column, 0);
    EXPECT_EQ(console.GetCursorPosition().row, 11);
}

class MaskedEntry : public ::testing::Test {
protected:
    TestConsole console_;
    Platform::ScopedConsole scoped_{console_};
};

TEST_F(MaskedEntry, EchoesStarsTakesBackWithBackspaceAndEndsTheLine) {
    console_.Write("Password:");
    QueueBackspace(console_);  // nothing typed: the prompt stays whole
    console_.QueueText("ab\u00e9\U0001F600");
    QueueBackspace(console_);  // takes back the whole astral character
    console_.QueueKey(Key::Escape, U'\x1b');
    console_.QueueKey(Key::Tab, U'\t');
    console_.QueueKey(Key::UpArrow);
    console_.QueueText("c");
    QueueEnter(console_);
    EXPECT_EQ(Program::ReadPassword(), "ab\u00e9c");
    EXPECT_EQ(console_.Row(0), "Password:****");
    EXPECT_EQ(console_.GetCursorPosition().column, 0);
    EXPECT_EQ(console_.GetCursorPosition().row, 1);
}

TEST_F(MaskedEntry, BackspaceWritesBackSpaceBack) {
    console_.Write("Password: ");
    console_.QueueText("xyz");
    QueueBackspace(console_);
    QueueBackspace(console_);
    EXPECT_THROW(Program::ReadPassword(), TestConsole::ScriptExhausted);
    EXPECT_EQ(console_.Row(0), "Password: *");
    EXPECT_EQ(console_.GetCursorPosition().column, 11);
}

TEST_F(MaskedEntry, EnterAloneGivesTheEmptyText) {
    QueueEnter(console_);
    EXPECT_EQ(Program::ReadPassword(), "");
    EXPECT_EQ(console_.GetCursorPosition().row, 1);
}

}  // namespace
