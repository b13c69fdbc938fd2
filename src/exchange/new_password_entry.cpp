/*
 * Reads a new password twice at the console and returns it once both entries are equal. Each typed
 * text is moved into a wiped buffer as soon as it is read.
 */
#include "exchange/new_password_entry.h"

#include "exchange/password_entry.h"
#include "platform/console/console.h"
#include "ui/colored_write.h"

namespace Program {

Platform::SecureBytes TakeSecretText(std::string text) {
    // The buffer is filled before the wipe, so it copies the text while it is still intact.
    Platform::SecureBytes secret = Platform::SecureBytes::FromText(text);
    Platform::SecureWipe(text);
    return secret;
}

Platform::SecureBytes ReadConfirmedNewPassword(std::string_view prompt) {
    Platform::Console& console = Platform::CurrentConsole();
    for (;;) {
        console.Write(prompt);
        Platform::SecureBytes password = TakeSecretText(ReadPasswordWithStrengthBar());
        console.Write("Confirm password: ");
        const Platform::SecureBytes confirmation = TakeSecretText(ReadPassword());
        // On a mismatch, both buffers go out of scope before the next round.
        if (password.view() == confirmation.view()) {
            return password;
        }
        WriteLineColored("Passwords Do Not Match. Please Try Again.", Platform::ConsoleColor::Red);
    }
}

}  // namespace Program
