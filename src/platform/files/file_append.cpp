#include "platform/files/file_append.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/files/durable_write.h"
#include "platform/files/file_descriptor.h"
#include "platform/files/write_target.h"

namespace Platform {

namespace {

const std::string kOpen = "Cannot open";

// No open may wait (a FIFO without a reader) or make the file the program's terminal.
constexpr int kOpenFlags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

}  // namespace

void AppendToFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    // A link is followed here, not by open, so that a failed append that created the file removes
    // that file and not the link.
    const std::string target = FollowLinks(path);
    if (const std::optional<mode_t> mode = ExistingMode(target)) {
        // Named before any open: opening a device may already act on it.
        RefuseUnlessRegularFile(*mode, kOpen, path);
    }
    int fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | kOpenFlags, kOwnerOnly);
    const bool created = fd >= 0;
    if (fd < 0 && errno == EEXIST) {
        fd = ::open(target.c_str(), O_WRONLY | O_APPEND | kOpenFlags);
    }
    const FileDescriptor file(fd);
    if (file.Get() < 0) {
        RaiseIoError(kOpen, path, errno);
    }
    struct stat before {};
    if (::fstat(file.Get(), &before) != 0) {
        RaiseIoError(kOpen, path, errno);
    }
    // Whatever stood at the name when it was checked, only a regular file is written.
    RefuseUnlessRegularFile(before.st_mode, kOpen, path);
    if (!created) {
        RefuseWithoutWritePermission(target, before.st_mode, kOpen, path);
    }
    // The file is about to hold what only its owner may read: it becomes its owner's alone.
    if (::fchmod(file.Get(), kOwnerOnly) != 0) {
        RaiseIoError("Cannot restrict access to", path, errno);
    }
    try {
        WriteAllAndFlush(file, bytes, path);
    } catch (...) {
        // Nothing of a failed append stays: the file gets back its old length and mode on disk,
        // or goes again when this append created it.
        if (created) {
            ::unlink(target.c_str());
        } else {
            ::ftruncate(file.Get(), before.st_size);
            ::fchmod(file.Get(), before.st_mode & 07777);
            ::fsync(file.Get());
        }
        throw;
    }
    // The bytes are on disk once fsync succeeded: a failing close could not lose them any more.
    if (created) {
        FlushFolder(FolderOf(target));
    }
}

}  // namespace Platform
