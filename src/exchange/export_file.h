#pragma once

#include <cstdint>
#include <span>
#include <string>

// The file operations of the exports. Export files hold wallet secrets, so every file these
// routines create is readable and writable by its owner only (0600).
namespace Program {

// True when something other than a folder stands at the path (the file existence test).
bool ExportFileExists(const std::string& path);

// Makes the bytes the whole content of the file at path, creating or replacing it. The bytes go
// to a new temporary file in the same folder, which is flushed to disk and then renamed over the
// path, so a failure at any step leaves an existing file exactly as it was and no temporary file
// behind. Raises IoError with the reason on every failure.
void WriteExportFile(const std::string& path, std::span<const std::uint8_t> bytes);

// Adds the bytes to the end of the file at path, creating it (0600) when it does not exist, and
// flushes it to disk. The old content is never changed; a failure may leave part of the bytes
// at the end. Raises IoError with the reason on every failure.
void AppendToExportFile(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace Program
