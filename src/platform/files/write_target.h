#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

// What a write to a path lands on, and whether it may: the checks that a replace and an append
// share. Errors are IoErrors "<what> '<path>': <reason>", naming the path as the user gave it.
namespace Platform {

// Every file written is its owner's alone, whatever the umask.
constexpr mode_t kOwnerOnly = 0600;

[[noreturn]] void RaiseIoError(const std::string& what, const std::string& path, const std::string& reason);
[[noreturn]] void RaiseIoError(const std::string& what, const std::string& path, int error);

// The file that a write to path lands on: symbolic links are followed, each relative one from
// its own folder, to a path that is not a link (it need not exist yet). Raises "Cannot create"
// with the reason when a link cannot be read or there are too many.
std::string FollowLinks(const std::string& path);

// What stands at the file a write lands on, when something does.
std::optional<mode_t> ExistingMode(const std::string& file);

// Only a regular file is written: anything else at the path is named ("Is a named pipe (FIFO),
// not a regular file") and left as it is.
void RefuseUnlessRegularFile(mode_t mode, const std::string& what, const std::string& path);

// Refuses a file that nobody may write, or that the access check refuses to this process.
void RefuseWithoutWritePermission(const std::string& file, mode_t mode, const std::string& what,
                                  const std::string& path);

// The folder that holds file: "." for a bare name.
std::string FolderOf(const std::string& file);

}  // namespace Platform
