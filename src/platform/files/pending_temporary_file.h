#pragma once

#include <limits.h>

#include <cstddef>
#include <string>

namespace Platform {

// The one named temporary file a write has in flight. A signal that ends the process runs no
// destructor, so the signal path removes it through RemovePendingTemporaryFile before the process
// ends. The main thread writes the files, so at most one is pending at a time.
class PendingTemporaryFile {
public:
    // The longest path it holds; the system accepts no longer one.
    static constexpr std::size_t kMaxLength = PATH_MAX - 1;

    // Announces the path before the file gets that name; the caller has made sure that it fits.
    explicit PendingTemporaryFile(const std::string& path);
    // The name is gone or belongs to the finished file: the signal path leaves it alone.
    ~PendingTemporaryFile();
    PendingTemporaryFile(const PendingTemporaryFile&) = delete;
    PendingTemporaryFile& operator=(const PendingTemporaryFile&) = delete;
};

// Removes the pending temporary file, if there is one. Async-signal-safe.
void RemovePendingTemporaryFile() noexcept;

}  // namespace Platform
