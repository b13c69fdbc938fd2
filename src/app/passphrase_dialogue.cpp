/*
 * Reads a BIP-39 passphrase twice in masked form and moves each entry into SecureBytes. It
 * replaces bip39Passphrase only when both entries match, wiping the old value first. It then shows
 * the outcome and the status line from seed_display, and reads the closing key straight from the
 * console.
 */
#include "app/passphrase_dialogue.h"

#include <string>

#include "app/seed_display.h"
#include "core/program_state.h"
#include "exchange/password_entry.h"
#include "platform/console/console.h"
#include "platform/crypto/secure_bytes.h"
#include "ui/colored_write.h"

namespace Program {

namespace {

// The masked entry's text moves into a wiped buffer at once.
Platform::SecureBytes ReadSecret() {
    std::string typed = ReadPassword();
    Platform::SecureBytes secret = Platform::SecureBytes::FromText(typed);
    // After this wipe, the SecureBytes copy is the only holder of the typed text once the function
    // returns.
    Platform::SecureWipe(typed);
    return secret;
}

}  // namespace

void AddBip39Passphrase() {
    Platform::Console& console = Platform::CurrentConsole();
    console.WriteLine("Add A Passphrase");
    console.WriteLine();
    console.WriteLine("Enter an empty passphrase to clear the current passphrase.");
    console.Write("Passphrase: ");
    const Platform::SecureBytes passphrase = ReadSecret();
    console.Write("Confirm Passphrase: ");
    const Platform::SecureBytes confirmation = ReadSecret();

    // The two entries are compared by content through their views. Two empty entries match, which
    // clears the passphrase.
    if (passphrase.view() == confirmation.view()) {
        // The old passphrase is wiped before its storage can be reused or released.
        Platform::SecureWipe(bip39Passphrase);
        bip39Passphrase = passphrase.view();
        WriteLineColored(bip39Passphrase.empty() ? "\nPassphrase Cleared." : "\nPassphrase Added.",
                         Platform::ConsoleColor::Green);
    } else {
        WriteLineColored("\nPassphrases Do Not Match.", Platform::ConsoleColor::Red);
    }
    console.WriteLine();
    WritePassphraseStatus();
    console.WriteLine();
    console.WriteLine("Press Any Key To Go Back...");
    console.ReadKey();
}

}  // namespace Program
