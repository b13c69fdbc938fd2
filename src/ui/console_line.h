#pragma once

namespace Program {

// Blanks a row: the cursor goes to its first column and spaces are written over the buffer width
// less one column (none when that is not positive), so the cursor never wraps to the next row.
// The cursor then returns to the row's start unless returnToStart is false.
// Raises OutOfRangeError for a row outside the buffer.
void ClearConsoleLine(int row, bool returnToStart = true);

}  // namespace Program
