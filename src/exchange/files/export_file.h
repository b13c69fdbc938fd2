#pragma once

#include <string>

// What the exports and the import ask of the file system before they write or read: whether a
// name is taken. The writing itself is the platform's (Platform::ReplaceFile,
// Platform::AppendToFile), which makes every file it writes readable and writable by its owner
// only (0600).
namespace Program {

// True when something other than a folder stands at the path (the file existence test).
bool ExportFileExists(const std::string& path);

// True when an export to path would meet something already there: anything but a folder, and
// every symbolic link, also one that leads nowhere or to a folder.
bool ExportNameTaken(const std::string& path);

}  // namespace Program
