/*
 * Reads a speed on one console row and accepts only an invariant decimal integer from 1 to a
 * maximum. Two public wrappers fix that maximum at 2048 or 16, each with its own red message.
 * After bad input the message sits on the next row; Enter tries again on the same row, while
 * Escape clears both rows and gives up.
 */
#include "app/speed_prompts.h"

#include <optional>

#include "platform/console/console.h"
#include "ui/colored_write.h"
#include "ui/console_line.h"

namespace Program {

namespace {

// Space plus the ASCII range from '\t' to '\r': tab, newline, vertical tab, form feed and carriage
// return.
bool IsInvariantWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A 32-bit signed integer written the culture-invariant way: white space around it, at most one
// leading sign, then decimal digits only. Anything else, and any value outside 32 bits, is none.
std::optional<std::int32_t> ParseInvariantInt32(std::string_view text) {
    while (!text.empty() && IsInvariantWhiteSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsInvariantWhiteSpace(text.back())) {
        text.remove_suffix(1);
    }
    bool negative = false;
    // A lone sign such as "-" leaves the text empty, so it fails at the next test.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // Accumulated as a magnitude in 64 bits, so the test against the 32-bit range cannot overflow.
    const std::int64_t limit = negative ? std::int64_t{INT32_MAX} + 1 : std::int64_t{INT32_MAX};
    std::int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c - '0');
        // The limit is one larger for negatives: "-2147483648" is accepted, while "2147483648"
        // exceeds 2147483647 and is refused.
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    // The negation is done in 64 bits before the cast, so -2147483648 stays in range.
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

// The row is fixed once at the start; each attempt redraws the prompt on it, and row + 1 holds the
// error message.
bool PromptBoundedSpeed(std::string_view prompt, std::int32_t maximum, std::string_view message,
                        std::int32_t& speed) {
    Platform::Console& console = Platform::CurrentConsole();
    const int row = console.GetCursorPosition().row;
    for (;;) {
        ClearConsoleLine(row);
        console.Write(prompt);
        // When ReadLine yields no line, the message is shown just as for unparsable text.
        if (const std::optional<std::string> line = console.ReadLine()) {
            const std::optional<std::int32_t> value = ParseInvariantInt32(*line);
            // Zero and negative values parse but are refused, so "0" or "-5" also show the
            // message.
            if (value && *value >= 1 && *value <= maximum) {
                speed = *value;
                // This removes an error message left on the next row by an earlier failed attempt.
                ClearConsoleLine(row + 1);
                return true;
            }
        }
        console.SetCursorPosition(0, row + 1);
        WriteColored(message, Platform::ConsoleColor::Red);
        // Only Enter or Escape ends this wait; any other key is read and ignored.
        for (;;) {
            const int key = console.ReadKey().key;
            if (key == Platform::Key::Enter) {
                ClearConsoleLine(row + 1);
                break;
            }
            if (key == Platform::Key::Escape) {
                ClearConsoleLine(row + 1);
                ClearConsoleLine(row);
                // Escape leaves speed at 0, and the caller keeps its old setting when this returns
                // false.
                speed = 0;
                return false;
            }
        }
    }
}

}  // namespace

bool PromptSpeedWithValidation(std::string_view prompt, std::int32_t& speed) {
    return PromptBoundedSpeed(prompt, 2048,
                              "Invalid Selection. Press Enter To Try Again, or ESC To Go Back.", speed);
}

bool PromptCoinFlipSpeedWithValidation(std::string_view prompt, std::int32_t& speed) {
    return PromptBoundedSpeed(
        prompt, 16,
        "Invalid Selection. Enter A Speed From 1 To 16. Press Enter To Try Again, or ESC To Go Back.",
        speed);
}

}  // namespace Program
