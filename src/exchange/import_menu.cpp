/*
 * Runs the import menu. It asks for a path and returns at once on a blank answer. Otherwise it
 * checks that the file exists, reads it whole once to tell an image from anything else, and hands
 * the path to the QR code import or to the saved export import. Each failure is reported in red,
 * followed by a wait for a key.
 */
#include "exchange/import_menu.h"

#include <optional>
#include <string>

#include "platform/errors.h"
#include "exchange/export_file.h"
#include "exchange/image_file_signature.h"
#include "exchange/import_file.h"
#include "exchange/import_path.h"
#include "exchange/qr_code_import.h"
#include "exchange/saved_export_import.h"
#include "platform/console/console.h"
#include "platform/text/white_space.h"
#include "ui/colored_write.h"
#include "ui/title_block.h"

namespace Program {

namespace {

void ReportAndWait(const std::string& message) {
    WriteLineColored(message, Platform::ConsoleColor::Red);
    Platform::Console& console = Platform::CurrentConsole();
    console.WriteLine("Press Any Key To Return To Menu...");
    console.ReadKey();
}

// Reads the file to tell an image from anything else; none when the read failed (reported).
// The content serves only this test and is released at once.
std::optional<bool> ReadIsImage(const std::string& path) {
    try {
        // This read serves only the image test, and its bytes are released when the call returns;
        // the chosen import reads the file again.
        return LooksLikeImageFile(ReadImportFile(path));
    } catch (const IoError& error) {
        ReportAndWait(std::string("Could Not Read File: ") + error.what());
        return std::nullopt;
    }
}

}  // namespace

void ShowImportMenu() {
    Platform::Console& console = Platform::CurrentConsole();
    DrawTitleBlock("Decrypt Exported File");
    console.Write("Enter The Path To Exported File Or QR Code: ");
    // A console read that yields nothing counts as an empty answer, which returns without a
    // message.
    const std::string path = CleanImportPath(console.ReadLine().value_or(std::string()));
    if (Platform::IsBlank(path)) {
        return;
    }
    if (!ExportFileExists(path)) {
        ReportAndWait("File Does Not Exist.");
        return;
    }
    // A failed read was already reported and waited on, so nothing more is said.
    const std::optional<bool> isImage = ReadIsImage(path);
    if (!isImage) {
        return;
    }
    if (*isImage) {
        ImportQrCode(path);
    } else {
        ImportSavedFile(path);
    }
}

}  // namespace Program
