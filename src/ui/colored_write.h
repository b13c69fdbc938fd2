#pragma once

#include <string_view>

#include "platform/console/console.h"

namespace Program {

// Writes the text in the foreground colour, then resets the console's colours.
void WriteColored(std::string_view text, Platform::ConsoleColor color);
// The same, followed by a line break (written after the reset).
void WriteLineColored(std::string_view text, Platform::ConsoleColor color);
// Writes in the current colours as much of the text as fits between the cursor and the buffer's
// last column, which stays free so the cursor never wraps: a line wider than a narrowed window is
// cut, not carried onto the next row.
void WriteCut(std::string_view text);
// The same in the foreground colour, then resets the console's colours.
void WriteColoredCut(std::string_view text, Platform::ConsoleColor color);
// A paragraph in the colour: broken at spaces into rows that leave the buffer's last column free
// (a word longer than that keeps a row of its own), each row followed by a line break.
void WriteParagraphColored(std::string_view text, Platform::ConsoleColor color);
// A prompt broken at spaces as a paragraph is, in the current colours; the cursor stays behind its
// last row (and the space the prompt ends with), where the answer is typed.
void WritePrompt(std::string_view prompt);

}  // namespace Program
