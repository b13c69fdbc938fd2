#pragma once

#include <unistd.h>

#include <utility>

namespace Platform {

// An open file descriptor, closed when it ends unless closed before.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Close(); }

    int Get() const { return fd_; }
    // Closes now, so that a failing close can be reported instead of lost; 0 when already closed.
    int Close() { return fd_ < 0 ? 0 : ::close(std::exchange(fd_, -1)); }

private:
    int fd_;
};

}  // namespace Platform
