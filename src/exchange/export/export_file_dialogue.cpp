/*
 * Runs the console dialogue that saves the current mnemonic to a file. It gathers, in order, the
 * content, the encryption mode, a password, a file name and a note, then settles what happens when
 * the name is taken, and passes it all to WriteMnemonic. Escape in the check list, Back, a blank
 * name or Cancel each end it early, before any file is written. ResolveExistingFile may replace
 * the path built from the name, and the success message shows the final path. I/O and
 * cryptographic failures are caught and reported, so control returns to the caller.
 */
#include "exchange/export/export_file_dialogue.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "platform/errors.h"
#include "core/program_state.h"
#include "exchange/export/export_content_selection.h"
#include "exchange/files/export_file.h"
#include "exchange/export/export_writing.h"
#include "exchange/passwords/new_password_entry.h"
#include "exchange/export/plaintext_export_warning.h"
#include "platform/console/console.h"
#include "platform/memory/secure_containers.h"
#include "platform/text/unicode.h"
#include "ui/colored_write.h"
#include "ui/menu_keys.h"
#include "ui/retry_prompt.h"

namespace Program {

namespace {

// Back is the third outcome; the caller maps the other two onto ExportEncryption.
enum class ExportMode { Encrypted, Plaintext, Back };

// Offered only while plaintext exports are allowed; a plaintext export needs "OK" typed exactly.
ExportMode AskExportMode() {
    Platform::Console& console = Platform::CurrentConsole();
    // Each pass redraws the whole menu, so an unlisted key or a refused plaintext confirmation
    // simply shows it again.
    for (;;) {
        console.WriteLine("\nExport Options:");
        console.WriteLine();
        console.WriteLine("1. Encrypted (Recommended)");
        console.WriteLine("2. Unencrypted (Unsafe)");
        console.WriteLine("\n3. Back To Menu");
        console.WriteLine();
        console.Write("\n\nSelect Option [1 Recommended]: ");
        const int key = console.ReadKey().key;
        // Enter accepts the recommended option, which is encrypted.
        if (IsMenuChoice(key, 1) || key == Platform::Key::Enter) {
            return ExportMode::Encrypted;
        }
        if (IsMenuChoice(key, 2)) {
            console.WriteLine();
            if (ConfirmPlaintextExport()) {
                return ExportMode::Plaintext;
            }
            console.WriteLine("Unencrypted Export Cancelled.");
        } else if (IsMenuChoice(key, 3) || key == Platform::Key::Escape) {
            return ExportMode::Back;
        }
    }
}

// The name without the white space around it; nothing when it is blank.
std::optional<std::string> TrimmedName(const std::optional<Platform::SecureString>& line) {
    if (!line) {
        return std::nullopt;
    }
    // Trimming runs on decoded code points rather than bytes; for example "  wallet  " becomes
    // "wallet".
    const Platform::SecureU32String characters = Platform::DecodeUtf8(*line);
    std::size_t first = 0;
    std::size_t end = characters.size();
    while (first < end && Platform::IsWhiteSpace(characters[first])) {
        ++first;
    }
    while (end > first && Platform::IsWhiteSpace(characters[end - 1])) {
        --end;
    }
    // A line of only white space trims to nothing and, like a missing line, gives no name.
    if (first == end) {
        return std::nullopt;
    }
    return std::string(Platform::EncodeUtf8(std::u32string_view(characters).substr(first, end - first)));
}

enum class ExistingFileChoice { Overwrite, Append, Cancel };

// Asks until the path names no existing file or the user decides; a new name replaces path.
ExistingFileChoice ResolveExistingFile(std::string& path, ExportEncryption encryption) {
    // Encrypted files get no append option, so there are three choices here and four in plaintext
    // mode, with Cancel always last.
    const bool encrypted = encryption == ExportEncryption::Encrypted;
    Platform::Console& console = Platform::CurrentConsole();
    const std::string extension = encrypted ? ".enc" : ".txt";
    // ExportNameTaken uses lstat, so a symbolic link counts as taken even when it points nowhere,
    // while a directory does not.
    while (ExportNameTaken(path)) {
        console.WriteLine("\nFile Already Exists:");
        console.WriteLine("1. Overwrite");
        console.WriteLine("2. New Name");
        if (encrypted) {
            console.WriteLine("3. Cancel");
        } else {
            console.WriteLine("3. Append To Existing");
            console.WriteLine("4. Cancel");
        }
        console.Write("Select Option: ");
        const int key = console.ReadKey().key;
        if (IsMenuChoice(key, 1)) {
            // Any answer but Y leaves the if chain and reaches the new-name prompt below, just as
            // option 2 does.
            console.WriteLine();
            WriteParagraphColored("WARNING: This Will Replace The Existing File!", Platform::ConsoleColor::Red);
            console.Write("Are You Sure? (Y/N): ");
            // Y with or without Shift: the key code alone decides.
            if (console.ReadKey().key == Platform::Key::Letter('Y')) {
                return ExistingFileChoice::Overwrite;
            }
        } else if (IsMenuChoice(key, encrypted ? 3 : 4)) {
            // Cancel is tested before Append because key 3 means Cancel in encrypted mode.
            console.WriteLine("\nExport Cancelled.");
            return ExistingFileChoice::Cancel;
        } else if (!encrypted && IsMenuChoice(key, 3)) {
            return ExistingFileChoice::Append;
        } else if (!IsMenuChoice(key, 2)) {
            // Unlisted keys show the menu again without asking for a name.
            continue;
        }
        // A new name is taken as typed: no trimming, and an empty one names the bare extension.
        console.Write("\nEnter New Filename: ");
        // The new path goes through the while test again, so a taken name brings back the menu.
        path = std::string(console.ReadLine().value_or(Platform::SecureString())) + extension;
    }
    // Reached only when the path is free, so the caller's plain write creates the file.
    return ExistingFileChoice::Overwrite;
}

void ReportFailedExport(const std::exception& error) {
    // The exception's reason follows the fixed text, and waiting for a key keeps the message
    // visible before the dialogue returns.
    Platform::CurrentConsole().WriteLine();
    WriteParagraphColored("Could Not Export File: " + std::string(error.what()), Platform::ConsoleColor::Red);
    Platform::CurrentConsole().WriteLine("Press Any Key To Go Back...");
    ReadKeyAfterResult();
}

}  // namespace

void ExportMnemonicPrompt() {
    Platform::Console& console = Platform::CurrentConsole();
    // Without advanced options only the mnemonic is exported; the check list, when shown, sets
    // every flag from its marks.
    ExportContent content{.includeMnemonic = true};
    if (advancedWalletOptionsEnabled) {
        console.WriteLine("\nChoose What To Save:");
        console.WriteLine();
        if (!PromptExportContentSelection(content)) {
            return;
        }
    }

    // Encrypted is used unless plaintext exports are allowed, in which case the mode menu decides.
    ExportEncryption encryption = ExportEncryption::Encrypted;
    if (allowUnencryptedExports) {
        const ExportMode mode = AskExportMode();
        if (mode == ExportMode::Back) {
            return;
        }
        encryption = mode == ExportMode::Encrypted ? ExportEncryption::Encrypted : ExportEncryption::Plaintext;
    }
    const bool encrypted = encryption == ExportEncryption::Encrypted;

    Platform::SecureString password;
    if (encrypted) {
        // A plaintext export leaves the password empty. It is read before the file name, so a
        // blank name afterwards still ends the dialogue.
        password = ReadConfirmedNewPassword("\nEnter password: ");
    }

    console.WriteLine();
    WritePrompt("Enter Filename (Without Extension): ");
    const std::optional<std::string> name = TrimmedName(console.ReadLine());
    if (!name) {
        return;
    }
    console.WriteLine();
    WritePrompt("Enter A Note For This Mnemonic Seed (Optional): ");
    const Platform::SecureString note = console.ReadLine().value_or(Platform::SecureString());
    // For example, the name "wallet" gives "wallet.enc" when encrypted and "wallet.txt" otherwise.
    std::string path = *name + (encrypted ? ".enc" : ".txt");

    const ExistingFileChoice choice = ResolveExistingFile(path, encryption);
    if (choice == ExistingFileChoice::Cancel) {
        return;
    }
    // A failed write must not end the program: the mnemonic may not be saved anywhere else yet.
    try {
        // Append is offered only in plaintext mode, so it needs no password.
        if (choice == ExistingFileChoice::Append) {
            WriteMnemonic(ExportTarget::AppendedToPlaintextFile(path), note, content);
        } else if (encrypted) {
            // The target holds only a view of the password, which lives until this function
            // returns.
            WriteMnemonic(ExportTarget::EncryptedFile(path, password), note, content);
        } else {
            WriteMnemonic(ExportTarget::PlaintextFile(path), note, content);
        }
    } catch (const IoError& error) {
        ReportFailedExport(error);
        return;
    } catch (const CryptographicError& error) {
        ReportFailedExport(error);
        return;
    }
    // The path shown includes any new name chosen in ResolveExistingFile.
    ShowExportSuccess(path, encryption);
}

void ShowExportSuccess(const std::string& path, ExportEncryption encryption) {
    const bool encrypted = encryption == ExportEncryption::Encrypted;
    Platform::Console& console = Platform::CurrentConsole();
    console.WriteLine();
    // For example, an encrypted "wallet.enc" gives "Mnemonic Seed Is Encrypted And Saved To
    // wallet.enc", and a plaintext one gives "Mnemonic Seed Saved To wallet.txt".
    WriteParagraphColored("Mnemonic Seed " + std::string(encrypted ? "Is Encrypted And " : "") + "Saved To " + path,
                          Platform::ConsoleColor::Green);
    console.WriteLine("Press Any Key To Go Back...");
    ReadKeyAfterResult();
}

}  // namespace Program
