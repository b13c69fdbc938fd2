/*
 * Draws the settings as four selectable rows and acts on Enter: toggling a setting, opening its
 * help box, running the export warning or showing the credits. The selection state lives only
 * inside ShowSettings. The screen is drawn in full after each key, so every change shows at once.
 * The setting flags themselves are defined outside this file and outlive the screen.
 */
#include "app/menus/settings_screen.h"

#include <string_view>

#include "app/help/credits_screen.h"
#include "app/help/help_texts.h"
#include "core/program_state.h"
#include "platform/console/console.h"
#include "platform/memory/secure_containers.h"
#include "ui/colored_write.h"
#include "ui/fitted_layout.h"
#include "ui/title_block.h"

namespace Program {

namespace {

using Platform::ConsoleColor;
namespace Key = Platform::Key;

// These give the row order on screen. Up and Down wrap modulo kRowCount, so the values must stay 0
// to kRowCount - 1, with Credits last because it is Select's default case.
constexpr int kWordCycleRow = 0;
constexpr int kUnencryptedExportsRow = 1;
constexpr int kAdvancedWalletRow = 2;
constexpr int kCreditsRow = 3;
constexpr int kRowCount = 4;

// Lives while the screen runs; every visit starts on the first row's value.
struct SettingsSelection {
    int row = kWordCycleRow;
    // Whether the Help item rather than the value is selected. It only matters on the matching row
    // and is cleared whenever the row changes.
    bool wordCycleHelp = false;
    bool advancedWalletHelp = false;
};

void WriteMarker(bool selected) { WriteColored(selected ? "> " : "  ", ConsoleColor::Yellow); }

void WriteValue(bool on) {
    Platform::CurrentConsole().Write("  [");
    WriteColored(on ? "ON" : "OFF", on ? ConsoleColor::Green : ConsoleColor::Red);
}

// At most one of the two markers is drawn, and only on the selected row: the value's marker when
// the help flag is off, Help's marker when it is on.
void WriteSettingWithHelp(std::string_view label, bool on, bool rowSelected, bool helpSelected) {
    Platform::Console& console = Platform::CurrentConsole();
    WriteMarker(rowSelected && !helpSelected);
    console.Write(label);
    WriteValue(on);
    console.Write("]     ");
    WriteMarker(rowSelected && helpSelected);
    console.WriteLine("Help");
}

void DrawSettings(const SettingsSelection& selection) {
    Platform::Console& console = Platform::CurrentConsole();
    DrawTitleBlock("Settings");
    WriteSettingWithHelp("Word Cycle Manual Entropy Calculation", wordCycleManualEntropyEnabled,
                         selection.row == kWordCycleRow, selection.wordCycleHelp);
    WriteMarker(selection.row == kUnencryptedExportsRow);
    console.Write("Allow Unencrypted Exports");
    WriteValue(allowUnencryptedExports);
    console.WriteLine("]");
    WriteSettingWithHelp("Enable Advanced Wallet Options", advancedWalletOptionsEnabled,
                         selection.row == kAdvancedWalletRow, selection.advancedWalletHelp);
    WriteMarker(selection.row == kCreditsRow);
    console.WriteLine("Credits");
    console.WriteLine();
    // The hint is broken at ". " to fit the buffer width, and each piece is written as a dark-grey
    // paragraph.
    for (const std::string& sentence :
         BreakLine("Use Up/Down to select a row. Use Left/Right to select a setting or its Help option.", ". ",
                   console.BufferWidth())) {
        WriteParagraphColored(sentence, ConsoleColor::DarkGray);
    }
    WriteColored("[Enter] Select   [ESC] Exit Settings", ConsoleColor::Yellow);
}

void Select(SettingsSelection& selection) {
    switch (selection.row) {
        case kWordCycleRow:
            if (selection.wordCycleHelp) {
                ShowWordCycleSettingsHelp();
            } else {
                wordCycleManualEntropyEnabled = !wordCycleManualEntropyEnabled;
            }
            break;
        case kUnencryptedExportsRow:
            // Switching plaintext exports off needs no question; on needs the accepted warning.
            if (allowUnencryptedExports) {
                allowUnencryptedExports = false;
            } else if (ShowUnencryptedExportWarning()) {
                allowUnencryptedExports = true;
            }
            break;
        case kAdvancedWalletRow:
            if (selection.advancedWalletHelp) {
                ShowAdvancedWalletInformationHelp();
            } else {
                advancedWalletOptionsEnabled = !advancedWalletOptionsEnabled;
                // Switching off also empties bip39Passphrase, so switching back on starts without
                // a passphrase.
                if (!advancedWalletOptionsEnabled) {
                    bip39Passphrase.clear();
                }
            }
            break;
        default:
            ShowCredits();
            break;
    }
}

}  // namespace

void ShowSettings() {
    Platform::Console& console = Platform::CurrentConsole();
    SettingsSelection selection;
    for (;;) {
        DrawSettings(selection);
        const int key = console.ReadKey().key;
        if (key == Key::UpArrow || key == Key::DownArrow) {
            // Up adds kRowCount - 1, which is one step back modulo 4: from row 0, Up gives (0 + 3)
            // % 4 = 3, which is Credits, and Down from row 3 gives 0.
            selection.row = (selection.row + (key == Key::UpArrow ? kRowCount - 1 : 1)) % kRowCount;
            // A row is always entered on its value.
            selection.wordCycleHelp = selection.wordCycleHelp && selection.row == kWordCycleRow;
            selection.advancedWalletHelp = selection.advancedWalletHelp && selection.row == kAdvancedWalletRow;
        } else if ((key == Key::LeftArrow || key == Key::RightArrow) && selection.row == kWordCycleRow) {
            selection.wordCycleHelp = key == Key::RightArrow;
        } else if ((key == Key::LeftArrow || key == Key::RightArrow) && selection.row == kAdvancedWalletRow) {
            selection.advancedWalletHelp = key == Key::RightArrow;
        } else if (key == Key::Enter) {
            Select(selection);
        } else if (key == Key::Escape) {
            return;
        }
    }
}

}  // namespace Program
