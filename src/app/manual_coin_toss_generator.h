#pragma once

namespace Program {

// The manual coin toss generator: one entropy bit per toss of a physical coin.
void StartManualCoinTossGenerator();

}  // namespace Program
