#include <cstdio>
#include <exception>

#include "app/menus/main_menu.h"
#include "core/program_state.h"
#include "platform/console/terminal_console.h"
#include "platform/memory/core_dumps.h"

int main() {
    Platform::ForbidCoreDumps();
    try {
        Program::Initialize();
        Platform::TerminalConsole terminal;
        Platform::ScopedConsole scoped(terminal);
        Program::Main();
    } catch (const std::exception& error) {
        // The terminal is back in its own mode here: the console was destroyed on the way out.
        std::fprintf(stderr, "tavrolin: %s\n", error.what());
        return 1;
    }
}
