/*
 * Post-result prompts that first drop queued keys, then block for a key.
 */
#include "ui/retry_prompt.h"

#include "platform/console/console.h"

namespace Program {

bool AskToRetry(std::string_view prompt) {
    Platform::Console& console = Platform::CurrentConsole();
    console.DiscardWaitingKeys();
    console.Write(prompt);
    // Other keys are read and ignored; only Enter or Escape ends the loop.
    for (;;) {
        const int key = console.ReadKey().key;
        if (key == Platform::Key::Enter || key == Platform::Key::Escape) {
            console.WriteLine();
            return key == Platform::Key::Enter;
        }
    }
}

void ReadKeyAfterResult() {
    Platform::Console& console = Platform::CurrentConsole();
    console.DiscardWaitingKeys();
    console.ReadKey();
}

}  // namespace Program
