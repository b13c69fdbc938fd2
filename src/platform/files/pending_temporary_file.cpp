#include "platform/files/pending_temporary_file.h"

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

}  // namespace

PendingTemporaryFile::PendingTemporaryFile(const std::string& path) {
    if (path.size() > kMaxLength) {
        return;
    }
    std::memcpy(pending.path, path.c_str(), path.size() + 1);
    pending.set.store(true);
}

PendingTemporaryFile::~PendingTemporaryFile() { pending.set.store(false); }

void RemovePendingTemporaryFile() noexcept {
    if (pending.set.exchange(false)) {
        ::unlink(pending.path);
    }
}

}  // namespace Platform
