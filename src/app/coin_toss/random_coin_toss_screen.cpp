/*
 * Draws the parts of the coin toss screen that change during a run: the coin line on row 0, the
 * yellow control lines and the captured bits. Each routine writes under consoleLock (DrawBits
 * through DrawCapturedBits), so the worker's coin line and the key loop's redraws never interleave
 * their cursor moves.
 */
#include "app/coin_toss/random_coin_toss_screen.h"

#include <mutex>

#include "app/generators/captured_bits_display.h"
#include "app/generators/speed_dialogue.h"
#include "core/program_state.h"
#include "platform/console/console.h"
#include "ui/colored_write.h"
#include "ui/console_line.h"

namespace Program {

using Platform::ConsoleColor;

void DrawCoinLine(const RandomCoinTossSession& session) {
    Platform::Console& console = Platform::CurrentConsole();
    std::lock_guard lock(consoleLock);
    // Read once, so the side and the [Hidden] tag agree even if H is pressed while the line is
    // drawn.
    const bool hidden = timerHidden;
    ClearBufferRow(0);
    console.Write("Coin: ");
    if (hidden) {
        WriteColored("*", ConsoleColor::Yellow);
    } else {
        console.Write(session.coinIsOne ? "1" : "0");
    }
    console.Write("   [" + CountOf(session.flipSpeed, "Flip", "Flips") + " Per Second]");
    if (session.shuffleMode) {
        WriteColored(" [Shuffle Mode]", ConsoleColor::Green);
    }
    if (hidden) {
        WriteColored(" [Hidden]", ConsoleColor::Yellow);
    }
}

void DrawControls(const RandomCoinTossSession& session) {
    Platform::Console& console = Platform::CurrentConsole();
    std::lock_guard lock(consoleLock);
    // Stops before the speed row: controlsRow 10 with three control rows clears rows 10 to 12.
    for (std::int32_t row = session.layout.controlsRow; row < session.SpeedRow(); ++row) {
        ClearBufferRow(row);
    }
    console.SetCursorPosition(0, session.layout.controlsRow);
    console.SetForegroundColor(ConsoleColor::Yellow);
    for (const std::string& line : session.layout.controlLines) {
        console.WriteLine(line);
    }
    console.ResetColor();
}

void DrawBits(BitsShown shown, const RandomCoinTossSession& session) {
    DrawCapturedBits(shown, session.bits, session.bitsTop, session.layout.bitRows, session.layout.targetBits,
                     session.layout.groupsPerRow);
}

}  // namespace Program
