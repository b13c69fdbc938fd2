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

    // Records the path before the file gets that name; the caller has made sure that it fits.
    explicit PendingTemporaryFile(const std::string& path);
    // The name is gone or belongs to the finished file: the signal path leaves it alone.
    ~PendingTemporaryFile();
    PendingTemporaryFile(const PendingTemporaryFile&) = delete;
    PendingTemporaryFile& operator=(const PendingTemporaryFile&) = delete;

    // Makes the system call that gives the recorded name to the file or takes it away (create,
    // link, rename, remove) and returns what it returned. The clean-up never interleaves with it: a
    // clean-up that begins meanwhile in another thread waits until the call has returned, and once
    // a clean-up has begun the call is not made at all; the process is ending, and this thread
    // waits for that.
    template <typename SystemCall>
    int ChangeName(SystemCall call) const {
        const NameChange change;
        return call();
    }

private:
    // Marks the calling thread as changing the name while it lives.
    class NameChange {
    public:
        NameChange();
        ~NameChange();
        NameChange(const NameChange&) = delete;
        NameChange& operator=(const NameChange&) = delete;
    };
};

// Removes the pending temporary file, if there is one, after any change of its name under way in
// another thread; no name is changed after it. For the paths that end the process by a signal:
// async-signal-safe, and it may be called again.
void RemovePendingTemporaryFile() noexcept;

}  // namespace Platform
