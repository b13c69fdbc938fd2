/*
 * Shared steps of the generators: BeginGenerator checks the window and asks for the length before
 * a run, and PollKeyWhileWorking waits for a key while the worker runs.
 */
#include "app/generators/generator_run.h"

#include <algorithm>
#include <thread>

#include "app/generators/length_menu.h"
#include "core/program_state.h"
#include "platform/console/console.h"
#include "ui/title_block.h"
#include "ui/window_size.h"

namespace Program {

std::optional<std::int32_t> BeginGenerator(std::string_view title, const WindowNeeds& needs,
                                           const std::function<bool()>& beforeLength) {
    DrawTitleBlock(title);
    // The rows asked for are those at the window's width, or at the narrowest width allowed.
    const int width = std::max(Platform::CurrentConsole().BufferWidth(), needs.minimumColumns);
    if (!RequireWindowSize(needs.minimumColumns, needs.rowsAt(width))) {
        return std::nullopt;
    }
    if (beforeLength && !beforeLength()) {
        return std::nullopt;
    }
    const std::optional<std::int32_t> length = PromptMnemonicLength();
    if (length) {
        // Only a chosen length sets wordCount and clears the passphrase; leaving the menu keeps
        // both.
        wordCount = *length;
        bip39Passphrase.clear();
    }
    return length;
}

int PollKeyWhileWorking(WorkerThread& worker, std::chrono::milliseconds interval,
                        const std::function<void()>& followWindow) {
    Platform::Console& console = Platform::CurrentConsole();
    while (!console.KeyAvailable()) {
        if (worker.Failed()) {
            worker.Stop();
        }
        // Runs every interval so a resize is followed while no key comes, and again after the key
        // so its handler sees the current layout.
        followWindow();
        std::this_thread::sleep_for(interval);
    }
    const int key = console.ReadKey().key;
    followWindow();
    return key;
}

}  // namespace Program
