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
    const std::string folder = FolderOf(path);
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
        if (::rename(temporaryPath.c_str(), path.c_str()) != 0) {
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
    WriteAll(file, bytes, path);
    if (file.Close() != 0) {
        RaiseIoError("Cannot write", path, errno);
    }
    if (created) {
        FlushFolder(FolderOf(path));
    }
}

}  // namespace Program
