#pragma once

namespace Program {

// The word cycle generator: captures a running word number once for each word but the last.
void StartWordCycleGenerator();

}  // namespace Program
