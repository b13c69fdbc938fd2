#pragma once

namespace Program {

// The random coin toss generator: captures the side of an on-screen coin as one bit per press.
void StartRandomCoinTossGenerator();

}  // namespace Program
