#include "app/generators/speed_prompts.h"

#include <optional>
#include <string>

#include "platform/console/console.h"
#include "ui/colored_write.h"
#include "ui/console_line.h"
#include "ui/fitted_layout.h"

namespace Program {

namespace {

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
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

// Blanks the message rows below the prompt's row; a message broken in a narrow window takes more
// than one, and every row it may have taken is blanked.
void ClearMessageRows(int row, std::string_view message, int messageWidth) {
    const auto rows = static_cast<int>(BreakLine(message, " ", messageWidth).size());
    for (int next = row + 1; next <= row + rows; ++next) {
        ClearBufferRow(next);
    }
}

bool PromptBoundedSpeed(std::string_view prompt, std::int32_t maximum, std::string_view message,
                        std::int32_t& speed) {
    Platform::Console& console = Platform::CurrentConsole();
    const int row = console.GetCursorPosition().row;
    int messageWidth = console.BufferWidth();
    for (;;) {
        ClearBufferRow(row);
        console.Write(prompt);
        if (const std::optional<Platform::SecureString> line = console.ReadLine()) {
            const std::optional<std::int32_t> value = ParseInvariantInt32(*line);
            if (value && *value >= 1 && *value <= maximum) {
                speed = *value;
                ClearMessageRows(row, message, messageWidth);
                return true;
            }
        }
        messageWidth = console.BufferWidth();
        int messageRow = row + 1;
        for (const std::string& part : BreakLine(message, " ", messageWidth)) {
            console.SetCursorPosition(0, messageRow++);
            WriteColored(part, Platform::ConsoleColor::Red);
        }
        for (;;) {
            const int key = console.ReadKey().key;
            if (key == Platform::Key::Enter) {
                ClearMessageRows(row, message, messageWidth);
                break;
            }
            if (key == Platform::Key::Escape) {
                ClearMessageRows(row, message, messageWidth);
                ClearBufferRow(row);
                speed = 0;
                return false;
            }
        }
    }
}

}  // namespace

bool PromptSpeedWithValidation(std::string_view prompt, std::int32_t& speed) {
    return PromptBoundedSpeed(prompt, kMaxCycleSpeed, kCycleSpeedMessage, speed);
}

bool PromptCoinFlipSpeedWithValidation(std::string_view prompt, std::int32_t& speed) {
    return PromptBoundedSpeed(prompt, kMaxFlipSpeed, kFlipSpeedMessage, speed);
}

int SpeedMessageRows(std::string_view message, int bufferWidth) {
    return static_cast<int>(BreakLine(message, " ", bufferWidth).size());
}

}  // namespace Program
