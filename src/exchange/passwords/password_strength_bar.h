#pragma once

#include <string_view>

#include "exchange/passwords/rated_password.h"

namespace Program {

// The rows the strength bar and the requirements take in a buffer `bufferWidth` columns wide:
// one each where the whole row fits with the last column free, otherwise more, broken between
// their parts. They depend on the width alone, so the rows below stay put while a password is
// typed.
int StrengthBarRows(int bufferWidth);
int RequirementRows(int bufferWidth);

// Redraws the rows for the password: from barRow "Strength     " and a 20-cell bar with the
// score's label in the score's colour; from requirementRow "Required     " and the three
// requirements ("16+ chars", "No obvious pattern", "Fair+"), each green when met and dark grey
// when not. Each row is cleared first; rows past the buffer's last row are drawn on it. Raises
// OutOfRangeError for a negative row.
void DrawPasswordStrengthBar(const RatedPassword& password, int barRow, int requirementRow);

// Writes one requirement at the cursor: "[✓] " and the label in green when met, "[ ] " and the
// label in dark grey when not, cut at the buffer's last column; then resets the colours.
void DrawPasswordRequirement(std::string_view label, bool met);

}  // namespace Program
