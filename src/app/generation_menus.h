#pragma once

namespace Program {

// The generation method menu: word cycle or coin toss.
void StartGenerator();

}  // namespace Program
