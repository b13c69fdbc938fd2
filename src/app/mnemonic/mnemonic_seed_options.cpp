/*
 * Runs the options menu under a generator's result, in a fixed screen area that starts at the
 * cursor row when the menu opens. Each pass blanks that area, draws the item list for the current
 * advanced setting and reads one key. The chosen item's screen is drawn in the blanked area, and
 * the menu comes back when that item returns.
 */
#include "app/mnemonic/mnemonic_seed_options.h"

#include <algorithm>
#include <mutex>

#include "app/mnemonic/passphrase_dialogue.h"
#include "app/mnemonic/seed_display.h"
#include "core/program_state.h"
#include "exchange/export/export_file_dialogue.h"
#include "exchange/qr/qr_code_export.h"
#include "platform/console/console.h"
#include "platform/errors.h"
#include "ui/colored_write.h"
#include "ui/console_line.h"
#include "ui/menu_keys.h"

namespace Program {

void MnemonicSeedOptionsMenu() {
    Platform::Console& console = Platform::CurrentConsole();
    const int startRow = console.GetCursorPosition().row;
    for (;;) {
        ClearOptionArea(startRow);
        DrawMnemonicSeedOptionsMenu();
        console.Write("Select Option: ");
        const int key = console.ReadKey().key;
        // Read once per key so the exit number and the item checks match the list just drawn: the
        // exit is 6 when advanced options are on, otherwise 3.
        const bool advanced = advancedWalletOptionsEnabled;
        if (IsMenuChoice(key, advanced ? 6 : 3)) {
            return;
        }
        // Cleared again so the chosen item draws from the start row instead of below the menu.
        ClearOptionArea(startRow);
        if (IsMenuChoice(key, 1)) {
            ExportMnemonicPrompt();
        } else if (IsMenuChoice(key, 2)) {
            ExportMnemonicQrCode();
        } else if (advanced && IsMenuChoice(key, 3)) {
            ShowBip39Seed();
        } else if (advanced && IsMenuChoice(key, 4)) {
            ShowBip32RootKey();
        } else if (advanced && IsMenuChoice(key, 5)) {
            AddBip39Passphrase();
        } else {
            WriteLineColored(advanced ? "Invalid Selection. Please Select 1-6." : "Invalid Selection. Please Select 1-3.",
                             Platform::ConsoleColor::Red);
            console.WriteLine("Press Any Key To Go Back...");
            console.ReadKey();
        }
    }
}

void DrawMnemonicSeedOptionsMenu() {
    Platform::Console& console = Platform::CurrentConsole();
    console.WriteLine("Mnemonic Seed Options");
    console.WriteLine();
    console.WriteLine("1. Export To File");
    console.WriteLine("2. Export QR Code");
    if (advancedWalletOptionsEnabled) {
        console.WriteLine("3. Show BIP-39 Seed");
        console.WriteLine("4. Show BIP-32 Root Key");
        console.WriteLine("5. Add A Passphrase");
        console.WriteLine();
        console.WriteLine("6. Main Menu");
    } else {
        console.WriteLine();
        console.WriteLine("3. Main Menu");
    }
    console.WriteLine();
}

void ClearOptionArea(int startRow) {
    Platform::Console& console = Platform::CurrentConsole();
    std::lock_guard lock(consoleLock);
    // The last row is the lower of the buffer's last row and the window's bottom row. For example,
    // a 300-row buffer shown from row 250 in a 40-row window gives min(299, 289) = 289.
    const int lastRow = std::min(console.BufferHeight() - 1, console.WindowTop() + console.WindowHeight() - 1);
    try {
        for (int row = startRow; row <= lastRow; ++row) {
            ClearBufferRow(row, LeaveCursor::AfterSpaces);
        }
    } catch (const OutOfRangeError&) {
        // The buffer shrank under the area: the rows it still holds are blank, which is enough.
    }
    console.SetCursorPosition(0, startRow);
}

}  // namespace Program
