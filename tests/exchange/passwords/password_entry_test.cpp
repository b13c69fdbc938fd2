/*
 * Drives the password entry fields through a scripted TestConsole and checks the screen they leave
 * behind: row text, foreground colours and cursor position. The tests cover the strength bar and
 * requirement row drawn from a RatedPassword, the strength-bar entry's star echo, its
 * refused-Enter message and key filtering, and its redrawing on resize, plus the plain masked
 * ReadPassword. Each test installs its console through a ScopedConsole for its own scope and
 * queues the input beforehand. A read that runs past its script throws ScriptExhausted, which lets
 * a test look at the screen in the middle of an entry. The resize tests compare whole pictures of
 * two runs instead of spelling out each row.
 */
#include "exchange/passwords/password_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/passwords/password_strength_bar.h"
#include "exchange/passwords/rated_password.h"
#include "platform/text/unicode.h"
#include "support/test_console.h"

namespace {

namespace Key = Platform::Key;
using Color = Platform::ConsoleColor;

// The exact message the strength entry prints in red when Enter is refused; the narrow tests
// expect it wrapped at word breaks.
const std::string kRejection = "Password must be at least 16 characters and reach Fair strength before continuing.";
// Requirement row with no item met; the met form below puts a check mark inside each bracket.
const std::string kNoneMet = "Required     [ ] 16+ chars  [ ] No obvious pattern  [ ] Fair+";
const std::string kAllMet = "Required     [\u2713] 16+ chars  [\u2713] No obvious pattern  [\u2713] Fair+";

// Columns of the bar row: "Strength     " (0..12), "[" at 13, the cells 14..33, "]" at 34, the label from 36.
constexpr int kBarOpen = 13;
// The label starts at 36 because the cells end at 33, "]" sits at 34 and a single space follows at
// 35.
constexpr int kLabel = 36;

// Enter and Backspace are queued as a key together with the character the console reports for it.
void QueueEnter(TestConsole& console) { console.QueueKey(Key::Enter, U'\r'); }
void QueueBackspace(TestConsole& console) { console.QueueKey(Key::Backspace, U'\b'); }

// Row 5 first holds unrelated text, so the bar must replace the whole row and not only write over
// its start.
TEST(PasswordStrengthBar, EmptyTextIsVeryWeakWithEveryRequirementUnmet) {
    TestConsole console;
    Platform::ScopedConsole scoped(console);
    console.SetCursorPosition(0, 5);
    console.Write("old text that the bar row must lose");
    // The two numbers are the rows for the bar and for the requirements.
    Program::DrawPasswordStrengthBar(Program::RatedPassword(""), 5, 6);

    EXPECT_EQ(console.Row(5), "Strength     [                    ] Very Weak");
    EXPECT_EQ(console.ForegroundAt(0, 5), Color::DarkGray);
    EXPECT_EQ(console.ForegroundAt(kBarOpen, 5), Color::Red);
    EXPECT_EQ(console.ForegroundAt(kLabel, 5), Color::Red);

    EXPECT_EQ(console.Row(6), kNoneMet);
    EXPECT_EQ(console.ForegroundAt(0, 6), Color::DarkGray);
    // "Required     " is 13 columns wide, so column 13 is the first item's "[".
    EXPECT_EQ(console.ForegroundAt(13, 6), Color::DarkGray);  // "[ ] 16+ chars"
    // The first item "[ ] 16+ chars" spans columns 13..25, which leaves 26 and 27 as separator
    // spaces drawn in no colour; the next item starts at 28.
    EXPECT_EQ(console.ForegroundAt(26, 6), Color::Default);   // the two spaces between items
    EXPECT_EQ(console.ForegroundAt(28, 6), Color::DarkGray);  // "[ ] No obvious pattern"
    // "[ ] No obvious pattern" spans 28..49, then two spaces, so the last item opens at 52.
    EXPECT_EQ(console.ForegroundAt(52, 6), Color::DarkGray);  // "[ ] Fair+"
    // Drawing must put the foreground back to Default, or whatever is written next would keep the
    // last item's colour.
    EXPECT_EQ(console.GetForegroundColor(), Color::Default);
}

// The expected bars show four cells per score step (score 0 has 4 cells, score 4 has 20) and red
// for scores 0 and 1, yellow for 2, cyan for 3 and green for 4; only the empty text gets no cells
// at all.
TEST(PasswordStrengthBar, EachScoreHasItsCellsLabelAndColour) {
    struct Case {
        std::string text;
        std::string bar;
        Color color;
        std::string requirements;
    };
    // "Passwordpassword" has the 16 characters but contains a weak word, so only the length item
    // is met.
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
    // The same console is used for every case, so each drawing must fully cover the longer bar and
    // label left by the one before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Program::DrawPasswordStrengthBar(Program::RatedPassword(c.text), 2, 3);
        EXPECT_EQ(console.Row(2), "Strength     " + c.bar);
        EXPECT_EQ(console.ForegroundAt(kBarOpen, 2), c.color);
        EXPECT_EQ(console.ForegroundAt(kLabel, 2), c.color);
        EXPECT_EQ(console.Row(3), c.requirements);
    }
    // The last case meets every requirement, so the first item is green from its "[" (13) through
    // its check mark (14) into its label (20).
    EXPECT_EQ(console.ForegroundAt(13, 3), Color::Green);  // a met item, check mark and label
    EXPECT_EQ(console.ForegroundAt(14, 3), Color::Green);
    EXPECT_EQ(console.ForegroundAt(20, 3), Color::Green);
}

