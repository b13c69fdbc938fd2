#include "exchange/files/export_file.h"

#include <sys/stat.h>

#include "platform/files/file_append.h"
#include "platform/files/file_replace.h"

namespace Program {

bool ExportFileExists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

bool ExportNameTaken(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

void WriteExportFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    Platform::ReplaceFile(path, bytes);
}

void AppendToExportFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    Platform::AppendToFile(path, bytes);
}

}  // namespace Program
