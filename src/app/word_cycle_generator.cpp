#include "app/word_cycle_generator.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "app/coin_toss_result.h"
#include "app/drawing_routines.h"
#include "app/generation_menus.h"
#include "app/generator_services.h"
#include "app/mnemonic_seed_options.h"
#include "app/number_cycler.h"
#include "app/speed_dialogue.h"
#include "app/speed_prompts.h"
#include "app/speed_shuffle.h"
#include "app/word_cycle_screen.h"
#include "app/worker_thread.h"
#include "core/mnemonic_encoding.h"
#include "core/program_state.h"
#include "core/word_lookup.h"
#include "platform/console/console.h"
#include "platform/crypto/secure_bytes.h"
#include "ui/console_line.h"
#include "ui/title_block.h"
#include "ui/window_size.h"

namespace Program {

namespace {

namespace Key = Platform::Key;
using Platform::ConsoleColor;
using std::chrono::milliseconds;

constexpr std::int32_t kNumbersTop = 2;
constexpr std::int32_t kGridTop = 8;
constexpr std::int32_t kMaxCycleSpeed = 2048;
// The word grid fills columns 0 to 95 and the buffer's last column stays free; for 24 words the
// screen runs down to the prompt message on row 18.
constexpr int kColumnsNeeded = 97;
constexpr int kRowsNeeded = 19;
// Between polls of key availability: a captured number is at most this much later than the key,
// a third of the 60 Hz frame in which the terminal shows it, and the process stays near idle.
constexpr auto kKeyPollInterval = milliseconds(5);

// Rows of the word grid, and of the captured numbers: 2, 3 or 4.
std::int32_t GridRows() { return (wordCount + 5) / 6; }

// The last word's entropy bits that no captured word supplies: 7, 5 or 3.
std::int32_t TailBitCount() { return wordCount * 32 / 3 - (wordCount - 1) * 11; }

void StartEmptyCapture() {
    capturedCount = 0;
    mnemonicWords.assign(static_cast<std::size_t>(wordCount), std::string());
    capturedNumbers.clear();
    capturedNumbers.reserve(static_cast<std::size_t>(wordCount));
}

void DrawCaptureScreen(const WordCycleSession& session) {
    DrawCapturedNumbers(kNumbersTop, GridRows());
    DrawEmptyGrid(kGridTop);
    DrawControlsPrompt(session);
}

void Capture() {
    {
        // The number is read under the lock, so it is the one the timer line shows.
        std::lock_guard lock(consoleLock);
        const std::int32_t number = currentNumber;
        const std::string& word = bip39Words[static_cast<std::size_t>((number - 1) % 2048)];
        capturedNumbers.push_back(number);
        mnemonicWords[static_cast<std::size_t>(capturedCount.load())] = word;
        DrawWord(kGridTop, capturedCount, false);
        capturedCount += 1;
    }
    DrawCapturedNumbers(kNumbersTop, GridRows());
}

void Restart(WordCycleSession& session) {
    session.paused = true;
    StartEmptyCapture();
    {
        std::lock_guard lock(consoleLock);
        for (std::int32_t row = kNumbersTop; row <= GridRows() + 2; ++row) {
            ClearConsoleLine(row);
        }
    }
    DrawCaptureScreen(session);
    session.paused = false;
}

void ClearRowLocked(std::int32_t row) {
    std::lock_guard lock(consoleLock);
    ClearConsoleLine(row);
}

void ConfirmSpeed(std::int32_t row, const char* prefix) {
    WriteSpeedConfirmation(row, prefix, cycleSpeed, "Word", "Words");
    CurrentGeneratorServices().wait(milliseconds(1500));
}

void ChangeSpeed(WordCycleSession& session) {
    const std::int32_t row = session.controlsRow + 3;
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
    std::optional<std::vector<std::int32_t>> tail;
    if (wordCycleManualEntropyEnabled) {
        tail = PromptManualFinalWordEntropyBits(TailBitCount(), GridRows() + 8);
        if (!tail) {
            return false;
        }
    }
    WriteStatus(GridRows() + 8, "Calculating last word / checksum...", ConsoleColor::Yellow);
    CurrentGeneratorServices().wait(milliseconds(800));

    const std::vector<std::string> firstWords(mnemonicWords.begin(), mnemonicWords.end() - 1);
    std::optional<std::span<const std::int32_t>> tailBits;
    if (tail) {
        tailBits = *tail;
    }
    const std::string last = CalculateLastWord(firstWords, wordCount, tailBits);
    mnemonicWords.back() = last;
    capturedNumbers.push_back(FindWordIndex(last).value() + 1);

    // A window narrowed during the capture is widened before the words are shown whole.
    WaitForResultWidth(GridRows() + 8, kColumnsNeeded);

    DrawCapturedNumbers(kNumbersTop, GridRows());
    for (std::int32_t i = 0; i < wordCount; ++i) {
        DrawWord(kGridTop, i, i == wordCount - 1);
    }
    WriteStatus(GridRows() + 8, "Mnemonic Seed Generated!", ConsoleColor::Green);
    {
        std::lock_guard lock(consoleLock);
        for (std::int32_t row = session.controlsRow; row <= session.controlsRow + 2; ++row) {
            ClearConsoleLine(row);
        }
        Platform::CurrentConsole().SetCursorPosition(0, GridRows() + 11);
    }
    return true;
}

}  // namespace

void StartWordCycleGenerator() {
    Platform::Console& console = Platform::CurrentConsole();
    DrawTitleBlock("Tavrolin - Word Cycle");
    if (!RequireWindowSize(kColumnsNeeded, kRowsNeeded)) {
        return;
    }
    const std::int32_t length = PromptMnemonicLength();
    if (length == -1) {
        return;
    }
    wordCount = length;
    console.Clear();
    StartEmptyCapture();
    Platform::SecureWipe(bip39Passphrase);
    currentNumber = 1;
    cycleRunning = true;

    WordCycleSession session;
    session.controlsRow = GridRows() + 10;
    DrawCaptureScreen(session);
    session.position = currentNumber;
    DrawTimerLine(currentNumber, session.shuffleMode, timerHidden);

    WorkerThread worker(cycleRunning, [&session] { RunNumberCycler(session); });
    while (capturedCount < wordCount) {
        if (!console.KeyAvailable()) {
            if (worker.Failed()) {
                worker.Stop();
            }
            std::this_thread::sleep_for(kKeyPollInterval);
            continue;
        }
        const int key = console.ReadKey().key;
        if (key == Key::Spacebar) {
            if (capturedCount < wordCount - 1) {
                Capture();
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
