/*
 * Turns a decoded QR image into a mnemonic shown on screen. ImportQrCode decodes the image and
 * maps read, format and memory failures to a red message. It then sends text that starts with
 * kEncryptedQrPrefix to ImportEncryptedQrPayload and tries any other text as a plain mnemonic.
 * ImportEncryptedQrPayload checks the Base64 and the container's magic before it asks for a
 * password. It then loops over password attempts through OpenEncryptedQrPayload until one opens or
 * the user declines a retry. A mnemonic that is found, from either path, is shown by
 * DisplayImportedQrMnemonic.
 */
#include "exchange/qr/qr_code_import.h"

#include <new>
#include <optional>

#include "platform/errors.h"
#include "exchange/passwords/encrypted_container.h"
#include "ui/escape_pressed.h"
#include "exchange/text/mnemonic_text_parsing.h"
#include "exchange/passwords/new_password_entry.h"
#include "exchange/passwords/password_entry.h"
#include "exchange/qr/qr_image_decoding.h"
#include "exchange/qr/qr_payload.h"
#include "platform/console/console.h"
#include "platform/memory/secure_containers.h"
#include "platform/text/base64.h"
#include "platform/text/white_space.h"
#include "ui/colored_write.h"
#include "ui/fitted_layout.h"
#include "ui/retry_prompt.h"
#include "ui/word_grid.h"

namespace Program {

namespace {

using Platform::ConsoleColor;

constexpr const char* kOutOfMemory = "There is not enough memory to decode the image.";

void WaitToReturnToMenu() {
    Platform::Console& console = Platform::CurrentConsole();
    console.Write("Press Any Key To Return To Menu...");
    ReadKeyAfterResult();
}

void ReportAndWait(std::string_view message) {
    WriteParagraphColored(message, ConsoleColor::Red);
    WaitToReturnToMenu();
}

// The mnemonic the container holds, or nothing for a wrong password or a damaged container. A
// container that opens but holds no valid mnemonic is refused like a wrong password.
std::optional<Platform::SecureWords> OpenEncryptedQrPayload(const Platform::SecureBytes& container,
                                                            const Platform::SecureString& password) {
    try {
        // A wrong password and a damaged container both arrive as CryptographicError, so the two
        // cannot be told apart and get the same message.
        const Platform::SecureBytes plaintext = DecryptArgon2AesGcm(container, password);
        return TryParseAndValidateMnemonic(Platform::AsText(plaintext));
    } catch (const CryptographicError&) {
        return std::nullopt;
    }
}

}  // namespace

void ImportQrCode(ImportFile& file) {
    std::optional<Platform::SecureString> text;
    try {
        text = DecodeQrImage(file, EscapePressed);
    } catch (const IoError& error) {
        ReportAndWait(std::string("Could Not Read QR Code: ") + error.what());
        return;
    } catch (const FormatError& error) {
        ReportAndWait(std::string("Could Not Read QR Code: ") + error.what());
        return;
    } catch (const std::bad_alloc&) {
        ReportAndWait(std::string("Could Not Read QR Code: ") + kOutOfMemory);
        return;
    }
    // No text and text of only white space get the same message.
    if (!text || Platform::IsBlank(*text)) {
        ReportAndWait("No QR Code Could Be Decoded From This Image.");
        return;
    }
    // The prefix is tested before the mnemonic parse and compared exactly, so a lower-case prefix,
    // or one with a space in front, is not treated as encrypted.
    if (text->starts_with(kEncryptedQrPrefix)) {
        // Only the part after the prefix is passed on. The view stays valid because text lives
        // until this function returns.
        ImportEncryptedQrPayload(std::string_view(*text).substr(kEncryptedQrPrefix.size()));
        return;
    }
    if (const std::optional<Platform::SecureWords> words = TryParseAndValidateMnemonic(*text)) {
        DisplayImportedQrMnemonic(*words);
        return;
    }
    WriteParagraphColored("The QR Code Was Read, But It Does Not Contain A Supported BIP-39 Mnemonic", ConsoleColor::Red);
    WriteParagraphColored("Or A Supported TVRQR02 Encrypted QR Payload.", ConsoleColor::Red);
    WaitToReturnToMenu();
}

void ImportEncryptedQrPayload(std::string_view base64) {
    Platform::SecureBytes container;
    try {
        container = Platform::DecodeBase64(base64);
    } catch (const FormatError&) {
        ReportAndWait("Encrypted QR Payload Is Corrupted Or Invalid.");
        return;
    }
    // The magic is checked once, before any password prompt, so a container of another format is
    // refused without asking for a password.
    if (!HasEncryptedFileMagic(container)) {
        ReportAndWait("Unsupported Or Invalid Encrypted QR Format.");
        return;
    }
    do {
        // A new password is read on every pass, while the container decoded above is reused.
        if (const std::optional<Platform::SecureWords> words = OpenEncryptedQrPayload(container, ReadDecryptionPassword())) {
            DisplayImportedQrMnemonic(*words);
            return;
        }
        WriteLineColored("Wrong Password Or Damaged Encrypted QR Code.", ConsoleColor::Red);
    } while (AskToRetry("Press Enter To Try Again, Or ESC To Return To Main Menu: "));
}

void DisplayImportedQrMnemonic(std::span<const Platform::SecureString> words) {
    Platform::Console& console = Platform::CurrentConsole();
    console.Clear();
    WriteLineColored("Mnemonic Seed", ConsoleColor::Cyan);
    console.WriteLine();
    // Whole cells only, as many a row as the window holds: six from 96 columns.
    const int perRow = CellsPerRow(console.BufferWidth(), kWordGridCellWidth, kWordGridCellWidth, kWordGridColumns);
    const int top = console.GetCursorPosition().row;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const int index = static_cast<int>(i);
        // Cells fill row by row: with six a row, the eighth word (index 7) starts one cell width
        // from the left, on the row below top.
        console.SetCursorPosition((index % perRow) * kWordGridCellWidth, top + index / perRow);
        const Platform::SecureString cell = FormatWordGridCell(index + 1, words[i]);
        if (i + 1 == words.size()) {
            WriteColored(cell, ConsoleColor::Green);
        } else {
            console.Write(cell);
        }
    }
    // An empty row between the words and the footer, however many rows the words take.
    console.SetCursorPosition(0, top + RowsOfCells(static_cast<int>(words.size()), perRow));
    console.WriteLine();
    WaitToReturnToMenu();
}

}  // namespace Program
