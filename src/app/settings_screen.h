#pragma once

namespace Program {

// The settings screen.
void ShowSettings();

}  // namespace Program
