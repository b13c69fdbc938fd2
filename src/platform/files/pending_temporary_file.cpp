#include "platform/files/pending_temporary_file.h"

#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace Platform {

namespace {

// A fixed buffer and a flag, so that a signal handler can read them at any time: the path is
// written only while the flag is clear.
struct PendingPath {
    char path[PendingTemporaryFile::kMaxLength + 1]{};
    std::atomic<bool> set{false};
};
static_assert(std::atomic<bool>::is_always_lock_free);

constinit PendingPath pending;

// The thread that is changing the name (0 for none), and whether the clean-up has begun. Both are
// sequentially consistent: of a change and a clean-up that begin at once, at least one sees the
// other, so the name never appears after the clean-up looked for it.
constinit std::atomic<pid_t> changingThread{0};
constinit std::atomic<bool> cleanUpBegun{false};
static_assert(std::atomic<pid_t>::is_always_lock_free);

}  // namespace

PendingTemporaryFile::PendingTemporaryFile(const std::string& path) {
    if (path.size() > kMaxLength) {
        return;
    }
    std::memcpy(pending.path, path.c_str(), path.size() + 1);
    pending.set.store(true);
}

PendingTemporaryFile::~PendingTemporaryFile() { pending.set.store(false); }

PendingTemporaryFile::NameChange::NameChange() {
    changingThread.store(::gettid());
    if (cleanUpBegun.load()) {
        changingThread.store(0);
        // The process is ending by a signal and the clean-up is done or under way.
        for (;;) {
            ::pause();
        }
    }
}

PendingTemporaryFile::NameChange::~NameChange() { changingThread.store(0); }

void RemovePendingTemporaryFile() noexcept {
    cleanUpBegun.store(true);
    // A change in another thread is let finish. One in this thread was interrupted by the signal
    // being handled here and never goes on.
    const pid_t self = ::gettid();
    for (pid_t changing = changingThread.load(); changing != 0 && changing != self; changing = changingThread.load()) {
        const timespec millisecond{0, 1'000'000};
        ::nanosleep(&millisecond, nullptr);
    }
    if (pending.set.exchange(false)) {
        ::unlink(pending.path);
    }
}

}  // namespace Platform
