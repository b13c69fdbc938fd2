#pragma once

#include <string>

#include "platform/memory/secure_containers.h"

namespace Program {

// Masked entry at the cursor: each typed character is echoed as '*', Backspace takes back the
// last one with "\b \b", Enter ends the line and returns the text (possibly empty). Control keys
// (Escape, Tab, arrows) are ignored.
Platform::SecureString ReadPassword();

// The password of a file or QR code to decrypt: "Enter password: " and masked entry, asked again
// after a red "Password Cannot Be Empty. Please Try Again." until it is not empty.
Platform::SecureString ReadDecryptionPassword();

// Entry of a new password at the cursor, with a live strength bar on the next row, the
// requirements on the row after it and a rejection message on the third (all three clamped to
// the buffer's last row; in a window too narrow for them, the bar and the requirements break onto
// more rows and push the ones below down). Enter is refused, with a red message, until
// PasswordMeetsRequirements holds, so the result is never empty. Keys that wait (a paste) are
// taken before one redraw, and a resize draws the entry again at the new width. Returns with the
// cursor at column 0 below the message row; the rows drawn stay on screen.
Platform::SecureString ReadPasswordWithStrengthBar();

}  // namespace Program
