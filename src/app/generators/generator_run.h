#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "app/generators/worker_thread.h"

// What the three generators share at their start and in their key loops.
namespace Program {

// What a generator's screens need of the window: the widest line that no layout breaks, plus the
// free last column, and the rows of its screen of `words` words at a width (fewer at a greater
// width).
struct WindowNeeds {
    int minimumColumns;
    std::function<int(int words, int bufferWidth)> rowsAt;
};

struct WindowSize {
    int columns;
    int rows;
};

// The size to ask for in a window of the buffer width: that width, or the narrowest allowed when
// it is narrower, with the rows of `words` words there. A window of that size is enough.
WindowSize NeededWindowSize(const WindowNeeds& needs, int words, int bufferWidth);

// The start of every generator: its title block; in a window smaller than the size needed for
// 24 words, the red "Window Too Small" message and one key; then `beforeLength` when given (false
// leaves) and the length menu. Once a length is chosen, `wordCount` holds it and
// `bip39Passphrase` is cleared, and the length is returned; otherwise nothing is returned and no
// shared state has changed.
std::optional<std::int32_t> BeginGenerator(std::string_view title, const WindowNeeds& needs,
                                           const std::function<bool()>& beforeLength = {});

// A running generator's screen of `wordCount` words, kept fitted to the window.
class FittedScreen {
public:
    // `stale` tells whether the screen was laid out for another width than the buffer's; `draw`
    // lays it out for the buffer's width and draws all of it; `hideWorker` (when given) tells the
    // worker to draw nothing (true) or to draw again (false) while it runs on. The screen is
    // drawn already.
    FittedScreen(WindowNeeds needs, std::function<bool()> stale, std::function<void()> draw,
                 std::function<void(bool hidden)> hideWorker = {});

    // Follows the window: a screen laid out for another width is drawn anew; in a window too small
    // for it, the red "Window Too Small" message with the size needed there takes its place (and
    // is drawn again over whatever the screen drew meanwhile) until the window is large enough.
    // True while the screen shows.
    bool Follow();

private:
    WindowNeeds needs_;
    std::function<bool()> stale_;
    std::function<void()> draw_;
    std::function<void(bool)> hideWorker_;
    bool messageShown_ = false;
};

// Waits for a key for the screen, blocking: a resize wakes it and the screen follows the window,
// and a worker that failed wakes it and has its error raised. Keys act as always while the
// "Window Too Small" message shows, so nothing typed is lost. Returns the key's code.
int WaitForScreenKey(FittedScreen& screen, WorkerThread* worker = nullptr);

}  // namespace Program
