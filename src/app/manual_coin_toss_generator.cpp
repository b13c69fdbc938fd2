/*
 * Runs the manual coin toss generator. After a window size check it asks which coin side stands
 * for 0 and how many words to make. It then turns each H or T key into one entropy bit until the
 * word count's bit total is reached, and finally stores and shows the mnemonic with its options
 * menu. A ManualCoinTossSession carries the side choice, the captured bits and the screen rows
 * that the drawing helpers share. Its destructor wipes the bits, so leaving by Escape at any step
 * drops them.
 */
#include "app/manual_coin_toss_generator.h"

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "app/captured_bits_display.h"
#include "app/coin_toss_result.h"
#include "app/drawing_routines.h"
#include "app/generation_menus.h"
#include "app/mnemonic_seed_options.h"
#include "core/program_state.h"
#include "platform/console/console.h"
#include "platform/crypto/secure_bytes.h"
#include "ui/colored_write.h"
#include "ui/console_line.h"
#include "ui/title_block.h"
#include "ui/window_size.h"

namespace Program {

namespace {

namespace Key = Platform::Key;
using Platform::ConsoleColor;

// Rows 0 to 21: the 24-word layout down to the row where the options menu starts.
constexpr int kRowsNeeded = 22;

// Returns false when the user leaves with Escape.
bool ChooseSides(ManualCoinTossSession& session) {
    Platform::Console& console = Platform::CurrentConsole();
    console.WriteLine("Choose which physical side represents 0:");
    console.WriteLine();
    console.WriteLine("[H] Heads = 0, Tails = 1");
    console.WriteLine("[T] Tails = 0, Heads = 1");
    console.Write("\nSelect [H/T] (ESC To Go Back): ");
    for (;;) {
        const int key = console.ReadKey().key;
        if (key == Key::Letter('H') || key == Key::Letter('T')) {
            // H makes heads 0 and tails 1, and T the reverse; any other key is ignored without a
            // redraw.
            session.headsIsZero = key == Key::Letter('H');
            return true;
        }
        if (key == Key::Escape) {
            return false;
        }
    }
}

// Returns false when the user leaves with Escape; the bits are then dropped.
bool CaptureTosses(ManualCoinTossSession& session) {
    Platform::Console& console = Platform::CurrentConsole();
    std::vector<std::int32_t>& bits = session.bits;
    // The loop ends as soon as the count reaches targetBits, so the last toss leads straight to
    // the result with no confirming key.
    while (bits.size() < static_cast<std::size_t>(session.targetBits)) {
        const int key = console.ReadKey().key;
        if (key == Key::Letter('H')) {
            bits.push_back(session.headsIsZero ? 0 : 1);
        } else if (key == Key::Letter('T')) {
            bits.push_back(session.headsIsZero ? 1 : 0);
        } else if (key == Key::Backspace) {
            if (bits.empty()) {
                continue;
            }
            bits.pop_back();
        } else if (key == Key::Letter('X')) {
            bits.clear();
        } else if (key == Key::Escape) {
            return false;
        } else {
            // Keys with no meaning here skip the redraw below, as does Backspace when no bits are
            // held.
            continue;
        }
        DrawBits(false, session);
    }
    return true;
}

void ShowResult(const ManualCoinTossSession& session, int statusRow) {
    WriteStatus(statusRow, "Calculating mnemonic / checksum...", ConsoleColor::Yellow);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    StoreMnemonicFromBits(session.bits);

    DrawBits(true, session);
    {
        std::lock_guard lock(consoleLock);
        // Five rows from controlsRow are blanked, one more than the four control lines, so the
        // result starts on a clear area.
        for (int row = session.controlsRow; row <= session.controlsRow + 4; ++row) {
            ClearConsoleLine(row, false);
        }
    }
    WriteStatus(statusRow, "Mnemonic Seed Generated!", ConsoleColor::Green);
    DrawMnemonicResult(session.controlsRow);
}

}  // namespace

ManualCoinTossSession::~ManualCoinTossSession() { WipeCapturedBits(bits); }

void StartManualCoinTossGenerator() {
    DrawTitleBlock("Tavrolin - Coin Toss - Manual");
    if (!RequireWindowSize(kCoinTossColumnsNeeded, kRowsNeeded)) {
        return;
    }
    ManualCoinTossSession session;
    if (!ChooseSides(session)) {
        return;
    }
    const std::int32_t length = PromptMnemonicLength();
    if (length == -1) {
        return;
    }
    wordCount = length;
    // Entropy bits per word count: 12 words give 384 / 3 = 128, 18 words give 192, and 24 words
    // give 256.
    session.targetBits = wordCount * 32 / 3;
    // With the full count reserved, push_back never reallocates during capture, so the bits stay
    // in the one buffer the destructor wipes.
    session.bits.reserve(static_cast<std::size_t>(session.targetBits));
    Platform::SecureWipe(bip39Passphrase);

    Platform::CurrentConsole().Clear();
    session.bitsTop = 3;
    // One row of bits per four words, rounded up: 12 words take 3 rows, 18 take 5 and 24 take 6.
    // For 24 words the status lands on row 11 and the controls on row 13.
    session.bitRows = (wordCount + 3) / 4;
    const int statusRow = session.bitsTop + session.bitRows + 2;
    session.controlsRow = statusRow + 2;
    DrawMapping(session);
    DrawBits(false, session);
    DrawControls(session);

    if (!CaptureTosses(session)) {
        return;
    }
    WaitForResultWidth(statusRow);
    ShowResult(session, statusRow);
    MnemonicSeedOptionsMenu();
}

void DrawMapping(const ManualCoinTossSession& session) {
    ClearConsoleLine(0);
    Platform::CurrentConsole().Write("Manual Coin: ");
    WriteColored(session.headsIsZero ? "Heads = 0   Tails = 1" : "Tails = 0   Heads = 1", ConsoleColor::Cyan);
}

void DrawControls(const ManualCoinTossSession& session) {
    Platform::Console& console = Platform::CurrentConsole();
    std::lock_guard lock(consoleLock);
    for (int row = session.controlsRow; row <= session.controlsRow + 3; ++row) {
        ClearConsoleLine(row, false);
    }
    console.SetCursorPosition(0, session.controlsRow);
    for (const char* line : {"Manual Coin Toss Controls",
                             "Physically toss your coin, then enter the side that landed face-up:",
                             "[H] Heads | [T] Tails | [Backspace] Undo Last Toss", "[X] Restart | [ESC] Main Menu"}) {
        WriteLineColored(line, ConsoleColor::Yellow);
    }
}

void DrawBits(bool showFinal, const ManualCoinTossSession& session) {
    DrawCapturedBits(showFinal, session.bits, session.bitsTop, session.bitRows, session.targetBits);
}

}  // namespace Program
