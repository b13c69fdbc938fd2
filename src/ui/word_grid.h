#pragma once

#include <string>
#include <string_view>

#include "platform/memory/secure_containers.h"

namespace Program {

// Words are shown and saved six to a row (on screen fewer when the window is too narrow).
inline constexpr int kWordGridColumns = 6;
// Columns of one cell, from the start of one cell to the start of the next.
inline constexpr int kWordGridCellWidth = 16;

// A word number in decimal digits, made in secure storage: word numbers are the mnemonic.
Platform::SecureString NumberText(int number);

// One 16-column cell of the word grid: the 1-based word number right-aligned in two columns,
// ". ", the word left-aligned in eight columns, then four spaces. Longer numbers or words widen
// the cell rather than being cut.
Platform::SecureString FormatWordGridCell(int number, std::string_view word);

}  // namespace Program
