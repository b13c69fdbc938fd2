#include "exchange/export_file.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

#include "platform/crypto/random.h"
#include "platform/errors.h"
#include "platform/files/file_descriptor.h"
#include "platform/files/pending_temporary_file.h"

namespace Program {

namespace {

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
// No open may wait (a FIFO without a reader) or make the file the program's terminal.
constexpr int kOpenFlags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

using Platform::FileDescriptor;

[[noreturn]] void RaiseIoError(const std::string& what, const std::string& path, const std::string& reason) {
    throw IoError(what + " '" + path + "': " + reason);
}

[[noreturn]] void RaiseIoError(const std::string& what, const std::string& path, int error) {
    RaiseIoError(what, path, std::system_category().message(error));
}

// Only a regular file is written: anything else at the path is named and left as it is.
void RefuseUnlessRegularFile(mode_t mode, const std::string& what, const std::string& path) {
    if (S_ISREG(mode)) {
        return;
    }
    if (S_ISDIR(mode)) {
        RaiseIoError(what, path, EISDIR);
    }
    const char* kind = S_ISCHR(mode)    ? "a character device"
                       : S_ISBLK(mode)  ? "a block device"
                       : S_ISFIFO(mode) ? "a named pipe (FIFO)"
                       : S_ISSOCK(mode) ? "a socket"
                                        : "a special file";
    RaiseIoError(what, path, std::string("Is ") + kind + ", not a regular file");
}

void WriteAll(const FileDescriptor& file, std::span<const std::uint8_t> bytes, const std::string& path) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(file.Get(), bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            RaiseIoError("Cannot write", path, errno);
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    if (::fsync(file.Get()) != 0) {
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

// What stands at the file a write lands on, when something does.
std::optional<mode_t> ExistingMode(const std::string& file) {
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return status.st_mode;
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
    if (directory.Get() >= 0) {
        ::fsync(directory.Get());
    }
}

// A hidden name in the folder that nobody can guess: ".export-" and 12 random letters and digits.
std::string RandomTemporaryName(const std::string& folder) {
    constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = folder + "/.export-";
    for (int i = 0; i < 12; ++i) {
        name += kAlphabet[Platform::RandomInt32(0, sizeof kAlphabet - 1)];
    }
    return name;
}

// The new content of a replaced file until it takes the file's place. It is written without a
// name where the file system allows (O_TMPFILE), so that a death at any point before it is complete
// leaves nothing; it gets a name only to be renamed over the file. Where it must be named from
// the start, the name is removed on every way out: here, or by the signal path.
class ReplacementFile {
public:
    ReplacementFile(std::string folder, std::string path) : path_(std::move(path)), folder_(std::move(folder)) {
        file_.emplace(::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kOwnerOnly));
        if (file_->Get() < 0) {
            const int error = errno;
            // The file system or the kernel cannot make unnamed files.
            if (error != EOPNOTSUPP && error != EISDIR && error != EINVAL) {
                RaiseIoError("Cannot create", path_, error);
            }
            file_.reset();
            Name([&](const std::string& name) {
                file_.emplace(::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly));
                return file_->Get() >= 0;
            });
        }
    }
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    ~ReplacementFile() {
        if (!name_.empty()) {
            ::unlink(name_.c_str());
        }
    }

    // Here rather than in the constructor, so that the destructor removes a named file on failure.
    void Write(std::span<const std::uint8_t> bytes) {
        // Owner-only whatever the umask.
        if (::fchmod(file_->Get(), kOwnerOnly) != 0) {
            RaiseIoError("Cannot restrict access to", path_, errno);
        }
        WriteAll(*file_, bytes, path_);
    }

    // The complete file takes the place of target.
    void Replace(const std::string& target) {
        if (name_.empty()) {
            const std::string link = "/proc/self/fd/" + std::to_string(file_->Get());
            Name([&](const std::string& name) {
                if (::linkat(AT_FDCWD, link.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                    return true;
                }
                // Without /proc, the descriptor itself, where the system permits.
                return errno == ENOENT && ::linkat(file_->Get(), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
            });
        }
        if (file_->Close() != 0) {
            RaiseIoError("Cannot write", path_, errno);
        }
        if (::rename(name_.c_str(), target.c_str()) != 0) {
            RaiseIoError("Cannot replace", path_, errno);
        }
        name_.clear();
        pending_.reset();
    }

private:
    // Gives the file a fresh random name in the folder: create(name) makes the entry, false with
    // errno set when it could not. The name is announced to the signal path before it exists.
    template <typename Create>
    void Name(Create create) {
        for (;;) {
            std::string name = RandomTemporaryName(folder_);
            if (name.size() > Platform::PendingTemporaryFile::kMaxLength) {
                RaiseIoError("Cannot create", path_, ENAMETOOLONG);
            }
            pending_.emplace(name);
            if (create(name)) {
                name_ = std::move(name);
                return;
            }
            const int error = errno;
            pending_.reset();
            if (error != EEXIST) {
                RaiseIoError("Cannot create", path_, error);
            }
        }
    }

    const std::string path_;
    const std::string folder_;
    std::optional<FileDescriptor> file_;
    std::optional<Platform::PendingTemporaryFile> pending_;
    std::string name_;
};

}  // namespace

bool ExportFileExists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

bool ExportNameTaken(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

void WriteExportFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    // The new content replaces the file a link points to, beside it, and the link stays a link.
    const std::string target = FollowLinks(path);
    if (const std::optional<mode_t> mode = ExistingMode(target)) {
        RefuseUnlessRegularFile(*mode, "Cannot replace", path);
        RefuseWithoutWritePermission(target, *mode, "Cannot replace", path);
    }
    const std::string folder = FolderOf(target);
    ReplacementFile replacement(folder, path);
    replacement.Write(bytes);
    replacement.Replace(target);
    FlushFolder(folder);
}

void AppendToExportFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    // A link is followed here, not by open, so that a failed append that created the file removes
    // that file and not the link.
    const std::string target = FollowLinks(path);
    if (const std::optional<mode_t> mode = ExistingMode(target)) {
        // Named before any open: opening a device may already act on it.
        RefuseUnlessRegularFile(*mode, "Cannot open", path);
    }
    int fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | kOpenFlags, kOwnerOnly);
    const bool created = fd >= 0;
    if (fd < 0 && errno == EEXIST) {
        fd = ::open(target.c_str(), O_WRONLY | O_APPEND | kOpenFlags);
    }
    FileDescriptor file(fd);
    if (file.Get() < 0) {
        RaiseIoError("Cannot open", path, errno);
    }
    struct stat before {};
    if (::fstat(file.Get(), &before) != 0) {
        RaiseIoError("Cannot open", path, errno);
    }
    // Whatever stood at the name when it was checked, only a regular file is written.
    RefuseUnlessRegularFile(before.st_mode, "Cannot open", path);
    if (!created) {
        RefuseWithoutWritePermission(target, before.st_mode, "Cannot open", path);
    }
    // The file is about to hold a mnemonic: it becomes its owner's alone, like a new export.
    if (::fchmod(file.Get(), kOwnerOnly) != 0) {
        RaiseIoError("Cannot restrict access to", path, errno);
    }
    try {
        WriteAll(file, bytes, path);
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

}  // namespace Program
