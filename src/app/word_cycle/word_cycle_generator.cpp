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
// Between polls of key availability: a captured number is at most this much later than the key,
// a third of the 60 Hz frame in which the terminal shows it, and the process stays near idle.
constexpr auto kKeyPollInterval = milliseconds(5);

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

// Rows of the screen of 24 words at the width, down to the speed prompt's message.
int RowsNeeded(int bufferWidth) {
    WordCycleSession longest;
    FitToWidth(longest, 24, bufferWidth);
    return longest.dialogueRow + 1 + SpeedMessageRows(kCycleSpeedMessage, bufferWidth);
}

bool LayoutIsStale(const WordCycleSession& session) {
    return session.layoutWidth != Platform::CurrentConsole().BufferWidth();
}

void StartEmptyCapture() {
    capturedCount = 0;
    mnemonicWords.assign(static_cast<std::size_t>(wordCount), Platform::SecureString());
    capturedNumbers.clear();
    capturedNumbers.reserve(static_cast<std::size_t>(wordCount));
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

void Capture(const WordCycleSession& session) {
    {
        // The number is read under the lock, so it is the one the timer line shows.
        std::lock_guard lock(consoleLock);
        const std::int32_t number = currentNumber;
        const std::string& word = bip39Words[static_cast<std::size_t>((number - 1) % 2048)];
        capturedNumbers.push_back(number);
        mnemonicWords[static_cast<std::size_t>(capturedCount.load())] = Platform::SecureString(word);
        DrawWord(kGridTop, capturedCount, WordHighlight::None, session.cellsPerRow);
        capturedCount += 1;
    }
    DrawCapturedNumbers(kNumbersTop, NumberRows());
}

void Restart(WordCycleSession& session) {
    session.paused = true;
    StartEmptyCapture();
    {
        std::lock_guard lock(consoleLock);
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

void ChangeSpeed(WordCycleSession& session) {
    const std::int32_t row = session.dialogueRow;
    const int key = AskSpeedMode(row);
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
bool Finish(WordCycleSession& session, WorkerThread& worker) {
    worker.Stop();
    std::optional<Platform::SecureNumbers> tail;
    if (wordCycleManualEntropyEnabled) {
        if (LayoutIsStale(session)) {
            RedrawAtNewWidth(session, Controls::Shown);
        }
        tail = PromptManualFinalWordEntropyBits(TailBitCount(), session.statusRow);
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
    mnemonicWords.back() = last;
    capturedNumbers.push_back(FindWordIndex(last).value() + 1);

    // A window resized since the last poll gets the words at its own width.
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
    if (!BeginGenerator("Tavrolin - Word Cycle", {MinimumColumns(), RowsNeeded})) {
        return;
    }
    console.Clear();
    StartEmptyCapture();
    currentNumber = 1;
    cycleRunning = true;

    WordCycleSession session;
    FitToWidth(session, wordCount, console.BufferWidth());
    DrawCaptureScreen(session);
    session.position = currentNumber;
    DrawTimerLine(currentNumber, session.shuffleMode, timerHidden);

    WorkerThread worker(cycleRunning, [&session] { RunNumberCycler(session); });
    while (capturedCount < wordCount) {
        const int key = PollKeyWhileWorking(worker, kKeyPollInterval, [&session] {
            // The window changed size: the screen follows its new width.
            if (LayoutIsStale(session)) {
                RedrawAtNewWidth(session, Controls::Shown);
            }
        });
        if (key == Key::Spacebar) {
            if (capturedCount < wordCount - 1) {
                Capture(session);
                continue;
            }
            if (Finish(session, worker)) {
                MnemonicSeedOptionsMenu();
            }
            return;
        }
        if (key == Key::Letter('S')) {
            ChangeSpeed(session);
        } else if (key == Key::Letter('R')) {
            {
                std::lock_guard lock(consoleLock);
                session.position = 1.0;
                currentNumber = 1;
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
