/*
 * Shared pieces of the speed dialogue: the count text, the mode question that keeps to its row
 * while the window is resized, and the padded cyan confirmation. Console writes take consoleLock,
 * which the worker thread also uses while it draws.
 */
#include "app/generators/speed_dialogue.h"

#include <algorithm>
#include <mutex>

#include "core/program_state.h"
#include "platform/console/console.h"
#include "ui/colored_write.h"
#include "ui/console_line.h"

namespace Program {

std::string CountOf(std::int32_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

int AskSpeedMode(const std::function<std::optional<std::int32_t>()>& followRow) {
    Platform::Console& console = Platform::CurrentConsole();
    std::optional<std::int32_t> row = followRow();
    // The question is written only when a row is known. While "Window Too Small" shows, followRow
    // gives nothing and the question waits for the next wake.
    const auto ask = [&] {
        if (row) {
            std::lock_guard lock(consoleLock);
            ClearBufferRow(*row);
            console.Write(kSpeedModeQuestion);
        }
    };
    ask();
    // A false return is a wake without a key, such as a resize. The screen is followed again and
    // the question rewritten before waiting on.
    while (!console.WaitForKeyOrWake()) {
        row = followRow();
        ask();
    }
    const int key = console.ReadKey().key;
    // The row is asked for again because the screen may have moved since the last wake, and the
    // right row must be blanked.
    row = followRow();
    if (row) {
        std::lock_guard lock(consoleLock);
        ClearBufferRow(*row);
    }
    return key;
}

void WriteSpeedConfirmation(std::int32_t row, std::string_view prefix, std::int32_t speed,
                            std::string_view one, std::string_view many) {
    Platform::Console& console = Platform::CurrentConsole();
    std::string text = std::string(prefix) + CountOf(speed, one, many) + " Per Second";
    std::lock_guard lock(consoleLock);
    const int width = console.BufferWidth() - 1;
    // Padding to the width less one overwrites a longer old text without filling the last column.
    // For example, 80 columns and a 25-character text add 54 spaces; a longer text gets none.
    text.append(static_cast<std::size_t>(std::max(width - static_cast<int>(text.size()), 0)), ' ');
    console.SetCursorPosition(0, row);
    WriteColored(text, Platform::ConsoleColor::Cyan);
}

}  // namespace Program
