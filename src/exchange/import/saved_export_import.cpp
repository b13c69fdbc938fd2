#include "exchange/import/saved_export_import.h"

#include <optional>
#include <string>
#include <string_view>

#include "platform/errors.h"
#include "exchange/passwords/encrypted_container.h"
#include "ui/escape_pressed.h"
#include "exchange/text/export_text_lines.h"
#include "exchange/text/exported_content_checks.h"
#include "exchange/files/import_file.h"
#include "exchange/files/import_file_lines.h"
#include "exchange/import/imported_content_display.h"
#include "exchange/passwords/password_entry.h"
#include "platform/console/console.h"
#include "platform/memory/secure_containers.h"
#include "platform/text/unicode.h"
#include "ui/colored_write.h"
#include "ui/retry_prompt.h"

namespace Program {

namespace {

using Platform::ConsoleColor;

constexpr std::string_view kReturnPrompt = "Press Any Key To Return To Menu...";
constexpr std::string_view kContainerTooLarge =
    "The encrypted file is too large: an encrypted export holds a few KB, and files of more than 64 MiB are "
    "not opened.";

void WaitForReturnKey() {
    Platform::Console& console = Platform::CurrentConsole();
    console.WriteLine(kReturnPrompt);
    ReadKeyAfterResult();
}

// Read as a stream of lines, once: the recognizer looks at every byte as it is read, and the
// screen reads the lines that can change what it shows; the screen is shown only when the whole
// text is recognised.
void ImportPlaintextExport(ImportFile& file) {
    ExportedContentRecognizer recognizer;
    ImportedContentScreen screen;
    ImportFileLines lines(file, kMaxShownLineBytes, [&](std::string_view bytes) { recognizer.Add(bytes); },
                          EscapePressed);
    // Which lines can change the screen changes only when it reads one.
    LineFilter wanted = screen.WantedLines();
    // Ill-formed lines are decoded here, in storage kept from line to line.
    Platform::SecureString decoded;
    // The newest blocks are shown, so every line is read, if only by the recognizer.
    while (const std::optional<std::string_view> line = lines.Next(wanted)) {
        screen.AddLine(DecodeExportLine(*line, decoded));
        wanted = screen.WantedLines();
    }
    // Escape gives the import up: back to the menu, with nothing shown.
    if (lines.Stopped()) {
        return;
    }
    if (recognizer.Recognized()) {
        screen.Show();
        return;
    }
    WriteParagraphColored("Unsupported File Format. Only TVRARG02 Argon2id + AES-GCM encrypted exports or "
                          "recognized plaintext exports are supported.",
                          ConsoleColor::Red);
    WaitForReturnKey();
}

// What came of opening an encrypted export with a password.
enum class Opened { Shown, InvalidChecksum, Refused };

// Decrypts the export and shows it when it holds a supported export whose mnemonics are valid.
// Nothing of a refused content stays in memory while the user decides what to do next.
Opened OpenEncryptedExport(const Platform::SecureBytes& fileBytes, const Platform::SecureString& password) {
    Platform::SecureBytes plaintext;
    try {
        plaintext = DecryptArgon2AesGcm(fileBytes, password);
    } catch (const CryptographicError&) {
        return Opened::Refused;
    }
    const Platform::SecureString text = DecodeExportText(plaintext);
    plaintext.clear();
    if (!LooksLikeExportedContent(text)) {
        return Opened::Refused;
    }
    if (!ValidateExportedMnemonicChecksums(text)) {
        return Opened::InvalidChecksum;
    }
    DisplayImportedContent(text);
    return Opened::Shown;
}

void ImportEncryptedExport(const Platform::SecureBytes& fileBytes) {
    for (;;) {
        switch (OpenEncryptedExport(fileBytes, ReadDecryptionPassword())) {
            case Opened::Shown:
                return;
            case Opened::InvalidChecksum:
                WriteLineColored("Decrypted File Contains An Invalid BIP-39 Mnemonic Checksum.", ConsoleColor::Red);
                WaitForReturnKey();
                return;
            case Opened::Refused:
                WriteLineColored("Wrong Password Or Damaged Encrypted File.", ConsoleColor::Red);
                break;
        }
        if (!AskToRetry("Press Enter To Try Again, Or ESC To Go Back: ")) {
            return;
        }
    }
}

}  // namespace

void ImportSavedFile(ImportFile& file) {
    try {
        if (HasEncryptedFileMagic(file.Head())) {
            const Platform::SecureBytes fileBytes = file.ReadRest(kMaxEncryptedImportSize, kContainerTooLarge);
            ImportEncryptedExport(fileBytes);
        } else {
            ImportPlaintextExport(file);
        }
    } catch (const IoError& error) {
        WriteParagraphColored(std::string("Could Not Read File: ") + error.what(), ConsoleColor::Red);
        WaitForReturnKey();
    }
}

}  // namespace Program
