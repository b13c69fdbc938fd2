#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace TestSupport {

// Reads the process's own memory through /proc/self/mem, so that memory given up (a freed block,
// the stack below the current frame) can be looked at without touching it through a pointer. The
// file is opened before: opening it allocates, and could take a freed block again.
class OwnMemory {
public:
    OwnMemory() : fd_(::open("/proc/self/mem", O_RDONLY | O_CLOEXEC)) {}
    ~OwnMemory() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    bool Readable() const { return fd_ >= 0; }
    // Whether the bytes from `from` to `to` (at most 4096 of them) after `address` all hold value.
    bool AllBytesAre(unsigned char value, std::uintptr_t address, std::size_t from, std::size_t to) const {
        std::array<unsigned char, 4096> bytes{};
        const std::size_t size = std::min(to - from, bytes.size());
        if (::pread(fd_, bytes.data(), size, static_cast<off_t>(address + from)) != static_cast<ssize_t>(size)) {
            return false;
        }
        return std::all_of(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size),
                           [value](unsigned char b) { return b == value; });
    }

    // Whether the byte at the address is mapped.
    bool Mapped(std::uintptr_t address) const {
        unsigned char byte = 0;
        return ::pread(fd_, &byte, 1, static_cast<off_t>(address)) == 1;
    }

private:
    int fd_;
};

}  // namespace TestSupport
