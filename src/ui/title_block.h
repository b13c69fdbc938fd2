#pragma once

#include <string_view>

namespace Program {

// Clears the console and draws a screen's title: a row of '-', the title between two spaces on
// each side, the same row of '-', then an empty line.
void DrawTitleBlock(std::string_view title);

}  // namespace Program
