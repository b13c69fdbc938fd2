/*
 * Helpers shared by the file writers. They resolve a path through its links, classify what stands
 * there and check write permission. Failures go out as IoError "<what> '<path>': <reason>".
 */
#include "platform/files/write_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/errors.h"

namespace Platform {

void RaiseIoError(const std::string& what, const std::string& path, const std::string& reason) {
    throw Program::IoError(what + " '" + path + "': " + reason);
}

void RaiseIoError(const std::string& what, const std::string& path, int error) {
    // The errno value becomes the system's text for it, such as "Permission denied".
    RaiseIoError(what, path, std::system_category().message(error));
}

std::string FollowLinks(const std::string& path) {
    // As many links as the system itself follows in one path.
    constexpr int kMaxLinks = 40;
    std::filesystem::path current = path;
    for (int links = 0;; ++links) {
        struct stat status {};
        // A name that does not exist, or is no link, ends the walk: that name is the target, also
        // for a file yet to be created.
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return current.string();
        }
        // A loop of links would never end; after 40 links ELOOP is raised.
        if (links == kMaxLinks) {
            RaiseIoError("Cannot create", path, ELOOP);
        }
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(current, error);
        if (error) {
            RaiseIoError("Cannot create", path, error.value());
        }
        // A relative link target counts from the link's own folder. For example, "docs/out"
        // pointing to "../x" becomes "docs/../x".
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
}

std::optional<mode_t> ExistingMode(const std::string& file) {
    struct stat status {};
    // lstat describes a link itself, not what it points to; a missing name gives no mode.
    if (::lstat(file.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return status.st_mode;
}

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

// Root passes every access check, so the mode bits decide there; for everyone else the access
// check does. A replace needs the check of its own, since a rename asks only the folder.
void RefuseWithoutWritePermission(const std::string& file, mode_t mode, const std::string& what,
                                  const std::string& path) {
    // With no write bit at all, root is refused too, since faccessat would let it through.
    if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        RaiseIoError(what, path, EACCES);
    }
    // AT_EACCESS checks against the effective user and group, the ones the open or rename will run
    // as.
    if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) {
        RaiseIoError(what, path, errno);
    }
}

std::string FolderOf(const std::string& file) {
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    // A bare file name like "a.txt" has no parent part, so it means the current folder ".".
    return folder.empty() ? std::string(".") : folder.string();
}

}  // namespace Platform
