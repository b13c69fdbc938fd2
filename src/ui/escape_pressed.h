#pragma once

namespace Program {

// True, and the key taken, when the key that waits is Escape: the user gives up a search or a
// read under way. Any other key stays for what follows. Never blocks.
bool EscapePressed();

}  // namespace Program
