#include "exchange/export_file.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/errors.h"

namespace Program {

namespace {

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    // Closes now so that a failing close is reported instead of lost.
    int Close() { return ::close(std::exchange(fd_, -1)); }

private:
    int fd_;
};

[[noreturn]] void RaiseIoError(const std::string& what, const std::string& path, int error) {
    throw IoError(what + " '" + path + "': " + std::system_category().message(error));
}

void WriteAll(const FileDescriptor& file, std::span<const std::uint8_t> bytes, const std::string& path) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(file.get(), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            RaiseIoError("Cannot write", path, errno);
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    if (::fsync(file.get()) != 0) {
        RaiseIoError("Cannot write", path, errno);
    }
}

// The file that a write to path lands on: symbolic links are followed, each relative one from
// its own folder, to a path that is not a link (it need not exist yet). The user's path is the
// one named in errors.
std::string FollowLinks(const std::string& path) {
    // As many links as the system itself follows in one path.
    constexpr int kMaxLinks = 40;
    std::filesystem::path current = path;
    for (int links = 0;; ++links) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return current.string();
        }
        if (links == kMaxLinks) {
            RaiseIoError("Cannot create", path, ELOOP);
        }
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(current, error);
        if (error) {
            RaiseIoError("Cannot create", path, error.value());
        }
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
}

// A file that nobody may write is refused to everyone: root passes every access check, so the
// mode bits decide there; for everyone else the access check does. A replace needs the check of
// its own, since a rename asks only the folder for permission.
void RefuseWithoutWritePermission(const std::string& file, mode_t mode, const std::string& what,
                                  const std::string& path) {
    if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        RaiseIoError(what, path, EACCES);
    }
    if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) {
        RaiseIoError(what, path, errno);
    }
}

std::string FolderOf(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

// Makes a rename or a new directory entry durable. The file itself is complete by then, so a
// folder that cannot be flushed is no reason to report the export as failed.
void FlushFolder(const std::string& folder) {
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() >= 0) {
        ::fsync(directory.get());
    }
}

}  // namespace

bool ExportFileExists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

void WriteExportFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    // The new content replaces the file a link points to, beside it, and the link stays a link.
    const std::string target = FollowLinks(path);
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 && !S_ISDIR(existing.st_mode)) {
        RefuseWithoutWritePermission(target, existing.st_mode, "Cannot replace", path);
    }
    const std::string folder = FolderOf(target);
    std::string temporaryPath = folder + "/.export-XXXXXX";
    std::vector<char> pattern(temporaryPath.begin(), temporaryPath.end());
    pattern.push_back('\0');
    // mkstemp creates the file with mode 0600 whatever the umask.
    FileDescriptor file(::mkostemp(pattern.data(), O_CLOEXEC));
    if (file.get() < 0) {
        RaiseIoError("Cannot create", path, errno);
    }
    temporaryPath.assign(pattern.data());
    try {
        WriteAll(file, bytes, path);
        if (file.Close() != 0) {
            RaiseIoError("Cannot write", path, errno);
        }
        if (::rename(temporaryPath.c_str(), target.c_str()) != 0) {
            RaiseIoError("Cannot replace", path, errno);
        }
    } catch (...) {
        ::unlink(temporaryPath.c_str());
        throw;
    }
    FlushFolder(folder);
}

void AppendToExportFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    const bool created = !ExportFileExists(path);
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kOwnerOnly));
    if (file.get() < 0) {
        RaiseIoError("Cannot open", path, errno);
    }
    struct stat before {};
    if (::fstat(file.get(), &before) != 0) {
        RaiseIoError("Cannot open", path, errno);
    }
    if (!created) {
        RefuseWithoutWritePermission(path, before.st_mode, "Cannot open", path);
    }
    // The file is about to hold a mnemonic: it becomes its owner's alone, like a new export.
    if (::fchmod(file.get(), kOwnerOnly) != 0) {
        RaiseIoError("Cannot restrict access to", path, errno);
    }
    try {
        WriteAll(file, bytes, path);
    } catch (...) {
        // Nothing of a failed append stays: the file gets back its old length and mode on disk,
        // or goes again when this append created it.
        if (created) {
            ::unlink(path.c_str());
        } else {
            ::ftruncate(file.get(), before.st_size);
            ::fchmod(file.get(), before.st_mode & 07777);
            ::fsync(file.get());
        }
        throw;
    }
    // The bytes are on disk once fsync succeeded: a failing close could not lose them any more.
    if (created) {
        FlushFolder(FolderOf(path));
    }
}

}  // namespace Program
