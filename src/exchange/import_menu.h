#pragma once

namespace Program {

// Asks for the path of an export or QR code image and opens it.
void ShowImportMenu();

}  // namespace Program
