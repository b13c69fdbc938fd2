/*
 * Tests the two speed prompts on a scripted console: the timer prompt accepts 1 to 2048 and the
 * flip prompt accepts 1 to 16. A table of typed entries checks the integer parse and both ranges.
 * Further tests check where the prompt and its red message are drawn, and that a rejection waits
 * for Enter or Escape and then asks again on the same row. They also check that the end of input
 * counts as a wrong entry. The speed is expected to be 0 whenever the prompt returns false.
 */
#include "app/generators/speed_prompts.h"

#include <gtest/gtest.h>

#include <string>

#include "core/program_state.h"
#include "support/test_console.h"

namespace {

namespace Key = Platform::Key;
using Platform::ConsoleColor;

// The prompt row; the rejection message goes on the row below.
constexpr int kRow = 5;
constexpr char kTimerPrompt[] = "Enter timer speed (1-2048): ";
constexpr char kFlipPrompt[] = "Enter flip speed (1-16): ";
constexpr char kTimerMessage[] = "Invalid Selection. Press Enter To Try Again, or ESC To Go Back.";
constexpr char kFlipMessage[] =
    "Invalid Selection. Enter A Speed From 1 To 16. Press Enter To Try Again, or ESC To Go Back.";

class SpeedPrompts : public testing::Test {
protected:
    // Both rows are filled with stale text first, so the expected blank rows show that the prompt
    // clears them.
    void SetUp() override {
        Program::Initialize();
        // Leftovers that the prompt must blank.
        console.SetCursorPosition(0, kRow);
        console.Write("old prompt row text");
        console.SetCursorPosition(0, kRow + 1);
        console.Write("old message row text");
        console.SetCursorPosition(0, kRow);
    }

