/*
 * Holds the installed console in one file-level pointer; each ScopedConsole sets it and restores
 * the one it replaced.
 */
#include "platform/console/console.h"

#include <stdexcept>

namespace Platform {

namespace {
Console* current = nullptr;
}

void Console::DiscardWaitingKeys() {
    // PeekKey never blocks, so this ends once nothing waits.
    while (PeekKey()) {
        ReadKey();
    }
}

Console& CurrentConsole() {
    if (current == nullptr) {
        throw std::logic_error("No console is installed.");
    }
    return *current;
}

ScopedConsole::ScopedConsole(Console& console) : previous_(current) { current = &console; }

ScopedConsole::~ScopedConsole() { current = previous_; }

}  // namespace Platform
