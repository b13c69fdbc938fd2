#pragma once

namespace Program {

// The generation method menu: "1" opens the coin toss method menu, "2" the word cycle; Escape
// returns. Returns as soon as the generator started from it returns.
void StartGenerator();

// The coin toss method menu: "1" the manual coin toss, "2" the random coin toss; Escape returns
// (to the main menu, not to the generation method menu).
void StartCoinTossGenerator();

}  // namespace Program
