#pragma once

#include <string_view>

namespace Program {

// Redraws two rows for the text: on barRow "Strength     " and a 20-cell bar with the score's
// label in the score's colour; on requirementRow "Required     " and the three requirements
// ("16+ chars", "No obvious pattern", "Fair+"), each green when met and dark grey when not. Both
// rows are cleared first. Raises OutOfRangeError for a row outside the buffer.
void DrawPasswordStrengthBar(std::string_view text, int barRow, int requirementRow);

// Writes one requirement at the cursor: "[✓] " and the label in green when met, "[ ] " and the
// label in dark grey when not; then resets the colours.
void DrawPasswordRequirement(std::string_view label, bool met);

}  // namespace Program
