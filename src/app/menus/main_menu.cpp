/*
 * Hides the cursor and loops over the main menu. It starts generation, import, verification or
 * settings, and draws the menu again when each of them returns.
 */
#include "app/menus/main_menu.h"

#include <cstdlib>

#include "app/menus/generation_menus.h"
#include "app/menus/settings_screen.h"
#include "app/mnemonic/mnemonic_verification.h"
#include "core/program_state.h"
#include "exchange/import/import_menu.h"
#include "platform/console/console.h"
#include "ui/menu_keys.h"
#include "ui/title_block.h"

namespace Program {

void Main() {
    Platform::CurrentConsole().SetCursorVisible(false);
    ShowMenu();
}

void ShowMenu() {
    Platform::Console& console = Platform::CurrentConsole();
    for (;;) {
        DrawTitleBlock("Tavrolin");
        console.WriteLine("1. Generate");
        console.WriteLine("2. Decrypt");
        console.WriteLine("3. Verify");
        console.WriteLine("4. Settings");
        console.WriteLine("5. Exit");
        console.Write("\nSelect An Option: ");

        // Keys other than 1 to 5 are ignored, and the menu is simply drawn again.
        const int key = console.ReadKey().key;
        if (IsMenuChoice(key, 1)) {
            StartGenerator();
            // Back at the main menu nothing can show or export the mnemonic any more.
            WipeCurrentMnemonic();
        } else if (IsMenuChoice(key, 2)) {
            ShowImportMenu();
        } else if (IsMenuChoice(key, 3)) {
            VerifyMnemonicSeed();
        } else if (IsMenuChoice(key, 4)) {
            ShowSettings();
        } else if (IsMenuChoice(key, 5)) {
            // Ends the process from inside the loop, which has no other exit.
            std::exit(0);
        }
    }
}

}  // namespace Program
