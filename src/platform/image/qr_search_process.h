#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "platform/memory/secure_containers.h"

namespace Platform {

// How long a search may run, and how the user ends it early.
struct QrSearchLimits {
    // Processor time of the search; a search that stalls gets three times as much wall-clock time.
    std::chrono::milliseconds budget{0};
    // Asked every few milliseconds while the search runs; true ends it.
    std::function<bool()> stopRequested;
};

// Runs `search` in a short-lived child process forked from this one: a search that runs past its
// budget or that the user stops is simply ended, and what the libraries copied on the way (the
// pixels, the decoder's own copies of the text) goes with the child's memory. The child enters the
// child arena first, so all it allocates is locked, left out of dumps and wiped. Only the text
// found comes back, through a pipe, into wiping storage. Returns that text; nothing when the search found
// none, was stopped, ran out of time or ended abnormally. FormatError and std::bad_alloc raised by
// the search are raised here again, with their messages. The child writes nothing to the terminal,
// handles no signal and runs none of this program's exit work.
std::optional<SecureString> SearchInChildProcess(const std::function<std::optional<SecureString>()>& search,
                                                 const QrSearchLimits& limits);

}  // namespace Platform
