#pragma once

#include <string>
#include <string_view>

namespace Program {

// Words are shown and saved six to a row.
inline constexpr int kWordGridColumns = 6;

// One 16-column cell of the word grid: the 1-based word number right-aligned in two columns,
// ". ", the word left-aligned in eight columns, then four spaces. Longer numbers or words widen
// the cell rather than being cut.
std::string FormatWordGridCell(int number, std::string_view word);

}  // namespace Program
