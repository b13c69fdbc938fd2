#pragma once

#include <string_view>

#include "platform/console/console.h"

namespace Program {

// Writes the text in the foreground colour, then resets the console's colours.
void WriteColored(std::string_view text, Platform::ConsoleColor color);
// The same, followed by a line break (written after the reset).
void WriteLineColored(std::string_view text, Platform::ConsoleColor color);

}  // namespace Program
