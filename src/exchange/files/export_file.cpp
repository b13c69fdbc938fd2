/*
 * Tests whether something other than a folder stands at a path.
 */
#include "exchange/files/export_file.h"

#include <sys/stat.h>

namespace Program {

bool ExportFileExists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

bool ExportNameTaken(const std::string& path) {
    struct stat status {};
    // lstat describes a symbolic link itself, so any link counts as taken.
    return ::lstat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

}  // namespace Program
