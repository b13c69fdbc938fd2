#include "exchange/import/import_menu.h"

#include <new>
#include <optional>
#include <string>

#include "platform/errors.h"
#include "exchange/files/export_file.h"
#include "exchange/files/image_file_signature.h"
#include "exchange/files/import_file.h"
#include "exchange/files/import_path.h"
#include "exchange/qr/qr_code_import.h"
#include "exchange/import/saved_export_import.h"
#include "platform/console/console.h"
#include "platform/memory/stack_wipe.h"
#include "platform/text/white_space.h"
#include "ui/colored_write.h"
#include "ui/retry_prompt.h"
#include "ui/title_block.h"

namespace Program {

namespace {

void ReportAndWait(const std::string& message) {
    WriteParagraphColored(message, Platform::ConsoleColor::Red);
    Platform::Console& console = Platform::CurrentConsole();
    console.WriteLine("Press Any Key To Return To Menu...");
    ReadKeyAfterResult();
}

// Opens the file once and hands it to the import that its head calls for; a failed open or
// read of the head is reported here.
void ImportChosenFile(const std::string& path) {
    // Checking and showing what a file holds leaves its secrets in the frames of those calls.
    const Platform::StackWipe stackWipe;
    std::optional<ImportFile> file;
    try {
        file.emplace(path);
    } catch (const IoError& error) {
        ReportAndWait(std::string("Could Not Read File: ") + error.what());
        return;
    }
    if (LooksLikeImageFile(file->Head())) {
        ImportQrCode(*file);
    } else {
        ImportSavedFile(*file);
    }
}

}  // namespace

void ShowImportMenu() {
    Platform::Console& console = Platform::CurrentConsole();
    DrawTitleBlock("Decrypt Exported File");
    WritePrompt("Enter The Path To Exported File Or QR Code: ");
    const std::string path = CleanImportPath(console.ReadPath().value_or(Platform::SecureString()));
    if (Platform::IsBlank(path)) {
        return;
    }
    if (!ExportFileExists(path)) {
        ReportAndWait("File Does Not Exist.");
        return;
    }
    // Memory running out anywhere in an import is reported like a failed read, and the program
    // goes on.
    try {
        ImportChosenFile(path);
    } catch (const std::bad_alloc&) {
        ReportAndWait("Could Not Read File: There is not enough memory to read the file.");
    }
}

}  // namespace Program
