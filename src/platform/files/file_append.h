#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Platform {

// Adds the bytes to the end of the file at path (or at the file a link points to), creating it
// when it does not exist, and flushes it to disk. Only a regular file is written, and one with
// write permission, as for ReplaceFile; no open waits for a reader or a device. The file ends up
// readable and writable by its owner only (0600), also one that was open to others before. A
// failure leaves the file as it was: its old bytes, length and mode (and no file when the append
// created it). Raises IoError "Cannot open '<path>': <reason>", "Cannot restrict access to
// '<path>': <reason>" or "Cannot write '<path>': <reason>".
void AppendToFile(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace Platform
