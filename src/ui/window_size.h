#pragma once

namespace Program {

// Writes, at the cursor, the red line "Window Too Small: This Screen Needs At Least <columns>
// Columns And <rows> Rows.", broken at spaces.
void WriteWindowTooSmall(int columns, int rows);

// Screens whose layout needs a minimum size call this before they draw it. When the window has
// at least `columns` columns and `rows` rows, returns true and writes nothing. Otherwise writes
// the "Window Too Small" line and "Press Any Key To Go Back...", waits for one key and returns
// false.
bool RequireWindowSize(int columns, int rows);

}  // namespace Program
