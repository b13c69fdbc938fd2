#pragma once

namespace Program {

// Screens whose layout needs a minimum size call this before they draw it. When the window has
// at least `columns` columns and `rows` rows, returns true and writes nothing. Otherwise writes,
// at the cursor, the red line "Window Too Small: This Screen Needs At Least <columns> Columns
// And <rows> Rows." and "Press Any Key To Go Back...", waits for one key and returns false.
bool RequireWindowSize(int columns, int rows);

}  // namespace Program
