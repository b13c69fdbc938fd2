#include "platform/files/file_replace.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/crypto/random.h"
#include "platform/files/durable_write.h"
#include "platform/files/file_descriptor.h"
#include "platform/files/pending_temporary_file.h"
#include "platform/files/write_target.h"

namespace Platform {

namespace {

const std::string kReplace = "Cannot replace";

// Whether a file of the name was there when the write began: the errors say which.
enum class Outcome { NewFile, Replaced };

// A hidden name in the folder that nobody can guess: ".export-" and 12 random letters and digits.
std::string RandomTemporaryName(const std::string& folder) {
    constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = folder + "/.export-";
    for (int i = 0; i < 12; ++i) {
        name += kAlphabet[RandomInt32(0, sizeof kAlphabet - 1)];
    }
    return name;
}

// The folder as the user can find it, also when the path named none.
std::string AbsoluteFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(folder, error).lexically_normal();
    if (error) {
        return folder;
    }
    if (absolute.has_relative_path() && !absolute.has_filename()) {
        absolute = absolute.parent_path();
    }
    return absolute.string();
}

// The new content of the file until it has the target's name. It has no name where the file
// system allows; it gets a hidden one, recorded for the signal path, only to be renamed over an
// existing file, or from the start where the file system cannot make unnamed files.
class NewContent {
public:
    NewContent(std::string folder, std::string path, Outcome outcome)
        : folder_(std::move(folder)), path_(std::move(path)), outcome_(outcome),
          what_(outcome == Outcome::Replaced ? kReplace : "Cannot create") {
        file_.emplace(::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kOwnerOnly));
        if (file_->Get() >= 0) {
            return;
        }
        const int error = errno;
        // The file system or the kernel cannot make unnamed files.
        if (error != EOPNOTSUPP && error != EISDIR && error != EINVAL) {
            RaiseFolderError(error);
        }
        file_.reset();
        Name([&](const std::string& name) {
            file_.emplace(::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly));
            return file_->Get() >= 0 ? 0 : -1;
        });
    }
    NewContent(const NewContent&) = delete;
    NewContent& operator=(const NewContent&) = delete;
    ~NewContent() {
        if (pending_) {
            pending_->ChangeName([&] { return ::unlink(name_.c_str()); });
        }
    }

    // Here rather than in the constructor, so that the destructor removes a named file on failure.
    void Write(std::span<const std::uint8_t> bytes) {
        // Owner-only whatever the umask.
        if (::fchmod(file_->Get(), kOwnerOnly) != 0) {
            RaiseIoError("Cannot restrict access to", path_, errno);
        }
        WriteAllAndFlush(*file_, bytes, path_);
    }

    // The complete file takes the name target: a new file's, or the place of the old one.
    void Place(const std::string& target) {
        if (outcome_ == Outcome::NewFile) {
            TakeFreeName(target);
        } else {
            TakePlaceOf(target);
        }
    }

private:
    // Nothing held the name when it was looked at; whatever took it since is kept.
    void TakeFreeName(const std::string& target) {
        if (!pending_) {
            if (LinkAs(target) != 0) {
                RaiseFolderError(errno);
            }
            return;
        }
        const int renamed = pending_->ChangeName([&] {
            const int result = ::renameat2(AT_FDCWD, name_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
            // A file system that cannot refuse to replace: the name was free a moment ago.
            return result != 0 && errno == EINVAL ? ::rename(name_.c_str(), target.c_str()) : result;
        });
        if (renamed != 0) {
            RaiseFolderError(errno);
        }
        pending_.reset();
    }

    void TakePlaceOf(const std::string& target) {
        if (!pending_) {
            Name([&](const std::string& name) { return LinkAs(name); });
        }
        if (pending_->ChangeName([&] { return ::rename(name_.c_str(), target.c_str()); }) != 0) {
            RaiseFolderError(errno);
        }
        pending_.reset();
    }

    // Links the unnamed file under name; -1 with errno set when it could not.
    int LinkAs(const std::string& name) const {
        const std::string link = "/proc/self/fd/" + std::to_string(file_->Get());
        if (::linkat(AT_FDCWD, link.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            return 0;
        }
        if (errno != ENOENT) {
            return -1;
        }
        // Without /proc, the descriptor itself, where the system permits.
        return ::linkat(file_->Get(), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
    }

    // Gives the file a fresh random name in the folder: create(name) makes the entry, -1 with errno
    // set when it could not. The name is recorded for the signal path before it exists.
    template <typename Create>
    void Name(Create create) {
        for (;;) {
            std::string name = RandomTemporaryName(folder_);
            if (name.size() > PendingTemporaryFile::kMaxLength) {
                RaiseIoError(what_, path_, ENAMETOOLONG);
            }
            name_ = std::move(name);
            pending_.emplace(name_);
            if (pending_->ChangeName([&] { return create(name_); }) == 0) {
                return;
            }
            const int error = errno;
            pending_.reset();
            if (error != EEXIST) {
                RaiseFolderError(error);
            }
        }
    }

    // For a replace the file itself was found writable, so a refusal comes from its folder.
    [[noreturn]] void RaiseFolderError(int error) const {
        if (error == EACCES && outcome_ == Outcome::Replaced) {
            RaiseIoError(what_, path_,
                         std::system_category().message(error) + " to write in the folder '" +
                             AbsoluteFolder(folder_) + "'");
        }
        RaiseIoError(what_, path_, error);
    }

    const std::string folder_;
    const std::string path_;
    const Outcome outcome_;
    const std::string what_;
    std::optional<FileDescriptor> file_;
    std::optional<PendingTemporaryFile> pending_;
    std::string name_;
};

}  // namespace

void ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    // The new content replaces the file a link points to, beside it, and the link stays a link.
    const std::string target = FollowLinks(path);
    const std::optional<mode_t> mode = ExistingMode(target);
    if (mode) {
        RefuseUnlessRegularFile(*mode, kReplace, path);
        RefuseWithoutWritePermission(target, *mode, kReplace, path);
    }
    const std::string folder = FolderOf(target);
    NewContent content(folder, path, mode ? Outcome::Replaced : Outcome::NewFile);
    content.Write(bytes);
    content.Place(target);
    FlushFolder(folder);
}

}  // namespace Platform
