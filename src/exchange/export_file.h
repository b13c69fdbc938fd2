#pragma once

#include <cstdint>
#include <span>
#include <string>

// The file operations of the exports. Export files hold wallet secrets, so every file these
// routines create is readable and writable by its owner only (0600).
namespace Program {

// True when something other than a folder stands at the path (the file existence test).
bool ExportFileExists(const std::string& path);

// True when an export to path would meet something already there: anything but a folder, and
// every symbolic link, also one that leads nowhere or to a folder.
bool ExportNameTaken(const std::string& path);

// Makes the bytes the whole content of the file at path, creating or replacing it. A symbolic link
// is followed: the file it points to is replaced and the link stays. Only a regular file is
// replaced: a folder, device, named pipe or socket is refused and left as it is. The bytes go to
// a new file without a name in the folder of the file replaced, which is flushed to disk, named
// and renamed over it, so a failure at any step leaves an existing file exactly as it was and no
// temporary file behind (where the file system cannot make unnamed files, a named temporary one is
// removed on every way out, an ending signal included); the rename gives the path a file of its
// own, apart from any hard links to the old one. An existing file without write permission (no
// write bit at all, or one the access check refuses) is not replaced. Raises IoError with the path
// and the reason on every failure.
void WriteExportFile(const std::string& path, std::span<const std::uint8_t> bytes);

// Adds the bytes to the end of the file at path (or at the file a link points to), creating it
// when it does not exist, and flushes it to disk. Only a regular file is written, as above; no
// open waits for a reader or a device. The file ends up readable and writable by its owner only (0600), also one that was
// open to others before. A failure leaves the file as it was: its old bytes, length and mode (and
// no file when the append created it). An existing file without write permission is refused as
// above. Raises IoError with the path and the reason on every failure.
void AppendToExportFile(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace Program