    TestConsole console{120, 30};
    Platform::ScopedConsole scoped{console};
};

// value matters only where an entry is accepted; a rejected entry must leave the speed at 0,
// whatever it held before.
struct Entry {
    const char* typed;
    bool acceptedByTimer;
    bool acceptedByFlip;
    int value;
};

// The culture-invariant 32-bit parse and the two ranges.
const Entry kEntries[] = {
    {"12", true, true, 12},
    {"  12  ", true, true, 12},
    {"\t12\t", true, true, 12},
    {"+7", true, true, 7},
    {"007", true, true, 7},
    {"1", true, true, 1},
    {"16", true, true, 16},
    {"17", true, false, 17},
    {"2048", true, false, 2048},
    {"2049", false, false, 0},
    {"0", false, false, 0},
    {"-0", false, false, 0},
    {"-5", false, false, 0},
    {"-2147483648", false, false, 0},
    {"2147483647", false, false, 0},
    {"2147483648", false, false, 0},
    {"99999999999999999999", false, false, 0},
    {"1,024", false, false, 0},
    {"1 024", false, false, 0},
    {"1.0", false, false, 0},
    {"12.", false, false, 0},
    {"1e3", false, false, 0},
    {"0x10", false, false, 0},
    {"++5", false, false, 0},
    {"+-5", false, false, 0},
    {"- 5", false, false, 0},
    {"5-", false, false, 0},
    {"+", false, false, 0},
    {"", false, false, 0},
    {"   ", false, false, 0},
    {"five", false, false, 0},
    {"\xd9\xa3", false, false, 0},  // an Arabic-Indic digit is not a decimal digit here
};

TEST_F(SpeedPrompts, AcceptsOnlyInvariantIntegersInRange) {
    for (const Entry& entry : kEntries) {
        for (bool timer : {true, false}) {
            SCOPED_TRACE(std::string(timer ? "timer: '" : "flip: '") + entry.typed + "'");
            console.SetCursorPosition(0, kRow);
            console.QueueLine(entry.typed);
            const bool accepted = timer ? entry.acceptedByTimer : entry.acceptedByFlip;
            if (!accepted) {
                // A rejection waits for Enter or Escape, and Escape ends the call with false, so
                // every queued key is used.
                console.QueueKey(Key::Escape);
            }
            // Starting at -1 shows that the prompt itself writes 0 on a rejection. For "17", the
            // timer prompt gives 17, while the flip prompt gives false and 0.
            std::int32_t speed = -1;
            const bool result = timer ? Program::PromptSpeedWithValidation(kTimerPrompt, speed)
                                      : Program::PromptCoinFlipSpeedWithValidation(kFlipPrompt, speed);
            EXPECT_EQ(result, accepted);
            EXPECT_EQ(speed, accepted ? entry.value : 0);
            EXPECT_EQ(console.PendingInput(), 0u);
            EXPECT_EQ(console.Row(kRow + 1), "");
        }
    }
}

TEST_F(SpeedPrompts, AcceptanceLeavesThePromptAndTheNumberForTheCaller) {
    console.QueueLine("300");
    std::int32_t speed = 0;
    ASSERT_TRUE(Program::PromptSpeedWithValidation(kTimerPrompt, speed));
    EXPECT_EQ(speed, 300);
    EXPECT_EQ(console.Row(kRow), "Enter timer speed (1-2048): 300");
    EXPECT_EQ(console.Row(kRow + 1), "");
}

TEST_F(SpeedPrompts, ARejectionWaitsForEnterAndAsksAgainOnTheSameRow) {
    console.QueueLine("2049");
    // While the message shows, every key but Enter and Escape is ignored.
    console.QueueText("7a ");
    console.QueueKey(Key::Backspace);
    console.QueueKey(Key::Enter, U'\r');
    console.QueueLine("");
    console.QueueKey(Key::Enter, U'\r');
    console.QueueLine(" 64");
    std::int32_t speed = 0;
    ASSERT_TRUE(Program::PromptSpeedWithValidation(kTimerPrompt, speed));
    EXPECT_EQ(speed, 64);
    // The prompt ends in a space and the typed text " 64" keeps its own, so two spaces sit before
    // the number.
    EXPECT_EQ(console.Row(kRow), "Enter timer speed (1-2048):  64");
    EXPECT_EQ(console.Row(kRow + 1), "");
}

TEST_F(SpeedPrompts, TheMessageIsRedBelowThePromptThatKeepsTheTypedText) {
    console.QueueLine("17");
    console.QueueText("9");
    // The script ends while the prompt waits for Enter or Escape.
    std::int32_t speed = 0;
    EXPECT_THROW(Program::PromptCoinFlipSpeedWithValidation(kFlipPrompt, speed),
                 TestConsole::ScriptExhausted);
    EXPECT_EQ(console.Row(kRow), "Enter flip speed (1-16): 17");
    EXPECT_EQ(console.Row(kRow + 1), kFlipMessage);
    EXPECT_EQ(console.ForegroundAt(0, kRow + 1), ConsoleColor::Red);
    // sizeof counts the terminating null, so minus 2 is the column of the message's last
    // character: the red runs to its end.
    EXPECT_EQ(console.ForegroundAt(static_cast<int>(sizeof(kFlipMessage)) - 2, kRow + 1), ConsoleColor::Red);
    // Only the message is red; the prompt row and the colour left set afterwards are the default.
    EXPECT_EQ(console.ForegroundAt(0, kRow), ConsoleColor::Default);
    EXPECT_EQ(console.GetForegroundColor(), ConsoleColor::Default);
}

TEST_F(SpeedPrompts, EscapeAfterARejectionBlanksBothRows) {
    console.QueueLine("0");
    console.QueueKey(Key::Escape);
    std::int32_t speed = 99;
    EXPECT_FALSE(Program::PromptSpeedWithValidation(kTimerPrompt, speed));
    // Escape after a rejection overwrites the 99 with 0 and returns false.
    EXPECT_EQ(speed, 0);
    EXPECT_EQ(console.Row(kRow), "");
    EXPECT_EQ(console.Row(kRow + 1), "");
}

TEST_F(SpeedPrompts, TheEndOfInputIsAWrongEntry) {
    console.QueueEndOfInput();
    std::int32_t speed = 0;
    EXPECT_THROW(Program::PromptSpeedWithValidation(kTimerPrompt, speed), TestConsole::ScriptExhausted);
    // The message shows, and the script then runs out while the prompt waits for Enter or Escape.
    EXPECT_EQ(console.Row(kRow + 1), kTimerMessage);
}

}  // namespace
