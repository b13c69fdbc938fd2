#pragma once

#include <cstdint>
#include <span>
#include <string>

// The file operations of the exports. Export files hold wallet secrets, so every file these
// routines write is readable and writable by its owner only (0600); the file mechanics are the
// platform's.
namespace Program {

// True when something other than a folder stands at the path (the file existence test).
bool ExportFileExists(const std::string& path);

// True when an export to path would meet something already there: anything but a folder, and
// every symbolic link, also one that leads nowhere or to a folder.
bool ExportNameTaken(const std::string& path);

// Makes the bytes the whole content of the export file at path, creating or replacing it, as
// Platform::ReplaceFile says: the file is 0600, and no step of the write leaves anything but the
// old file or the new one. Raises IoError with the path and the reason on every failure.
void WriteExportFile(const std::string& path, std::span<const std::uint8_t> bytes);

// Adds the bytes to the end of the export file at path, creating it when it does not exist, as
// Platform::AppendToFile says: the file ends up 0600, and a failure leaves it as it was. Raises
// IoError with the path and the reason on every failure.
void AppendToExportFile(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace Program
