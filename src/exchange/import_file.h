#pragma once

#include <cstdint>

#include "platform/crypto/secure_bytes.h"

namespace Program {

// Files of this size or more are refused: no export or QR code image comes near it, and a
// whole-file read of one would need an unreasonable amount of memory.
inline constexpr std::uint64_t kMaxImportFileSize = std::uint64_t{1} << 31;

// The whole content of the file at path (relative paths from the working directory), wiped when
// its owner lets it go. Raises IoError with the system's reason when the file cannot be opened or
// read, and when it holds kMaxImportFileSize bytes or more.
Platform::SecureBytes ReadImportFile(const std::string& path);

}  // namespace Program
