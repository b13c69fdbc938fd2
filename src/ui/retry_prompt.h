#pragma once

#include <string_view>

// The prompts that follow a result or an error. Keys typed while the program worked are dropped
// before such a prompt waits, so a key pressed ahead never moves on before the result was seen.
namespace Program {

// Writes the prompt and waits for Enter (true: try again) or Escape (false: go back), then ends
// the line; other keys do nothing.
bool AskToRetry(std::string_view prompt);

// Waits for the one key, whatever it is, that closes a result or an error; the caller has
// written its prompt.
void ReadKeyAfterResult();

}  // namespace Program
