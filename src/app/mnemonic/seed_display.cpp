/*
 * Shows secrets derived from the current mnemonic: the BIP-39 seed as hex and the BIP-32 root key.
 * Both go through one shared screen layout that ends with the passphrase status and a key wait.
 * Each call runs DeriveBip39Seed again, so the screen shows what it gives at that moment, after
 * any change of the passphrase.
 */
#include "app/mnemonic/seed_display.h"

#include <string>
#include <string_view>

#include "core/master_key.h"
#include "core/program_state.h"
#include "core/seed_derivation.h"
#include "core/seed_hex.h"
#include "platform/console/console.h"
#include "platform/memory/secure_containers.h"
#include "platform/errors.h"
#include "ui/colored_write.h"
#include "ui/retry_prompt.h"

namespace Program {

namespace {

// The shared layout of both secret screens: heading, blank line, the value, blank line, passphrase
// status, blank line, then the back prompt and a key wait.
void ShowSecretScreen(std::string_view heading, std::string_view value) {
    Platform::Console& console = Platform::CurrentConsole();
    console.WriteLine(heading);
    console.WriteLine();
    console.WriteLine(value);
    console.WriteLine();
    WritePassphraseStatus();
    console.WriteLine();
    console.WriteLine("Press Any Key To Go Back...");
    ReadKeyAfterResult();
}

}  // namespace

void WritePassphraseStatus() {
    Platform::Console& console = Platform::CurrentConsole();
    console.Write("Passphrase: ");
    if (bip39Passphrase.empty()) {
        WriteColored("OFF", Platform::ConsoleColor::Red);
    } else {
        WriteColored("ON", Platform::ConsoleColor::Green);
    }
    console.WriteLine();
}

void ShowBip39Seed() {
    const Platform::SecureBytes seed = DeriveBip39Seed();
    const Platform::SecureBytes hex = FormatSeedHex(seed);
    ShowSecretScreen("BIP-39 Seed", Platform::AsText(hex));
}

void ShowBip32RootKey() {
    Platform::Console& console = Platform::CurrentConsole();
    const Platform::SecureBytes seed = DeriveBip39Seed();
    Platform::SecureString rootKey;
    // Only CryptographicError is caught here; its message replaces the screen in red and no key is
    // shown. Any other exception passes to the caller.
    try {
        rootKey = DeriveBip32MasterExtendedPrivateKey(seed);
    } catch (const CryptographicError& error) {
        WriteParagraphColored(error.what(), Platform::ConsoleColor::Red);
        console.WriteLine("Press Any Key To Go Back...");
        ReadKeyAfterResult();
        return;
    }
    ShowSecretScreen("BIP-32 Root Key", rootKey);
}

}  // namespace Program
