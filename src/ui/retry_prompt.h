#pragma once

#include <string_view>

namespace Program {

// Writes the prompt and waits for Enter (true: try again) or Escape (false: go back), then ends
// the line; other keys do nothing.
bool AskToRetry(std::string_view prompt);

}  // namespace Program
