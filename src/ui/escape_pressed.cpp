/*
 * Checks without waiting whether Escape is the next key; PeekKey leaves any key queued, so ReadKey
 * consumes only an Escape.
 */
#include "ui/escape_pressed.h"

#include <optional>

#include "platform/console/console.h"

namespace Program {

bool EscapePressed() {
    Platform::Console& console = Platform::CurrentConsole();
    const std::optional<Platform::KeyInfo> key = console.PeekKey();
    if (key && key->key == Platform::Key::Escape) {
        console.ReadKey();
        return true;
    }
    return false;
}

}  // namespace Program
