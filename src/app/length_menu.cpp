/*
 * Draws the shared mnemonic length menu under a given title and turns a key into its word count;
 * the caller reads the key and decides what any other key does.
 */
#include "app/length_menu.h"

#include "platform/console/console.h"
#include "ui/menu_keys.h"
#include "ui/title_block.h"

namespace Program {

void DrawMnemonicLengthMenu(std::string_view title) {
    Platform::Console& console = Platform::CurrentConsole();
    DrawTitleBlock(title);
    console.WriteLine("Choose Mnemonic Seed Length:");
    console.WriteLine();
    console.WriteLine("1. 12 Words");
    console.WriteLine("2. 18 Words");
    console.WriteLine("3. 24 Words");
    console.Write("\nSelect An Option [1-3] (ESC To Go Back): ");
}

// Key 1 gives 12, key 2 gives 18 and key 3 gives 24; any other key yields no value.
std::optional<std::int32_t> MnemonicLengthForKey(int keyCode) {
    if (IsMenuChoice(keyCode, 1)) {
        return 12;
    }
    if (IsMenuChoice(keyCode, 2)) {
        return 18;
    }
    if (IsMenuChoice(keyCode, 3)) {
        return 24;
    }
    return std::nullopt;
}

}  // namespace Program
