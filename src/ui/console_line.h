#pragma once

namespace Program {

// Where ClearBufferRow leaves the cursor.
enum class LeaveCursor { AtRowStart, AfterSpaces };

// Clearing a line: the cursor goes to the first column of any buffer row and spaces are written
// over the buffer width less one column (none when that is not positive), so the cursor never
// wraps to the next row; then the cursor stands at the row's start or after the spaces. Raises
// OutOfRangeError for a row outside the buffer. (The credits screen's ClearLine differs: it
// clears only rows of the window, does nothing for others, and leaves the cursor after the
// spaces.)
void ClearBufferRow(int row, LeaveCursor leave = LeaveCursor::AtRowStart);

}  // namespace Program
