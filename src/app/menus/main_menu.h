#pragma once

namespace Program {

// The program's entry: hides the cursor and runs the main menu; never returns.
[[noreturn]] void Main();
// The main menu loop to which every screen returns; item 5 ends the process with exit code 0.
[[noreturn]] void ShowMenu();

}  // namespace Program
