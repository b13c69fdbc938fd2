#pragma once

#include <string>
#include <string_view>

#include "platform/crypto/secure_bytes.h"

namespace Program {

// Moves text that holds a secret (a typed password, a sentence) into a wiped buffer and wipes
// the text.
Platform::SecureBytes TakeSecretText(std::string text);

// Writes the prompt and reads a new password with its strength rules, then "Confirm password: "
// and the masked confirmation, until both are equal; each mismatch shows the red line
// "Passwords Do Not Match. Please Try Again." and starts over. The only way out is a match.
Platform::SecureBytes ReadConfirmedNewPassword(std::string_view prompt);

}  // namespace Program
