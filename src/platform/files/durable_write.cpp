/*
 * Writes a whole buffer through a descriptor and forces it to disk. It also flushes a folder so
 * that a new name in it survives a crash.
 */
#include "platform/files/durable_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/write_target.h"

namespace Platform {

void WriteAllAndFlush(const FileDescriptor& file, std::span<const std::uint8_t> bytes, const std::string& path) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(file.Get(), bytes.data(), bytes.size());
        if (written < 0) {
            // A write interrupted by a signal before any byte is retried.
            if (errno == EINTR) {
                continue;
            }
            RaiseIoError("Cannot write", path, errno);
        }
        // A short write is normal; the rest goes in the next round.
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    // The write only reaches the cache; fsync makes the bytes durable.
    if (::fsync(file.Get()) != 0) {
        RaiseIoError("Cannot write", path, errno);
    }
}

void FlushFolder(const std::string& folder) {
    const FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Get() >= 0) {
        ::fsync(directory.Get());
    }
}

}  // namespace Platform
