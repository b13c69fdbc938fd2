#pragma once

namespace Program {

// Asks for the path of an export or QR code image and opens it: an image (by its first bytes) goes
// to the QR code import, any other file to the saved-export import. A blank path returns at once;
// a missing file or a failed read is reported and waits for a key. Returns to the caller (the main
// menu) when the import is over.
void ShowImportMenu();

}  // namespace Program
