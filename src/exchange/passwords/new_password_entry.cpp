/*
 * Asks for a new password and its confirmation until the two SecureString entries compare equal,
 * then returns the first. Only the first entry goes through the strength rules; the confirmation
 * is plain masked entry.
 */
#include "exchange/passwords/new_password_entry.h"

#include "exchange/passwords/password_entry.h"
#include "platform/console/console.h"
#include "ui/colored_write.h"

namespace Program {

Platform::SecureString ReadConfirmedNewPassword(std::string_view prompt) {
    Platform::Console& console = Platform::CurrentConsole();
    for (;;) {
        console.Write(prompt);
        Platform::SecureString password = ReadPasswordWithStrengthBar();
        console.Write("Confirm password: ");
        const Platform::SecureString confirmation = ReadPassword();
        if (password == confirmation) {
            return password;
        }
        WriteLineColored("Passwords Do Not Match. Please Try Again.", Platform::ConsoleColor::Red);
    }
}

}  // namespace Program
