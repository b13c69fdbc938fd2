#include "exchange/files/import_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/errors.h"

namespace Program {

namespace {

constexpr const char* kTooLargeMessage = "The file is too large: files of 2 GiB or more cannot be read.";

[[noreturn]] void RaiseSystemError(int error) { throw IoError(std::strerror(error)); }

}  // namespace

ImportFile::ImportFile(const std::string& path) {
    // Opened without waiting, so a named pipe cannot hold the program until someone writes to it.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd_ < 0) {
        RaiseSystemError(errno);
    }
    try {
        struct stat info {};
        if (::fstat(fd_, &info) != 0) {
            RaiseSystemError(errno);
        }
        // Exports and images are regular files; a pipe or a device could feed endless input.
        if (!S_ISREG(info.st_mode)) {
            throw IoError("Not a regular file.");
        }
        reportedSize_ = static_cast<std::uint64_t>(info.st_size);
        if (reportedSize_ >= kMaxImportFileSize) {
            throw IoError(kTooLargeMessage);
        }
        // A shorter file is all head.
        Platform::SecureBytes head(kImportHeadSize);
        const std::size_t filled = Fill(std::span(head));
        head_ = filled == head.size() ? std::move(head) : Platform::BytesOf(std::span(head).first(filled));
    } catch (...) {
        ::close(fd_);
        throw;
    }
}

ImportFile::~ImportFile() { ::close(fd_); }

std::size_t ImportFile::ReadFromFile(std::span<std::uint8_t> buffer) {
    for (;;) {
        const ssize_t count = ::read(fd_, buffer.data(), buffer.size());
        if (count >= 0) {
            readFromFile_ += static_cast<std::uint64_t>(count);
            // The limit holds for what is actually read, so a file that grows meanwhile cannot
            // feed the import without end.
            if (readFromFile_ >= kMaxImportFileSize) {
                throw IoError(kTooLargeMessage);
            }
            return static_cast<std::size_t>(count);
        }
        if (errno != EINTR) {
            RaiseSystemError(errno);
        }
    }
}

std::size_t ImportFile::ReadSome(std::span<std::uint8_t> buffer) {
    if (headHandedOut_ < head_.size()) {
        const std::size_t count = std::min(buffer.size(), head_.size() - headHandedOut_);
        std::copy_n(head_.data() + headHandedOut_, count, buffer.begin());
        headHandedOut_ += count;
        return count;
    }
    return ReadFromFile(buffer);
}

std::size_t ImportFile::Fill(std::span<std::uint8_t> buffer) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const std::size_t count = ReadSome(buffer.subspan(filled));
        if (count == 0) {
            break;
        }
        filled += count;
    }
    return filled;
}

Platform::SecureBytes ImportFile::ReadRest(std::uint64_t maxSize, std::string_view tooLargeMessage) {
    if (reportedSize_ > maxSize) {
        throw IoError(std::string(tooLargeMessage));
    }
    // Read into a buffer of the reported size, then on to the end, since files such as those of
    // /proc report no size.
    Platform::SecureBytes content(static_cast<std::size_t>(std::max<std::uint64_t>(reportedSize_, head_.size())));
    const std::size_t filled = Fill(std::span(content));
    if (filled < content.size()) {
        content = Platform::BytesOf(std::span(content).first(filled));
    }
    Platform::SecureBytes chunk(65536);
    for (;;) {
        const std::size_t count = ReadSome(std::span(chunk));
        if (count == 0) {
            break;
        }
        if (content.size() + count > maxSize) {
            throw IoError(std::string(tooLargeMessage));
        }
        Platform::Append(content, std::span(chunk).first(count));
    }
    return content;
}

}  // namespace Program
