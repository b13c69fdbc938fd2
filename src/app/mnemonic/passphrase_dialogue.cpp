/*
 * Asks for a BIP-39 passphrase twice with masked entry and stores it in the shared bip39Passphrase
 * only when both entries match. It then reports the outcome, shows the passphrase status from
 * seed_display and waits for a key through ReadKeyAfterResult.
 */
#include "app/mnemonic/passphrase_dialogue.h"

#include <string>

#include "app/mnemonic/seed_display.h"
#include "core/program_state.h"
#include "exchange/passwords/password_entry.h"
#include "platform/console/console.h"
#include "platform/memory/secure_containers.h"
#include "ui/colored_write.h"
#include "ui/retry_prompt.h"

namespace Program {

void AddBip39Passphrase() {
    Platform::Console& console = Platform::CurrentConsole();
    console.WriteLine("Add A Passphrase");
    console.WriteLine();
    WritePrompt("Enter an empty passphrase to clear the current passphrase.");
    console.WriteLine();
    console.Write("Passphrase: ");
    const Platform::SecureString passphrase = ReadPassword();
    console.Write("Confirm Passphrase: ");
    const Platform::SecureString confirmation = ReadPassword();

    // Two empty entries also match, so the stored passphrase becomes empty and the status below
    // shows OFF.
    if (passphrase == confirmation) {
        bip39Passphrase = passphrase;
        WriteLineColored(bip39Passphrase.empty() ? "\nPassphrase Cleared." : "\nPassphrase Added.",
                         Platform::ConsoleColor::Green);
    } else {
        WriteLineColored("\nPassphrases Do Not Match.", Platform::ConsoleColor::Red);
    }
    console.WriteLine();
    WritePassphraseStatus();
    console.WriteLine();
    console.WriteLine("Press Any Key To Go Back...");
    ReadKeyAfterResult();
}

}  // namespace Program
