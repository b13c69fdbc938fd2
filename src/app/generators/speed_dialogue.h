#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The parts of the speed dialogue that the word cycle and the random coin toss share.
namespace Program {

// "<count> <one>" for a count of 1, else "<count> <many>": "1 Word", "16 Flips".
std::string CountOf(std::int32_t count, std::string_view one, std::string_view many);

// The question of the speed dialogue; it never breaks, so its width is a screen's minimum.
inline constexpr std::string_view kSpeedModeQuestion = "Choose speed mode - Manual (M), Automatic (A), Shuffle (S): ";

// Asks "Choose speed mode - Manual (M), Automatic (A), Shuffle (S): " on the dialogue row and
// reads one key; the row is blank again when it returns the key code. While it waits, a resize
// has the screen follow the window: `followRow` does that and gives the dialogue row of the
// screen's layout, or nothing while "Window Too Small" takes the screen's place; the question is
// asked again on that row. Writes under consoleLock.
int AskSpeedMode(const std::function<std::optional<std::int32_t>()>& followRow);

// The cyan confirmation at the start of the row, under consoleLock: the prefix, the speed and
// its unit, " Per Second", padded with spaces to the buffer width less one column.
void WriteSpeedConfirmation(std::int32_t row, std::string_view prefix, std::int32_t speed,
                            std::string_view one, std::string_view many);

}  // namespace Program
