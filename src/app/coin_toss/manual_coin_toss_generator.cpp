/*
 * Runs the manual coin toss generator. The user picks which side means 0, then types one H or T
 * per physical toss until the layout's target bit count is reached, and the mnemonic is built,
 * shown and followed by the options menu. All screen state lives in one ManualCoinTossSession. Its
 * layout is refitted from the console's buffer width before every full redraw, and again before
 * the result if the width has changed. While keys are awaited, FittedScreen uses LayoutIsStale and
 * DrawCaptureScreen to follow a resized window.
 */
#include "app/coin_toss/manual_coin_toss_generator.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <string_view>

#include "app/coin_toss/coin_toss_layout.h"
#include "app/coin_toss/coin_toss_result.h"
#include "app/drawing/drawing_routines.h"
#include "app/generators/captured_bits_display.h"
#include "app/generators/generator_run.h"
#include "app/generators/generator_services.h"
#include "app/mnemonic/mnemonic_seed_options.h"
#include "core/program_state.h"
#include "platform/console/console.h"
#include "ui/colored_write.h"
#include "ui/console_line.h"

namespace Program {

namespace {

namespace Key = Platform::Key;
using Platform::ConsoleColor;

constexpr ControlLine kControls[] = {
    {"Manual Coin Toss Controls", " "},
    {"Physically toss your coin, then enter the side that landed face-up:", " "},
    {"[H] Heads | [T] Tails | [Backspace] Undo Last Toss", " | "},
    {"[X] Restart | [ESC] Main Menu", " | "},
};
constexpr std::string_view kCalculating = "Calculating mnemonic / checksum...";
// Both mappings DrawMapping writes have this same length, 34 characters.
constexpr std::string_view kWidestMapping = "Manual Coin: Heads = 0   Tails = 1";

// The widest text that no layout breaks, and the buffer's last column that stays free.
int MinimumColumns() {
    // The 34-character mapping and calculating texts give 35 columns, unless a control piece is
    // wider.
    return 1 + std::max({LongestControlPiece(kControls), static_cast<int>(kCalculating.size()),
                         static_cast<int>(kWidestMapping.size()), kBitGroupTextWidth});
}

// Rows of the capture screen of `words` words at the width, down to the last control line.
int RowsNeeded(int words, int bufferWidth) {
    // A default session serves only for its bitsTop, so the window check and the real layout start
    // from the same row.
    const CoinTossLayout layout = FitCoinTossLayout(ManualCoinTossSession().bitsTop, words, bufferWidth, kControls);
    // One past the last control row, which is the number of rows the screen needs.
    return layout.controlsRow + layout.ControlRows();
}

void FitToWidth(ManualCoinTossSession& session) {
    session.layout = FitCoinTossLayout(session.bitsTop, wordCount, Platform::CurrentConsole().BufferWidth(), kControls);
}

// Only the width is compared, because the word count and bitsTop stay fixed for the whole run.
bool LayoutIsStale(const ManualCoinTossSession& session) {
    return session.layout.bufferWidth != Platform::CurrentConsole().BufferWidth();
}

// Lays the capture screen out for the window's width and draws all of it.
void DrawCaptureScreen(ManualCoinTossSession& session) {
    // Refitting before Clear means every drawing call below uses the rows for the current width.
    FitToWidth(session);
    Platform::CurrentConsole().Clear();
    DrawMapping(session);
    DrawBits(BitsShown::Captured, session);
    DrawControls(session);
}

// Returns false when the user leaves with Escape.
bool ChooseSides(ManualCoinTossSession& session) {
    Platform::Console& console = Platform::CurrentConsole();
    console.WriteLine("Choose which physical side represents 0:");
    console.WriteLine();
    console.WriteLine("[H] Heads = 0, Tails = 1");
    console.WriteLine("[T] Tails = 0, Heads = 1");
    console.Write("\nSelect [H/T] (ESC To Go Back): ");
    for (;;) {
        // Any other key is ignored and the loop reads again.
        const int key = console.ReadKey().key;
        if (key == Key::Letter('H') || key == Key::Letter('T')) {
            session.headsIsZero = key == Key::Letter('H');
            return true;
        }
        if (key == Key::Escape) {
            return false;
        }
    }
}

// Returns false when the user leaves with Escape; the bits are then dropped.
bool CaptureTosses(ManualCoinTossSession& session, FittedScreen& screen) {
    Platform::SecureNumbers& bits = session.bits;
    // std::ssize gives a signed size to compare with the int target. Each pass adds at most one
    // bit, so the loop ends exactly at targetBits.
    while (std::ssize(bits) < session.layout.targetBits) {
        const int key = WaitForScreenKey(screen);
        if (key == Key::Letter('H')) {
            bits.push_back(session.headsIsZero ? 0 : 1);
        } else if (key == Key::Letter('T')) {
            bits.push_back(session.headsIsZero ? 1 : 0);
        } else if (key == Key::Backspace) {
            // Backspace on an empty list skips the redraw, as an unknown key does.
            if (bits.empty()) {
                continue;
            }
            bits.pop_back();
        } else if (key == Key::Letter('X')) {
            bits.clear();
        } else if (key == Key::Escape) {
            return false;
        } else {
            continue;
        }
        // One redraw after each change, including X clearing all bits at once.
        DrawBits(BitsShown::Captured, session);
    }
    return true;
}

void ShowResult(ManualCoinTossSession& session) {
    WriteStatus(session.layout.statusRow, kCalculating, ConsoleColor::Yellow);
    // The yellow status stays on screen for half a second before it is replaced by the green one.
    CurrentGeneratorServices().wait(std::chrono::milliseconds(500));

    // This must come before DrawBits with WithFinalWord, which shows the finished mnemonic's last
    // word.
    StoreMnemonicFromBits(session.bits);

    // A window resized since the last key gets the result at its own width.
    if (LayoutIsStale(session)) {
        FitToWidth(session);
        // Clear wipes row 0 as well, so the mapping is written again; the bits are redrawn just
        // below for both cases.
        Platform::CurrentConsole().Clear();
        DrawMapping(session);
    }
    DrawBits(BitsShown::WithFinalWord, session);
    {
        std::lock_guard lock(consoleLock);
        // The `<=` clears the control rows and the row after them before the result heading is
        // written on controlsRow.
        for (int row = session.layout.controlsRow; row <= session.layout.controlsRow + session.layout.ControlRows(); ++row) {
            ClearBufferRow(row, LeaveCursor::AfterSpaces);
        }
    }
    WriteStatus(session.layout.statusRow, "Mnemonic Seed Generated!", ConsoleColor::Green);
    DrawMnemonicResult(session.layout.controlsRow, session.layout.wordsPerRow);
}

}  // namespace

void StartManualCoinTossGenerator() {
    ManualCoinTossSession session;
    const WindowNeeds needs{MinimumColumns(), RowsNeeded};
    // The lambda lets BeginGenerator call ChooseSides on this session; a false result returns to
    // the caller with nothing captured.
    if (!BeginGenerator("Tavrolin - Coin Toss - Manual", needs, [&session] { return ChooseSides(session); })) {
        return;
    }
    DrawCaptureScreen(session);
    // The reserve comes after DrawCaptureScreen because targetBits is known only once the layout
    // has been fitted.
    session.bits.reserve(static_cast<std::size_t>(session.layout.targetBits));
    // FittedScreen gets the same needs, the staleness check and the full redraw, so that it can
    // redraw the capture screen when the window changes while a key is awaited.
    FittedScreen screen(
        needs, [&session] { return LayoutIsStale(session); }, [&session] { DrawCaptureScreen(session); });

    // Escape during capture returns at once, and the session's bits go out of scope with it.
    if (!CaptureTosses(session, screen)) {
        return;
    }
    ShowResult(session);
    // The menu starts where DrawMnemonicResult left the cursor, two rows below the words.
    MnemonicSeedOptionsMenu();
}

void DrawMapping(const ManualCoinTossSession& session) {
    // Clearing row 0 first removes any earlier text on it before the mapping is written.
    ClearBufferRow(0);
    Platform::CurrentConsole().Write("Manual Coin: ");
    WriteColored(session.headsIsZero ? "Heads = 0   Tails = 1" : "Tails = 0   Heads = 1", ConsoleColor::Cyan);
}

void DrawControls(const ManualCoinTossSession& session) {
    Platform::Console& console = Platform::CurrentConsole();
    std::lock_guard lock(consoleLock);
    // Here `<` stops at the last control row, unlike the clearing in ShowResult, which takes one
    // more.
    for (int row = session.layout.controlsRow; row < session.layout.controlsRow + session.layout.ControlRows(); ++row) {
        ClearBufferRow(row, LeaveCursor::AfterSpaces);
    }
    console.SetCursorPosition(0, session.layout.controlsRow);
    for (const std::string& line : session.layout.controlLines) {
        WriteLineColored(line, ConsoleColor::Yellow);
    }
}

void DrawBits(BitsShown shown, const ManualCoinTossSession& session) {
    DrawCapturedBits(shown, session.bits, session.bitsTop, session.layout.bitRows, session.layout.targetBits,
                     session.layout.groupsPerRow);
}

}  // namespace Program