// DrawPasswordRequirement writes at the current cursor with no padding, so two calls land side by
// side after the ">".
TEST(PasswordRequirement, WritesAtTheCursorAndResetsTheColour) {
    TestConsole console;
    Platform::ScopedConsole scoped(console);
    console.Write(">");
    Program::DrawPasswordRequirement("Label", true);
    Program::DrawPasswordRequirement("Other", false);
    EXPECT_EQ(console.Row(0), ">[\u2713] Label[ ] Other");
    EXPECT_EQ(console.ForegroundAt(1, 0), Color::Green);
    // Column 9 is the last letter of "Label" (">" at 0, "[" at 1, check mark at 2, "]" at 3, space
    // at 4, "Label" at 5..9); the unmet item's "[" follows directly at 10.
    EXPECT_EQ(console.ForegroundAt(9, 0), Color::Green);
    EXPECT_EQ(console.ForegroundAt(10, 0), Color::DarkGray);
    EXPECT_EQ(console.GetForegroundColor(), Color::Default);
}

// The prompt is on row 2, so the bar falls on row 3, the requirements on row 4 and any rejection
// message from row 5.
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
    // No Enter was refused, so the message row stays empty, and the cursor is left at the start of
    // the row below it.
    EXPECT_EQ(console_.Row(5), "");
    EXPECT_EQ(console_.GetCursorPosition().column, 0);
    EXPECT_EQ(console_.GetCursorPosition().row, 6);
}

