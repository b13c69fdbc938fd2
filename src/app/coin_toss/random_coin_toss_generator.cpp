#include "app/coin_toss/random_coin_toss_generator.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string_view>

#include "app/coin_toss/coin_flipper.h"
#include "app/coin_toss/coin_toss_layout.h"
#include "app/coin_toss/coin_toss_result.h"
#include "app/coin_toss/random_coin_toss_screen.h"
#include "app/drawing/drawing_routines.h"
#include "app/generators/generator_run.h"
#include "app/generators/generator_services.h"
#include "app/generators/speed_dialogue.h"
#include "app/generators/speed_prompts.h"
#include "app/generators/speed_shuffle.h"
#include "app/generators/worker_thread.h"
#include "app/mnemonic/mnemonic_seed_options.h"
#include "core/program_state.h"
#include "platform/console/console.h"
#include "ui/console_line.h"

namespace Program {

namespace {

namespace Key = Platform::Key;
using Platform::ConsoleColor;
using std::chrono::milliseconds;

constexpr ControlLine kControls[] = {
    {"Controls", " "},
    {"[Space] Capture Bit | [S] Speed | [H] Hide / Show Coin", " | "},
    {"[R] Reset | [X] Restart | [ESC] Main Menu", " | "},
};
constexpr std::string_view kCalculating = "Calculating mnemonic / checksum...";
// The coin line with both tags, and the longest speed confirmation.
constexpr std::string_view kWidestCoinLine = "Coin: *   [16 Flips Per Second] [Shuffle Mode] [Hidden]";
constexpr std::string_view kWidestConfirmation = "Automatic Speed Set To 16 Flips Per Second";
// Between polls of key availability: a captured side is at most this much later than the key.
constexpr auto kKeyPollInterval = milliseconds(1);

// The widest text that no layout breaks, and the buffer's last column that stays free.
int MinimumColumns() {
    return 1 + std::max({LongestControlPiece(kControls), static_cast<int>(kSpeedModeQuestion.size()),
                         static_cast<int>(kWidestCoinLine.size()), static_cast<int>(kWidestConfirmation.size()),
                         static_cast<int>(kCalculating.size()), kBitGroupTextWidth});
}

// Rows of the capture screen of 24 words at the width, down to the speed prompt's message.
int RowsNeeded(int bufferWidth) {
    RandomCoinTossSession longest;
    FitSessionToWidth(longest, 24, bufferWidth, kControls);
    return longest.SpeedRow() + 1 + SpeedMessageRows(kFlipSpeedMessage, bufferWidth);
}

bool LayoutIsStale(const RandomCoinTossSession& session) {
    return session.layoutWidth != Platform::CurrentConsole().BufferWidth();
}

// Lays the capture screen out for the window's width and draws all of it. The lock keeps the
// worker's coin line off the screen between the clearing and the drawing.
void DrawCaptureScreen(RandomCoinTossSession& session) {
    std::lock_guard lock(consoleLock);
    FitSessionToWidth(session, wordCount, Platform::CurrentConsole().BufferWidth(), kControls);
    Platform::CurrentConsole().Clear();
    DrawBits(BitsShown::Captured, session);
    DrawControls(session);
    DrawCoinLine(session);
}

void ConfirmSpeed(const RandomCoinTossSession& session, std::int32_t row, const char* prefix) {
    WriteSpeedConfirmation(row, prefix, session.flipSpeed, "Flip", "Flips");
    CurrentGeneratorServices().wait(milliseconds(1500));
}

void ChangeSpeed(RandomCoinTossSession& session) {
    const std::int32_t row = session.SpeedRow();
    // Set before anything is drawn: the worker takes the lock for every step and draws nothing
    // once it sees the pause, so the prompt below finds the cursor where it is put.
    session.paused = true;
    const int key = AskSpeedMode(row);
    if (key == Key::Letter('M')) {
        Platform::CurrentConsole().SetCursorPosition(0, row);
        std::int32_t speed = 0;
        if (PromptCoinFlipSpeedWithValidation("Enter flip speed (1-16): ", speed)) {
            session.flipSpeed = speed;
            session.shuffleMode = false;
            ConfirmSpeed(session, row, "Manual Speed Set To ");
        }
    } else if (key == Key::Letter('A')) {
        session.flipSpeed = CurrentGeneratorServices().randomInt(1, kMaxFlipSpeed + 1);
        session.shuffleMode = false;
        ConfirmSpeed(session, row, "Automatic Speed Set To ");
    } else if (key == Key::Letter('S')) {
        session.shuffleMode = true;
        session.shuffleCountdownMs = DrawShuffleCountdownMs();
    }
    {
        std::lock_guard lock(consoleLock);
        ClearBufferRow(row);
    }
    session.paused = false;
    DrawCoinLine(session);
    DrawControls(session);
}

void ResetCoin(RandomCoinTossSession& session) {
    session.coinIsOne = false;
    session.flipAccumulator = 0.0;
}

void Complete(RandomCoinTossSession& session) {
    WriteStatus(session.statusRow, kCalculating, ConsoleColor::Yellow);
    CurrentGeneratorServices().wait(milliseconds(500));
    StoreMnemonicFromBits(session.bits);
    // A window resized since the last poll gets the result at its own width.
    if (LayoutIsStale(session)) {
        FitSessionToWidth(session, wordCount, Platform::CurrentConsole().BufferWidth(), kControls);
        Platform::CurrentConsole().Clear();
        DrawCoinLine(session);
    }
    DrawBits(BitsShown::WithFinalWord, session);
    {
        std::lock_guard lock(consoleLock);
        for (std::int32_t row = session.controlsRow; row <= session.SpeedRow(); ++row) {
            ClearBufferRow(row);
        }
    }
    WriteStatus(session.statusRow, "Mnemonic Seed Generated!", ConsoleColor::Green);
    DrawMnemonicResult(session.controlsRow, session.wordsPerRow);
}

}  // namespace

void StartRandomCoinTossGenerator() {
    RandomCoinTossSession session;
    if (!BeginGenerator("Tavrolin - Coin Toss", {MinimumColumns(), RowsNeeded})) {
        return;
    }
    session.targetBits = wordCount * 32 / 3;
    session.bits.reserve(static_cast<std::size_t>(session.targetBits));
    session.flipSpeed = kMaxFlipSpeed;

    session.bitsTop = 2;
    DrawCaptureScreen(session);

    session.running = true;
    WorkerThread worker(session.running, [&session] { RunCoinFlipper(session); });
    const auto target = static_cast<std::size_t>(session.targetBits);
    while (session.bits.size() < target) {
        const int key = PollKeyWhileWorking(worker, kKeyPollInterval, [&session] {
            // The window changed size: the screen follows its new width.
            if (LayoutIsStale(session)) {
                DrawCaptureScreen(session);
            }
        });
        if (key == Key::Spacebar) {
            {
                // Under the lock the side is the one the coin line shows.
                std::lock_guard lock(consoleLock);
                session.bits.push_back(session.coinIsOne ? 1 : 0);
            }
            DrawBits(BitsShown::Captured, session);
        } else if (key == Key::Letter('R')) {
            {
                std::lock_guard lock(consoleLock);
                ResetCoin(session);
            }
            DrawCoinLine(session);
        } else if (key == Key::Letter('X')) {
            {
                std::lock_guard lock(consoleLock);
                session.paused = true;
                ResetCoin(session);
            }
            session.bits.clear();
            DrawBits(BitsShown::Captured, session);
            DrawCoinLine(session);
            session.paused = false;
        } else if (key == Key::Letter('H')) {
            timerHidden = !timerHidden;
            DrawCoinLine(session);
        } else if (key == Key::Letter('S')) {
            ChangeSpeed(session);
        } else if (key == Key::Escape) {
            worker.Stop();
            return;
        }
    }
    worker.Stop();
    Complete(session);
    MnemonicSeedOptionsMenu();
}

}  // namespace Program
