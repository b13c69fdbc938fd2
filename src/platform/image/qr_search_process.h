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

// How a search ended. Only a search of the whole image may say that it holds no QR code: running
// out of time, a child that failed and a stop by the user say nothing of the image.
enum class QrSearchEnd {
    Found,        // a code was found; its text comes with the outcome
    NothingFound, // the whole image was searched and holds no code
    OutOfTime,    // the budget ran out before the search ended
    ChildFailed,  // the child died, was killed for a forbidden call, or sent no sound report
    Stopped,      // the user ended the search
};

// What came of a search: the text of the code, found only with QrSearchEnd::Found.
struct QrSearchOutcome {
    QrSearchEnd end = QrSearchEnd::NothingFound;
    SecureString text;

    bool operator==(const QrSearchOutcome&) const = default;
};

// Runs `search` in a short-lived child process forked from this one: a search that runs past its
// budget or that the user stops is simply ended, and what the libraries copied on the way (the
// pixels, the decoder's own copies of the text) goes with the child's memory. The child first
// enters the child arena, so all it allocates is locked as far as the limit allows, left out of
// dumps and wiped; then it confines itself (ConfineToReportPipe) before it calls `search`: it holds
// the image's bytes already, as the parent did when it forked, and can do nothing but compute and
// report. Only the text found comes back, through a pipe, into wiping storage. `search` returns the
// text, or nothing when it searched the whole image and found none. FormatError and
// std::bad_alloc raised by the search are raised here again, with their messages. The child writes
// nothing to the terminal, handles no signal and runs none of this program's exit work.
QrSearchOutcome SearchInChildProcess(const std::function<std::optional<SecureString>()>& search,
                                     const QrSearchLimits& limits);

}  // namespace Platform