TEST_F(StrengthEntry, ResizesWhileTypingKeepEveryCharacter) {
    // Narrower than the prompt itself, then wider than before: what is typed is all kept.
    Prompt();
    const std::string password = "qmzrtpvkwlnxjhgb";
    // A resize is queued before each character, cycling through these widths while the height
    // grows by one each time; a final 120x30 resize comes before Enter.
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
    // With nothing queued, the first read throws, and what remains is the drawing made before any
    // key.
    EXPECT_THROW(Program::ReadPasswordWithStrengthBar(), TestConsole::ScriptExhausted);
    // Row reads drop trailing spaces, and the cursor still waits at column 16, right after the
    // prompt.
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
    // Five letters fail the length and Fair requirements, so Enter is refused and the entry goes
    // on to read the next key.
    EXPECT_THROW(Program::ReadPasswordWithStrengthBar(), TestConsole::ScriptExhausted);
    EXPECT_EQ(console_.Row(2), "Enter password: *****");
    EXPECT_EQ(console_.Row(3), "Strength     [====                ] Very Weak");
    EXPECT_EQ(console_.Row(5), kRejection);
    EXPECT_EQ(console_.ForegroundAt(0, 5), Color::Red);
    EXPECT_EQ(console_.ForegroundAt(static_cast<int>(kRejection.size()) - 1, 5), Color::Red);
    EXPECT_EQ(console_.GetForegroundColor(), Color::Default);
    // After drawing the message the cursor goes back to the end of the stars: 16 prompt columns
    // plus 5 stars.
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

    // The message from the first run is still on row 5 when the second run starts, so clearing it
    // shows that Backspace redraws even when there is nothing to remove.
    Prompt();
    QueueEnter(console_);
    QueueBackspace(console_);  // nothing to remove, but the redraw clears the message
    EXPECT_THROW(Program::ReadPasswordWithStrengthBar(), TestConsole::ScriptExhausted);
    EXPECT_EQ(console_.Row(5), "");
}

TEST_F(StrengthEntry, BackspaceAndIgnoredKeysShapeTheAcceptedText) {
    Prompt();
    // The X is taken back by the Backspace, and Escape, Tab and the arrow add nothing, which
    // leaves exactly the 16 letters that rate Fair.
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
    // A 40-column console is narrower than the 16-character prompt plus 30 stars.
    TestConsole console(40, 10);
    Platform::ScopedConsole scoped(console);
    console.Write("Enter password: ");
    // Thirty equal letters are a weak pattern, so Enter is refused and the read runs out of
    // script.
    console.QueueText(std::string(30, 'a'));  // long, but four equal characters in a row
    QueueEnter(console);
    EXPECT_THROW(Program::ReadPasswordWithStrengthBar(), TestConsole::ScriptExhausted);
    EXPECT_EQ(console.Row(0), "Enter password: " + std::string(23, '*'));  // 40 - 16 - 1 columns of room
    // The cursor stops at column 39 after the last star that fits, not past the buffer's edge.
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

    // The second run starts from a cleared screen: Enter on the empty text is refused, then typing
    // must erase both rows of the message before the valid text is accepted.
    console.Clear();
    console.SetCursorPosition(0, 2);
    console.Write("Enter password: ");
    QueueEnter(console);
    console.QueueText("qmzrtpvkwlnxjhgb");
    QueueEnter(console);
    EXPECT_EQ(Program::ReadPasswordWithStrengthBar(), "qmzrtpvkwlnxjhgb");
    EXPECT_EQ(console.Rows(5, 6), (std::vector<std::string>{"", ""}));
    // Once the text is accepted the cursor is left on row 6, the row below the first message row,
    // as it is at full width.
    EXPECT_EQ(console.GetCursorPosition().row, 6);
}

