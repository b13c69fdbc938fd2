/*
 * Draws the mnemonic length menu and turns its keys into word counts. PromptMnemonicLength loops:
 * it draws the menu, reads one key, and returns a length or leaves on Escape.
 */
#include "app/generators/length_menu.h"

#include "platform/console/console.h"
#include "ui/colored_write.h"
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
    console.WriteLine();
    WritePrompt("Select An Option [1-3] (ESC To Go Back): ");
}

// Choices are tried in the order 1, 2, 3: key '2' gives 18, and any other key gives nothing.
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

std::optional<std::int32_t> PromptMnemonicLength() {
    Platform::Console& console = Platform::CurrentConsole();
    for (;;) {
        // The whole menu is drawn again on every pass, including after the message for an invalid
        // key.
        DrawMnemonicLengthMenu("Tavrolin");
        const int key = console.ReadKey().key;
        if (const auto length = MnemonicLengthForKey(key)) {
            return length;
        }
        if (key == Platform::Key::Escape) {
            return std::nullopt;
        }
        // Any other key, such as '4', reaches here. The red message then waits for Enter (back to
        // the menu) or Escape; every other key is ignored.
        console.WriteLine();
        WriteParagraphColored("Invalid Selection. Press Enter To Try Again, or ESC To Go Back.", Platform::ConsoleColor::Red);
        for (;;) {
            const int next = console.ReadKey().key;
            if (next == Platform::Key::Enter) {
                break;
            }
            if (next == Platform::Key::Escape) {
                return std::nullopt;
            }
        }
    }
}

}  // namespace Program
