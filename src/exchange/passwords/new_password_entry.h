#pragma once

#include <string>
#include <string_view>

#include "platform/memory/secure_containers.h"

namespace Program {

// Writes the prompt and reads a new password with its strength rules, then "Confirm password: "
// and the masked confirmation, until both are equal; each mismatch shows the red line
// "Passwords Do Not Match. Please Try Again." and starts over. The only way out is a match.
Platform::SecureString ReadConfirmedNewPassword(std::string_view prompt);

}  // namespace Program
