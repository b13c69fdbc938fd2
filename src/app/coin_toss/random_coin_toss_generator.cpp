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

// The widest text that no layout breaks, and the buffer's last column that stays free.
int MinimumColumns() {
    return 1 + std::max({LongestControlPiece(kControls), static_cast<int>(kSpeedModeQuestion.size()),
                         static_cast<int>(kWidestCoinLine.size()), static_cast<int>(kWidestConfirmation.size()),
                         static_cast<int>(kCalculating.size()), kBitGroupTextWidth});
}

// Rows of the capture screen of `words` words at the width, down to the speed prompt's message.
int RowsNeeded(int words, int bufferWidth) {
    RandomCoinTossSession screen;
    screen.layout = FitCoinTossLayout(screen.bitsTop, words, bufferWidth, kControls);
    return screen.SpeedRow() + 1 + SpeedMessageRows(kFlipSpeedMessage, bufferWidth);
}

void FitToWidth(RandomCoinTossSession& session) {
    session.layout = FitCoinTossLayout(session.bitsTop, wordCount, Platform::CurrentConsole().BufferWidth(), kControls);
}

bool LayoutIsStale(const RandomCoinTossSession& session) {
    return session.layout.bufferWidth != Platform::CurrentConsole().BufferWidth();
}

// Lays the capture screen out for the window's width and draws all of it. The lock keeps the
// worker's coin line off the screen between the clearing and the drawing.
void DrawCaptureScreen(RandomCoinTossSession& session) {
    std::lock_guard lock(consoleLock);
    FitToWidth(session);
    Platform::CurrentConsole().Clear();
    DrawBits(BitsShown::Captured, session);
    DrawControls(session);
    DrawCoinLine(session);
}

void ConfirmSpeed(const RandomCoinTossSession& session, std::int32_t row, const char* prefix) {
    WriteSpeedConfirmation(row, prefix, session.flipSpeed, "Flip", "Flips");
    CurrentGeneratorServices().wait(milliseconds(1500));
}

void ChangeSpeed(RandomCoinTossSession& session, FittedScreen& screen) {
    // Set before anything is drawn: the worker takes the lock for every step and draws nothing
    // once it sees the pause, so the prompt below finds the cursor where it is put.
    PauseCoinFlipper(session, true);
    const int key = AskSpeedMode([&]() -> std::optional<std::int32_t> {
        return screen.Follow() ? std::optional(session.SpeedRow()) : std::nullopt;
    });
    const std::int32_t row = session.SpeedRow();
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
    PauseCoinFlipper(session, false);
    DrawCoinLine(session);
    DrawControls(session);
}

// Under consoleLock. The clock restarts too, so that the partial flip is dropped however long
// ago the worker's last step was.
void ResetCoin(RandomCoinTossSession& session) {
    session.coinIsOne = false;
    session.flipAccumulator = 0.0;
    session.clockStarted = CurrentGeneratorServices().now();
}

void Complete(RandomCoinTossSession& session) {
    WriteStatus(session.layout.statusRow, kCalculating, ConsoleColor::Yellow);
    CurrentGeneratorServices().wait(milliseconds(500));
    StoreMnemonicFromBits(session.bits);
    // A window resized since the last key gets the result at its own width.
    if (LayoutIsStale(session)) {
        FitToWidth(session);
        Platform::CurrentConsole().Clear();
        DrawCoinLine(session);
    }
    DrawBits(BitsShown::WithFinalWord, session);
    {
        std::lock_guard lock(consoleLock);
        for (std::int32_t row = session.layout.controlsRow; row <= session.SpeedRow(); ++row) {
            ClearBufferRow(row);
        }
    }
    WriteStatus(session.layout.statusRow, "Mnemonic Seed Generated!", ConsoleColor::Green);
    DrawMnemonicResult(session.layout.controlsRow, session.layout.wordsPerRow);
}

}  // namespace

void StartRandomCoinTossGenerator() {
    Platform::Console& console = Platform::CurrentConsole();
    RandomCoinTossSession session;
    const WindowNeeds needs{MinimumColumns(), RowsNeeded};
    if (!BeginGenerator("Tavrolin - Coin Toss", needs)) {
        return;
    }
    session.flipSpeed = kMaxFlipSpeed;
    session.bitsTop = 2;
    DrawCaptureScreen(session);
    session.bits.reserve(static_cast<std::size_t>(session.layout.targetBits));
    FittedScreen screen(
        needs, [&session] { return LayoutIsStale(session); }, [&session] { DrawCaptureScreen(session); },
        [&session](bool hidden) { session.offScreen = hidden; });

    session.running = true;
    session.clockStarted = CurrentGeneratorServices().now();
    WorkerThread worker(session.running, [&session] { RunCoinFlipper(session); }, [&console] { console.Wake(); });
    while (std::ssize(session.bits) < session.layout.targetBits) {
        const int key = WaitForScreenKey(screen, &worker);
        if (key == Key::Spacebar) {
            {
                // A step at the moment the key was read brings the coin to that moment; under the
                // lock the side is the one the coin line shows.
                std::lock_guard lock(consoleLock);
                StepCoinFlipper(session, CurrentGeneratorServices().now(), session.clockStarted);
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
                PauseCoinFlipper(session, true);
                ResetCoin(session);
            }
            session.bits.clear();
            DrawBits(BitsShown::Captured, session);
            DrawCoinLine(session);
            PauseCoinFlipper(session, false);
        } else if (key == Key::Letter('H')) {
            timerHidden = !timerHidden;
            DrawCoinLine(session);
        } else if (key == Key::Letter('S')) {
            ChangeSpeed(session, screen);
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
