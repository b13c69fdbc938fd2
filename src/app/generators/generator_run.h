#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "app/generators/worker_thread.h"

// What the three generators share at their start and in their key loops.
namespace Program {

// What a generator's screens need of the window: the widest line that no layout breaks, plus the
// free last column, and the rows of its tallest screen (24 words) at a width.
struct WindowNeeds {
    int minimumColumns;
    std::function<int(int bufferWidth)> rowsAt;
};

// The start of every generator: its title block; in a window narrower than the needs, or lower
// than the rows needed at its width, the red "Window Too Small" message and one key; then
// `beforeLength` when given (false leaves) and the length menu. Once a length is chosen,
// `wordCount` holds it and `bip39Passphrase` is cleared, and the length is returned; otherwise
// nothing is returned and no shared state has changed.
std::optional<std::int32_t> BeginGenerator(std::string_view title, const WindowNeeds& needs,
                                           const std::function<bool()>& beforeLength = {});

// The key loop's wait of a generator whose worker draws meanwhile: polls for a key every
// `interval` without blocking, raises the worker's error as soon as it has failed, and runs
// `followWindow` at every poll and once the key is read, so the screen follows a resized window.
// Returns the key's code.
int PollKeyWhileWorking(WorkerThread& worker, std::chrono::milliseconds interval,
                        const std::function<void()>& followWindow);

}  // namespace Program
