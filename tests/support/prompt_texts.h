#pragma once

#include <string>

// Texts of the screens that several screen tests look for, as the rows show them.

// The last line of the import menu's refusals and of the saved-export and QR imports.
inline const std::string kReturnToMenuFooter = "Press Any Key To Return To Menu...";

// The closing line of the imported content display.
inline const std::string kImportedContentClosing = "Press any key to return to menu...";
