#pragma once

#include <csignal>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

// Ways to make file writes fail on purpose, restored when the guard ends.

// While it lives, the calling thread is held to file permission bits even when it runs as root,
// so a folder without write permission refuses new files as it would for any user. Capabilities
// are per thread; only the effective set changes, so they can be raised again at the end.
class ScopedFilePermissionChecks {
public:
    ScopedFilePermissionChecks() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        if (::syscall(SYS_capget, &header_, saved_) != 0) {
            return;
        }
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        active_ = ::syscall(SYS_capset, &header_, reduced) == 0;
    }
    ScopedFilePermissionChecks(const ScopedFilePermissionChecks&) = delete;
    ScopedFilePermissionChecks& operator=(const ScopedFilePermissionChecks&) = delete;
    ~ScopedFilePermissionChecks() {
        if (active_) {
            ::syscall(SYS_capset, &header_, saved_);
        }
    }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
};

// While it lives, no file of the process can grow past the given size: a write beyond it fails
// with EFBIG, as on a full disk (the signal that would otherwise end the process is ignored).
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t maxBytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = maxBytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;
    ~ScopedFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};