TEST(StrengthEntryClamped, RowsOnTheBuffersLastRowDrawOverOneAnother) {
    // The prompt goes on row 10 of a 12-row console, so only row 11 is left below it for the bar,
    // the requirements and the message.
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

// The fixture for the plain masked entry, which draws no bar or requirements and has no prompt of
// its own.
class MaskedEntry : public ::testing::Test {
protected:
    TestConsole console_;
    Platform::ScopedConsole scoped_{console_};
};

TEST_F(MaskedEntry, EchoesStarsTakesBackWithBackspaceAndEndsTheLine) {
    console_.Write("Password:");
    QueueBackspace(console_);  // nothing typed: the prompt stays whole
    // "é" is one code unit and gets one star; the emoji is two code units and gets two.
    console_.QueueText("ab\u00e9\U0001F600");
    QueueBackspace(console_);  // takes back the whole astral character
    console_.QueueKey(Key::Escape, U'\x1b');
    console_.QueueKey(Key::Tab, U'\t');
    console_.QueueKey(Key::UpArrow);
    console_.QueueText("c");
    QueueEnter(console_);
    // Four stars remain (a, b, é, c), and Enter moves the cursor to the start of the next row.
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
    // Each Backspace removes its star from the row and steps the cursor back, so two Backspaces
    // after three letters leave one star with the cursor at 11.
    EXPECT_EQ(console_.Row(0), "Password: *");
    EXPECT_EQ(console_.GetCursorPosition().column, 11);
}

TEST_F(MaskedEntry, EnterAloneGivesTheEmptyText) {
    QueueEnter(console_);
    // Unlike the strength entry, this field accepts Enter on the empty text.
    EXPECT_EQ(Program::ReadPassword(), "");
    EXPECT_EQ(console_.GetCursorPosition().row, 1);
}

// The entry started at the window's size, the prompt at row 2, fed the steps; its picture when
// the script runs out.
std::vector<std::string> EntryAfter(int width, int height, const std::vector<std::string>& steps) {
    // Each call builds its own console of the given size, so the two runs a test compares share no
    // state.
    TestConsole console(width, height);
    Platform::ScopedConsole scoped(console);
    console.SetCursorPosition(0, 2);
    console.Write("Enter password: ");
    console.QueueSteps(steps);
    EXPECT_THROW(Program::ReadPasswordWithStrengthBar(), TestConsole::ScriptExhausted);
    // Picture(16) is the console's fixed-size snapshot, so two runs can be compared whole.
    return console.Picture(16);
}

// A resize while the entry waits draws it again at once, as an entry started at the new size
// with the same keys draws it: the stars fill the new room and nothing of the old layout's rows
// stays below.
TEST(StrengthEntryResize, WhileWaitingTheEntryIsDrawnAsIfStartedAtTheNewSize) {
    // keys are the steps typed at the start size; resizes are the steps that follow a "|" and
    // change the size to toWidth by toHeight.
    struct Case {
        int width, height;
        std::vector<std::string> keys;
        std::vector<std::string> resizes;
        int toWidth, toHeight;
    };
    // Thirty mixed characters: more stars than 40 columns can hold.
    const std::string thirty = "qmzrtpvkwlnxjhgbQMZRTPVKWLNX7#";
    const std::vector<Case> cases = {
        {40, 12, {thirty}, {"=80,24"}, 80, 24},
        {20, 6, {thirty}, {"=80,24"}, 80, 24},
        {20, 6, {"short", "\r"}, {"=80,24"}, 80, 24},
        {80, 24, {thirty}, {"=40,12"}, 40, 12},
        {60, 20, {"short", "\r"}, {"=40,12", "|", "=80,24"}, 80, 24},
        {120, 30, {"qmzrtpvkwlnxjhg", "\r"}, {"=40,12", "|", "=120,30"}, 120, 30},
        {120, 30, {"short", "\r"}, {"=24,10", "|", "=120,30"}, 120, 30},
        {40, 12, {}, {"=80,24"}, 80, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " to " + std::to_string(c.toWidth));
        std::vector<std::string> steps = c.keys;
        steps.push_back("|");
        steps.insert(steps.end(), c.resizes.begin(), c.resizes.end());
        // A run that types the keys, then resizes, must leave the same picture as a run started at
        // the target size with only the keys.
        EXPECT_EQ(EntryAfter(c.width, c.height, steps), EntryAfter(c.toWidth, c.toHeight, c.keys));
    }
    // The case the window was widened in: 23 stars at 40 columns, all 30 at 80.
    const std::vector<std::string> widened = EntryAfter(40, 12, {thirty, "|", "=80,24"});
    EXPECT_EQ(widened[4], "Enter password: " + std::string(30, '*'));
}

// Keys that wait are drawn once, and that drawing is the one the keys leave when each is drawn as
// it comes: the same screen, colours and cursor, whether the keys were pasted or typed.
TEST(StrengthEntryResize, APasteShowsWhatTheSameKeysTypedOneByOneShow) {
    // In these steps "\b" is Backspace, "\r" is Enter and "\x1b" is Escape, written as the
    // characters they send.
    const std::vector<std::vector<std::string>> scripts = {
        {"qmzrtpvk", "\b", "\b", "wlnxjhgbQM"},
        {"short", "\r"},
        {"short", "\r", "\x1b"},
        {"short", "\r", "x", "\b"},
        {"\r", "\b"},
        {"\U0001F600\u00e9", "\r", "\r", "\b", "\U0001D400qmzrtpvkwlnxjhgb"},
        {std::string(100, 'k') + "qm", "\r", "\b", "\b", "\b"},
    };
    for (const int width : {120, 80, 40}) {
        for (const std::vector<std::string>& keys : scripts) {
            SCOPED_TRACE(std::to_string(width) + ": " + keys[0]);
            std::vector<std::string> typed;
            for (const std::string& step : keys) {
                // Each step is split into single code points, each followed by a "|", so every key
                // arrives on its own and is drawn before the next one.
                for (const char32_t c : Platform::DecodeUtf8(step)) {
                    typed.push_back(std::string(Platform::EncodeUtf8(std::u32string(1, c))));
                    typed.push_back("|");
                }
            }
            // The one-by-one script and the script of whole steps must leave the same picture at
            // each width.
            EXPECT_EQ(EntryAfter(width, 24, typed), EntryAfter(width, 24, keys));
        }
    }
}

// At every width down to the longest part's, the rows below the entry break between whole parts,
// leave the last column free and hold the same words in the same order as the full rows do.
TEST(StrengthEntryResize, NoWordIsSplitAcrossRows) {
    // Refuses Enter on a short text so that the rejection message shows, then gathers every
    // space-separated word from the rows below the prompt, in order.
    const auto words = [](int width) {
        TestConsole console(width, 30);
        Platform::ScopedConsole scoped(console);
        console.Write("Enter password: ");
        console.QueueText("Kv7#mQ2x!");
        QueueEnter(console);
        EXPECT_THROW(Program::ReadPasswordWithStrengthBar(), TestConsole::ScriptExhausted);
        std::vector<std::string> found;
        for (int row = 1; row < 30; ++row) {
            const std::string text = console.Row(row);
            // Every row must stay shorter than the width in code points, which leaves the last
            // column empty.
            EXPECT_LT(Platform::DecodeUtf8(text).size(), static_cast<std::size_t>(width)) << text;
            std::size_t at = 0;
            while ((at = text.find_first_not_of(' ', at)) != std::string::npos) {
                const std::size_t end = std::min(text.find(' ', at), text.size());
                found.push_back(text.substr(at, end - at));
                at = end;
            }
        }
        return found;
    };
    // The 120-column run is the reference: it begins with "Strength" and ends with the message's
    // last word.
    const std::vector<std::string> full = words(120);
    ASSERT_EQ(full.front(), "Strength");
    ASSERT_EQ(full.back(), "continuing.");
    for (const int width : {80, 61, 60, 47, 40, 35, 30, 23}) {
        SCOPED_TRACE(width);
        EXPECT_EQ(words(width), full);
    }
}

// The same text shows the same stars in both fields: one for each UTF-16 code unit.
TEST(StarsOfBothFields, CountTheSameCodeUnits) {
    // The emoji is two code units and "é" is one, so both fields should show three stars.
    const std::string text = "\U0001F600\u00e9";
    TestConsole console;
    Platform::ScopedConsole scoped(console);
    console.Write("Enter password: ");
    console.QueueText(text);
    EXPECT_THROW(Program::ReadPasswordWithStrengthBar(), TestConsole::ScriptExhausted);
    EXPECT_EQ(console.Row(0), "Enter password: ***");

    // The confirmation prompt goes on row 5, away from the rows the strength entry drew on.
    console.SetCursorPosition(0, 5);
    console.Write("Confirm password: ");
    console.QueueText(text);
    QueueEnter(console);
    EXPECT_EQ(Program::ReadPassword(), text.c_str());
    EXPECT_EQ(console.Row(5), "Confirm password: ***");
}

}  // namespace
