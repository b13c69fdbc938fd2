#pragma once

namespace Program {

// The help box of the word cycle's manual entropy setting; returns when the user leaves it with
// Escape.
void ShowWordCycleSettingsHelp();

// The help box of the advanced wallet options setting; returns when the user leaves it with
// Escape.
void ShowAdvancedWalletInformationHelp();

// The warning shown before plaintext exports are allowed. True only when the user selected
// ACCEPT on its last page and pressed Enter; false for DECLINE or Escape.
bool ShowUnencryptedExportWarning();

}  // namespace Program
