#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/files/file_descriptor.h"

namespace Platform {

// Writes all the bytes to the file and flushes them to disk. Raises IoError "Cannot write '<path>':
// <reason>" when a write or the flush fails; some of the bytes may have been written then.
void WriteAllAndFlush(const FileDescriptor& file, std::span<const std::uint8_t> bytes, const std::string& path);

// Makes a new or renamed entry of the folder durable. The file itself is complete by then, so a
// folder that cannot be flushed is no reason to report the write as failed.
void FlushFolder(const std::string& folder);

}  // namespace Platform
