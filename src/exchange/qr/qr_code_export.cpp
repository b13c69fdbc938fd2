/*
 * Drives the console dialogue that writes the current mnemonic sentence to a PNG QR code file.
 * ExportMnemonicQrCode picks the encrypted or the plaintext path, through a menu only when
 * allowUnencryptedExports is set. Both paths read a file name through ReadQrImagePath. Each then
 * runs its encode-and-write steps inside RunReportingFailure, so errors of the four caught kinds
 * end in a red message instead of leaving the dialogue. The encrypted path seals the sentence with
 * a password and puts kEncryptedQrPrefix before the Base64 container; the plaintext path encodes
 * the sentence as it is.
 */
#include "exchange/qr/qr_code_export.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/program_state.h"
#include "core/seed_derivation.h"
#include "exchange/passwords/encrypted_container.h"
#include "platform/files/file_replace.h"
#include "exchange/passwords/new_password_entry.h"
#include "exchange/export/plaintext_export_warning.h"
#include "exchange/qr/qr_code_png.h"
#include "exchange/qr/qr_payload.h"
#include "platform/errors.h"
#include "platform/console/console.h"
#include "platform/memory/secure_containers.h"
#include "platform/text/base64.h"
#include "platform/text/white_space.h"
#include "ui/colored_write.h"
#include "ui/menu_keys.h"
#include "ui/retry_prompt.h"

namespace Program {

namespace {

using Platform::ConsoleColor;

// The typed name without the white space around it and with ".png" appended; none when the line
// is missing or blank.
std::optional<std::string> ReadQrImagePath() {
    Platform::Console& console = Platform::CurrentConsole();
    WritePrompt("Enter Filename (Without Extension): ");
    const std::optional<Platform::SecureString> line = console.ReadLine();
    // A null line (input ended) and a blank line both give none, so the callers return without
    // writing a file or waiting for a key.
    if (!line || Platform::IsBlank(*line)) {
        return std::nullopt;
    }
    // Only the white space around the name is dropped: "  my backup " becomes "my backup.png", and
    // the inner space stays.
    return std::string(Platform::TrimWhiteSpace(*line)) + ".png";
}

// Runs the steps of an export. An error of the kinds they raise (the cipher's, the QR encoder's,
// the file system's) is shown in red behind the failure text.
template <typename Steps>
void RunReportingFailure(std::string_view failure, const Steps& steps) {
    const auto report = [failure](const std::runtime_error& error) {
        Platform::CurrentConsole().WriteLine();
        WriteParagraphColored(std::string(failure) + error.what(), ConsoleColor::Red);
    };
    // Errors of any other type are not caught here and pass on to the caller.
    try {
        steps();
    } catch (const ArgumentError& error) {
        report(error);
    } catch (const CryptographicError& error) {
        report(error);
    } catch (const FormatError& error) {
        report(error);
    } catch (const IoError& error) {
        report(error);
    }
}

void WaitToGoBack() {
    Platform::Console& console = Platform::CurrentConsole();
    console.Write("Press Any Key To Go Back...");
    ReadKeyAfterResult();
}

}  // namespace

void ExportMnemonicQrCode() {
    // Without the flag the menu is skipped, so the plaintext option cannot be reached.
    if (!allowUnencryptedExports) {
        ExportEncryptedMnemonicQrCode();
        return;
    }
    Platform::Console& console = Platform::CurrentConsole();
    for (;;) {
        console.WriteLine("QR Code Export Options:");
        console.WriteLine();
        for (const std::string_view item :
             {"1. Encrypted - Argon2id + AES-GCM (Recommended)", "2. Unencrypted - Plaintext Mnemonic [Unsafe]"}) {
            WritePrompt(item);
            console.WriteLine();
        }
        console.WriteLine();
        console.WriteLine("3. Back To Menu");
        console.WriteLine();
        console.Write("Select Option [1 Recommended]: ");
        const int key = console.ReadKey().key;
        console.WriteLine();
        // Enter takes the recommended encrypted choice. An unrecognised key prints the red line,
        // and the next pass redraws the whole menu.
        if (IsMenuChoice(key, 1) || key == Platform::Key::Enter) {
            ExportEncryptedMnemonicQrCode();
            return;
        }
        if (IsMenuChoice(key, 2)) {
            ExportUnencryptedMnemonicQrCode();
            return;
        }
        if (IsMenuChoice(key, 3) || key == Platform::Key::Escape) {
            return;
        }
        WriteLineColored("Invalid Selection. Please Try Again.", ConsoleColor::Red);
        console.WriteLine();
    }
}

void ExportEncryptedMnemonicQrCode() {
    Platform::Console& console = Platform::CurrentConsole();
    WriteParagraphColored("Standard Wallet Apps Cannot Import This QR Code Directly.", ConsoleColor::Yellow);
    WriteParagraphColored("You Must Decrypt It With A Compatible Version Of This Application And The Password.",
                          ConsoleColor::Yellow);
    console.WriteLine();
    // The password is read before the file name, so a blank name throws away a password that was
    // already confirmed.
    const Platform::SecureString password = ReadConfirmedNewPassword("Enter password: ");
    const std::optional<std::string> path = ReadQrImagePath();
    if (!path) {
        return;
    }
    // Every buffer below holds the mnemonic or its sealed form; each is wiped when it goes out of
    // scope, on success and on failure alike.
    RunReportingFailure("Could Not Export Encrypted QR Code: ", [&] {
        const Platform::SecureString plaintext = GetMnemonicSentence();
        // The container is binary; it is Base64-encoded below so that the payload is text behind
        // the prefix.
        const Platform::SecureBytes container = EncryptAES(Platform::AsBytes(plaintext), password);
        Platform::SecureString payload(kEncryptedQrPrefix);
        payload += Platform::EncodeBase64(container);
        const Platform::SecureBytes png = RenderQrCodePng(payload);
        // The success line is written only after ReplaceFile returns; if any earlier step raises,
        // nothing after it in this lambda runs.
        Platform::ReplaceFile(*path, png);
        Platform::CurrentConsole().WriteLine();
        WriteParagraphColored("Encrypted Mnemonic Seed QR Code Saved To " + *path, ConsoleColor::Green);
    });
    // Reached after a success and after a reported failure alike.
    WaitToGoBack();
}

void ExportUnencryptedMnemonicQrCode() {
    // Anything but confirmation prints the cancel line and returns before a file name is asked
    // for.
    if (!ConfirmPlaintextExport()) {
        Platform::CurrentConsole().WriteLine("QR Export Cancelled.");
        return;
    }
    const std::optional<std::string> path = ReadQrImagePath();
    if (!path) {
        return;
    }
    RunReportingFailure("Could Not Export QR Code: ", [&] {
        // The sentence goes into the QR code unchanged and without a prefix, which is why
        // ImportQrCode can try such text directly as a mnemonic.
        const Platform::SecureBytes png = RenderQrCodePng(GetMnemonicSentence());
        Platform::ReplaceFile(*path, png);
        Platform::CurrentConsole().WriteLine();
        WriteParagraphColored("Mnemonic Seed QR Code Saved To " + *path, ConsoleColor::Green);
    });
    WaitToGoBack();
}

}  // namespace Program
