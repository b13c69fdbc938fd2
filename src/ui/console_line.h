#pragma once

namespace Program {

// Where ClearBufferRow leaves the cursor.
enum class LeaveCursor { AtRowStart, AfterSpaces };

// Clearing a line: every column of any buffer row is blanked in the current colours, the last one
// included, and the cursor never wraps to the next row; it stands at the row's start or after the
// buffer width less one column of spaces (at the start when that is not positive). Raises
// OutOfRangeError for a row outside the buffer. (The credits screen's ClearLine differs: it
// clears only rows of the window, does nothing for others, and leaves the cursor after the
// spaces.)
void ClearBufferRow(int row, LeaveCursor leave = LeaveCursor::AtRowStart);

}  // namespace Program
