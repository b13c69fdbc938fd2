#include "exchange/import_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <span>
#include <string>

#include "platform/errors.h"

namespace Program {

namespace {

constexpr const char* kTooLargeMessage = "The file is too large: files of 2 GiB or more cannot be read.";

[[noreturn]] void RaiseSystemError(int error) { throw IoError(std::strerror(error)); }

// Closes the descriptor on every way out of the read.
class ReadDescriptor {
public:
    explicit ReadDescriptor(int fd) : fd_(fd) {}
    ~ReadDescriptor() { ::close(fd_); }
    ReadDescriptor(const ReadDescriptor&) = delete;
    ReadDescriptor& operator=(const ReadDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Reads up to buffer.size() bytes; 0 at the end of the file.
std::size_t ReadSome(int fd, std::span<std::uint8_t> buffer) {
    for (;;) {
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count >= 0) {
            return static_cast<std::size_t>(count);
        }
        if (errno != EINTR) {
            RaiseSystemError(errno);
        }
    }
}

}  // namespace

Platform::SecureBytes ReadImportFile(const std::string& path) {
    // Opened without waiting, so a named pipe cannot hold the program until someone writes to it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        RaiseSystemError(errno);
    }
    const ReadDescriptor file(fd);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        RaiseSystemError(errno);
    }
    // Exports and images are regular files; a pipe or a device could feed endless input.
    if (!S_ISREG(info.st_mode)) {
        throw IoError("Not a regular file.");
    }

    // The file is read into a buffer of its size, then on to its end, since files such as those
    // of /proc report no size. The limit holds for what is actually read, so a file that grows
    // meanwhile cannot exhaust memory.
    Platform::SecureBytes content;
    if (info.st_size > 0) {
        if (static_cast<std::uint64_t>(info.st_size) >= kMaxImportFileSize) {
            throw IoError(kTooLargeMessage);
        }
        Platform::SecureBytes sized(static_cast<std::size_t>(info.st_size));
        std::size_t filled = 0;
        while (filled < sized.size()) {
            const std::size_t count = ReadSome(file.get(), sized.span().subspan(filled));
            if (count == 0) {
                break;
            }
            filled += count;
        }
        content = filled == sized.size() ? std::move(sized) : Platform::SecureBytes(sized.span().first(filled));
    }
    std::array<std::uint8_t, 65536> chunk{};
    for (;;) {
        const std::size_t count = ReadSome(file.get(), chunk);
        if (count == 0) {
            break;
        }
        if (content.size() + count >= kMaxImportFileSize) {
            Platform::SecureWipe(chunk);
            throw IoError(kTooLargeMessage);
        }
        content.Append(std::span<const std::uint8_t>(chunk).first(count));
    }
    Platform::SecureWipe(chunk);
    return content;
}

}  // namespace Program
