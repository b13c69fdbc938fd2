#include "app/generators/generator_run.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "app/generators/length_menu.h"
#include "core/program_state.h"
#include "platform/console/console.h"
#include "ui/title_block.h"
#include "ui/window_size.h"

namespace Program {

namespace {

// The tallest screen a generator has; the start asks for its size.
constexpr int kMostWords = 24;

}  // namespace

WindowSize NeededWindowSize(const WindowNeeds& needs, int words, int bufferWidth) {
    const int columns = std::max(bufferWidth, needs.minimumColumns);
    return {columns, needs.rowsAt(words, columns)};
}

std::optional<std::int32_t> BeginGenerator(std::string_view title, const WindowNeeds& needs,
                                           const std::function<bool()>& beforeLength) {
    DrawTitleBlock(title);
    const WindowSize size = NeededWindowSize(needs, kMostWords, Platform::CurrentConsole().BufferWidth());
    if (!RequireWindowSize(size.columns, size.rows)) {
        return std::nullopt;
    }
    if (beforeLength && !beforeLength()) {
        return std::nullopt;
    }
    const std::optional<std::int32_t> length = PromptMnemonicLength();
    if (length) {
        wordCount = *length;
        bip39Passphrase.clear();
    }
    return length;
}

FittedScreen::FittedScreen(WindowNeeds needs, std::function<bool()> stale, std::function<void()> draw,
                           std::function<void(bool)> hideWorker)
    : needs_(std::move(needs)), stale_(std::move(stale)), draw_(std::move(draw)), hideWorker_(std::move(hideWorker)) {}

bool FittedScreen::Follow() {
    Platform::Console& console = Platform::CurrentConsole();
    const int width = console.BufferWidth();
    const WindowSize needed = NeededWindowSize(needs_, wordCount, width);
    if (width >= needed.columns && console.WindowHeight() >= needed.rows) {
        if (messageShown_ || stale_()) {
            draw_();
            if (std::exchange(messageShown_, false) && hideWorker_) {
                hideWorker_(false);
            }
        }
        return true;
    }
    if (!std::exchange(messageShown_, true) && hideWorker_) {
        hideWorker_(true);
    }
    std::lock_guard lock(consoleLock);
    console.Clear();
    WriteWindowTooSmall(needed.columns, needed.rows);
    return false;
}

int WaitForScreenKey(FittedScreen& screen, WorkerThread* worker) {
    Platform::Console& console = Platform::CurrentConsole();
    screen.Follow();
    if (worker != nullptr) {
        // The key handled last may have changed what the worker shows, or when.
        WorkerThread::Nudge();
    }
    for (;;) {
        if (worker != nullptr && worker->Failed()) {
            worker->Stop();
        }
        if (console.WaitForKeyOrWake()) {
            break;
        }
        screen.Follow();
    }
    const int key = console.ReadKey().key;
    screen.Follow();
    return key;
}

}  // namespace Program
