#include "app/word_cycle/word_cycle_generator.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/drawing/drawing_routines.h"
#include "app/generators/generator_run.h"
#include "app/generators/generator_services.h"
#include "app/generators/speed_dialogue.h"
#include "app/generators/speed_prompts.h"
#include "app/generators/speed_shuffle.h"
#include "app/generators/worker_thread.h"
#include "app/mnemonic/mnemonic_seed_options.h"
#include "app/word_cycle/number_cycler.h"
#include "app/word_cycle/word_cycle_screen.h"
#include "core/mnemonic_encoding.h"
#include "core/program_state.h"
#include "core/word_lookup.h"
#include "platform/console/console.h"
#include "ui/console_line.h"
#include "ui/fitted_layout.h"

namespace Program {

namespace {

namespace Key = Platform::Key;
using Platform::ConsoleColor;
using std::chrono::milliseconds;

constexpr std::int32_t kNumbersTop = 2;
constexpr std::int32_t kGridTop = 8;
constexpr std::string_view kCalculating = "Calculating last word / checksum...";
constexpr std::string_view kWidestConfirmation = "Automatic Speed Set To 2048 Words Per Second";

// Rows of the captured numbers, six a row: 2, 3 or 4.
std::int32_t NumberRows() { return (wordCount + 5) / 6; }

// The last word's entropy bits that no captured word supplies: 7, 5 or 3.
std::int32_t TailBitCount(std::int32_t words) { return words * 32 / 3 - (words - 1) * 11; }
std::int32_t TailBitCount() { return TailBitCount(wordCount); }

// Lays the screen of `words` words out for the buffer width: the word grid holds as many cells a
// row as fit, and the status line, the tail-bit entry, the control lines and the dialogue row
// follow from the rows it takes (G + 8, G + 9, G + 10 and G + 13 where six cells fit).
void FitToWidth(WordCycleSession& session, std::int32_t words, int bufferWidth) {
    session.layoutWidth = bufferWidth;
    session.cellsPerRow = WordCellsPerRow(bufferWidth);
    session.statusRow = kGridTop + RowsOfCells(words, session.cellsPerRow);
    session.controlsRow = session.statusRow + 1 + FinalWordEntryRows(TailBitCount(words), bufferWidth);
    session.dialogueRow = session.controlsRow + ControlsPromptRows(bufferWidth);
}

// The widest text that no layout breaks, and the buffer's last column that stays free.
int MinimumColumns() {
    int widest = std::max({static_cast<int>(kSpeedModeQuestion.size()), static_cast<int>(kCalculating.size()),
                           static_cast<int>(kWidestConfirmation.size())});
    for (std::int32_t words : {12, 18, 24}) {
        widest = std::max(widest, WidestUnbreakablePiece(TailBitCount(words)));
    }
    return widest + 1;
}

// Rows of the screen of `words` words at the width, down to the speed prompt's message.
int RowsNeeded(int words, int bufferWidth) {
    WordCycleSession screen;
    FitToWidth(screen, words, bufferWidth);
    return screen.dialogueRow + 1 + SpeedMessageRows(kCycleSpeedMessage, bufferWidth);
}

bool LayoutIsStale(const WordCycleSession& session) {
    return session.layoutWidth != Platform::CurrentConsole().BufferWidth();
}

// What a change of the capture does: start it empty, store a captured word, or store the
// completed last word (which the count leaves out).
enum class CaptureChange { StartEmpty, Captured, LastWord };

// The one place where `mnemonicWords`, `capturedNumbers` and `capturedCount` change, so that
// they always tell of the same words. The caller holds consoleLock where the worker may draw.
void ChangeCapture(CaptureChange change, const Platform::SecureString& word = {}, std::int32_t number = 0) {
    if (change == CaptureChange::StartEmpty) {
        capturedCount = 0;
        mnemonicWords.assign(static_cast<std::size_t>(wordCount), Platform::SecureString());
        capturedNumbers.clear();
        capturedNumbers.reserve(static_cast<std::size_t>(wordCount));
        return;
    }
    const std::size_t index = change == CaptureChange::LastWord ? mnemonicWords.size() - 1
                                                                 : static_cast<std::size_t>(capturedCount.load());
    mnemonicWords[index] = word;
    capturedNumbers.push_back(number);
    if (change == CaptureChange::Captured) {
        capturedCount += 1;
    }
}

void DrawCaptureScreen(const WordCycleSession& session) {
    DrawCapturedNumbers(kNumbersTop, NumberRows());
    DrawEmptyGrid(kGridTop, session.cellsPerRow);
    DrawControlsPrompt(session);
}

// Whether a redraw writes the control lines too, or leaves their rows to what comes next.
enum class Controls { Shown, Left };

// Lays the screen out for the window's new width and draws all of it, with the words captured so
// far. The lock keeps the worker's timer line off the screen between the clearing and the drawing.
void RedrawAtNewWidth(WordCycleSession& session, Controls controls) {
    std::lock_guard lock(consoleLock);
    FitToWidth(session, wordCount, Platform::CurrentConsole().BufferWidth());
    Platform::CurrentConsole().Clear();
    DrawTimerLine(currentNumber, session.shuffleMode, timerHidden);
    DrawCapturedNumbers(kNumbersTop, NumberRows());
    DrawEmptyGrid(kGridTop, session.cellsPerRow);
    for (std::int32_t i = 0; i < capturedCount; ++i) {
        DrawWord(kGridTop, i, WordHighlight::None, session.cellsPerRow);
    }
    if (controls == Controls::Shown) {
        DrawControlsPrompt(session);
    }
}

void Capture(WordCycleSession& session) {
    {
        // A step at the moment the key was read brings the number to that moment (none when no
        // time has passed since the last, which would take 2048 off again); under the lock it is
        // the one the timer line shows.
        std::lock_guard lock(consoleLock);
        const MonotonicClock::time_point now = CurrentGeneratorServices().now();
        if (now > session.clockStarted) {
            StepNumberCycler(session, now, session.clockStarted);
        }
        const std::int32_t number = currentNumber;
        const std::string& word = bip39Words[static_cast<std::size_t>((number - 1) % 2048)];
        const std::int32_t index = capturedCount;
        ChangeCapture(CaptureChange::Captured, Platform::SecureString(word), number);
        DrawWord(kGridTop, index, WordHighlight::None, session.cellsPerRow);
    }
    DrawCapturedNumbers(kNumbersTop, NumberRows());
}

void Restart(WordCycleSession& session) {
    session.paused = true;
    {
        std::lock_guard lock(consoleLock);
        ChangeCapture(CaptureChange::StartEmpty);
        for (std::int32_t row = kNumbersTop; row <= NumberRows() + 2; ++row) {
            ClearBufferRow(row);
        }
    }
    DrawCaptureScreen(session);
    session.paused = false;
}

void ClearRowLocked(std::int32_t row) {
    std::lock_guard lock(consoleLock);
    ClearBufferRow(row);
}

void ConfirmSpeed(std::int32_t row, const char* prefix) {
    WriteSpeedConfirmation(row, prefix, cycleSpeed, "Word", "Words");
    CurrentGeneratorServices().wait(milliseconds(1500));
}

void ChangeSpeed(WordCycleSession& session, FittedScreen& screen) {
    const int key = AskSpeedMode([&]() -> std::optional<std::int32_t> {
        return screen.Follow() ? std::optional(session.dialogueRow) : std::nullopt;
    });
    const std::int32_t row = session.dialogueRow;
    session.paused = true;
    // Taking the lock after the pause is set waits out a worker step already under way, and no
    // later step draws or changes the speed: the dialogue has both to itself, and the prompt
    // finds the cursor at the start of the dialogue row.
    ClearRowLocked(row);
    if (key == Key::Letter('M')) {
        std::int32_t speed = 0;
        if (PromptSpeedWithValidation("Enter timer speed (1-2048): ", speed)) {
            cycleSpeed = speed;
            session.shuffleMode = false;
            ConfirmSpeed(row, "Manual Speed Set To ");
        }
        ClearRowLocked(row);
    } else if (key == Key::Letter('A')) {
        cycleSpeed = CurrentGeneratorServices().randomInt(1, kMaxCycleSpeed + 1);
        session.shuffleMode = false;
        ConfirmSpeed(row, "Automatic Speed Set To ");
        ClearRowLocked(row);
    } else if (key == Key::Letter('S')) {
        session.shuffleMode = true;
        session.shuffleCountdownMs = DrawShuffleCountdownMs();
    }
    session.paused = false;
    DrawControlsPrompt(session);
}

// Stops the number and completes the last word. Returns false when the user leaves the typed
// tail-bit entry with Escape.
bool Finish(WordCycleSession& session, WorkerThread& worker, FittedScreen& screen) {
    worker.Stop();
    std::optional<Platform::SecureNumbers> tail;
    if (wordCycleManualEntropyEnabled) {
        tail = PromptManualFinalWordEntropyBits(TailBitCount(), session.statusRow, [&]() -> std::optional<std::int32_t> {
            return screen.Follow() ? std::optional(session.statusRow) : std::nullopt;
        });
        if (!tail) {
            return false;
        }
    }
    WriteStatus(session.statusRow, kCalculating, ConsoleColor::Yellow);
    CurrentGeneratorServices().wait(milliseconds(800));

    const Platform::SecureWords firstWords(mnemonicWords.begin(), mnemonicWords.end() - 1);
    std::optional<std::span<const std::int32_t>> tailBits;
    if (tail) {
        tailBits = *tail;
    }
    const Platform::SecureString last = CalculateLastWord(firstWords, wordCount, tailBits);
    ChangeCapture(CaptureChange::LastWord, last, FindWordIndex(last).value() + 1);

    // A window resized since the last key gets the words at its own width.
    if (LayoutIsStale(session)) {
        RedrawAtNewWidth(session, Controls::Left);
    }
    DrawCapturedNumbers(kNumbersTop, NumberRows());
    for (std::int32_t i = 0; i < wordCount; ++i) {
        DrawWord(kGridTop, i, i == wordCount - 1 ? WordHighlight::Green : WordHighlight::None, session.cellsPerRow);
    }
    WriteStatus(session.statusRow, "Mnemonic Seed Generated!", ConsoleColor::Green);
    {
        std::lock_guard lock(consoleLock);
        for (std::int32_t row = session.controlsRow; row < session.dialogueRow; ++row) {
            ClearBufferRow(row);
        }
        Platform::CurrentConsole().SetCursorPosition(0, session.controlsRow + 1);
    }
    return true;
}

}  // namespace

void StartWordCycleGenerator() {
    Platform::Console& console = Platform::CurrentConsole();
    const WindowNeeds needs{MinimumColumns(), RowsNeeded};
    if (!BeginGenerator("Tavrolin - Word Cycle", needs)) {
        return;
    }
    console.Clear();
    ChangeCapture(CaptureChange::StartEmpty);
    cycleRunning = true;

    WordCycleSession session;
    MoveNumberTo(session, 1.0);
    FitToWidth(session, wordCount, console.BufferWidth());
    DrawCaptureScreen(session);
    DrawTimerLine(currentNumber, session.shuffleMode, timerHidden);
    FittedScreen screen(
        needs, [&session] { return LayoutIsStale(session); },
        [&session] { RedrawAtNewWidth(session, Controls::Shown); },
        [&session](bool hidden) { session.offScreen = hidden; });

    session.clockStarted = CurrentGeneratorServices().now();
    WorkerThread worker(cycleRunning, [&session] { RunNumberCycler(session); }, [&console] { console.Wake(); });
    while (capturedCount < wordCount) {
        const int key = WaitForScreenKey(screen, &worker);
        if (key == Key::Spacebar) {
            if (capturedCount < wordCount - 1) {
                Capture(session);
                continue;
            }
            if (Finish(session, worker, screen)) {
                MnemonicSeedOptionsMenu();
            }
            return;
        }
        if (key == Key::Letter('S')) {
            ChangeSpeed(session, screen);
        } else if (key == Key::Letter('R')) {
            {
                // The clock restarts too: the number runs on from 1 now, however long ago the
                // worker's last step was.
                std::lock_guard lock(consoleLock);
                MoveNumberTo(session, 1.0);
                session.clockStarted = CurrentGeneratorServices().now();
            }
            DrawTimerLine(currentNumber, session.shuffleMode, timerHidden);
        } else if (key == Key::Letter('X')) {
            Restart(session);
        } else if (key == Key::Escape) {
            worker.Stop();
            return;
        } else if (key == Key::Letter('H')) {
            timerHidden = !timerHidden;
            DrawTimerLine(currentNumber, session.shuffleMode, timerHidden);
        }
    }
}

}  // namespace Program
