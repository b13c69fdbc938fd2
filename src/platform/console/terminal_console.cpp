#include "platform/console/terminal_console.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string_view>
#include <utility>

#include "platform/console/ending_signals.h"
#include "platform/memory/secure_wipe.h"
#include "platform/errors.h"
#include "platform/files/pending_temporary_file.h"

namespace Platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kFrameInterval = std::chrono::microseconds(1'000'000 / 60);
// A lone Escape is told from the start of an escape sequence by this much quiet.
constexpr auto kEscapeWait = std::chrono::milliseconds(50);

// The terminal state to restore, shared with the exit, signal and terminate handlers. A signal
// handler cannot take the mutex: it reads the atomics and the settings saved before they were set.
struct TerminalState {
    std::mutex outputMutex;                 // held while a frame or the restore sequence is written
    std::atomic<bool> active{false};        // the terminal is in the program's mode
    std::atomic<bool> frameWriting{false};  // a frame is being written
    termios original{};
};
static_assert(std::atomic<bool>::is_always_lock_free);

// Constant-initialised, so a signal handler can reach it at any time.
constinit TerminalState terminalState;

TerminalState& State() { return terminalState; }

// Mouse reporting, in the SGR form, while the program runs: the wheel moves the view.
constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1006h";
// Turns mouse reporting off, resets the colours, shows the cursor and leaves the alternate screen.
constexpr std::string_view kRestoreSequence = "\x1b[?1006l\x1b[?1000l\x1b[0m\x1b[?25h\x1b[?1049l";

void WriteAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::pair<int, int> TerminalSize() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        return {size.ws_col, size.ws_row};
    }
    return {80, 25};
}

// The signals that end the process and that the signal thread can wait for, and the resize.
sigset_t HandledSignals() {
    sigset_t set = SignalsToWaitFor();
    sigaddset(&set, SIGWINCH);
    return set;
}

// The console whose threads must stop before the process exits.
std::atomic<TerminalConsole*> activeConsole{nullptr};

void RestoreAtExit() {
    if (TerminalConsole* console = activeConsole.exchange(nullptr)) {
        console->StopThreads();
    }
    TerminalConsole::RestoreTerminal();
}

[[noreturn]] void RestoreOnTerminate() {
    RemovePendingTemporaryFile();
    TerminalConsole::RestoreTerminal();
    std::abort();
}

// RestoreTerminal for a signal handler: async-signal-safe calls only.
void RestoreInSignalHandler() noexcept {
    TerminalState& state = State();
    if (!state.active.exchange(false)) {
        return;
    }
    // A frame being written is let finish, so that none of it lands after the restore; if this
    // fault interrupted the render thread's write, the flag stays set, so the wait is bounded.
    for (int waits = 0; waits < 100 && state.frameWriting; ++waits) {
        const timespec millisecond{0, 1'000'000};
        ::nanosleep(&millisecond, nullptr);
    }
    WriteAll(kRestoreSequence);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &state.original);
}

int TerminalWidth() { return TerminalSize().first; }
int TerminalHeight() { return TerminalSize().second; }

}  // namespace

TerminalConsole::TerminalConsole()
    : BufferedConsole(TerminalWidth(), TerminalHeight(), ScreenBuffer::kDefaultHeight),
      signalGuard_(RestoreInSignalHandler) {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        throw Program::IoError("Tavrolin must run in a terminal.");
    }
    TerminalState& state = State();
    {
        std::lock_guard lock(state.outputMutex);
        if (::tcgetattr(STDIN_FILENO, &state.original) != 0) {
            throw Program::IoError("The terminal settings cannot be read.");
        }
        termios raw = state.original;
        raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | ISTRIP);
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
        // Ctrl+C still interrupts; Ctrl+Z and Ctrl+\ arrive as keys.
        raw.c_cc[VSUSP] = _POSIX_VDISABLE;
        raw.c_cc[VQUIT] = _POSIX_VDISABLE;
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) {
            throw Program::IoError("The terminal cannot be switched to raw input.");
        }
        state.active = true;
        WriteAll("\x1b[?1049h\x1b[0m\x1b[H\x1b[2J");
        WriteAll(kMouseOn);
    }
    resizeWake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (resizeWake_ < 0) {
        RestoreTerminal();
        throw Program::IoError("The console cannot wait for resizes.");
    }
    std::atexit(RestoreAtExit);
    std::set_terminate(RestoreOnTerminate);

    // Every thread, this one included, leaves these signals to the signal thread.
    const sigset_t signals = HandledSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    signalThread_ = std::thread([this] { SignalLoop(); });
    renderThread_ = std::thread([this] { RenderLoop(); });
    activeConsole = this;
}

TerminalConsole::~TerminalConsole() {
    activeConsole = nullptr;
    StopThreads();
    RestoreTerminal();
    ::close(resizeWake_);
    const sigset_t signals = HandledSignals();
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
}

void TerminalConsole::StopThreads() noexcept {
    {
        std::lock_guard lock(renderMutex_);
        stopping_ = true;
    }
    renderWake_.notify_all();
    if (renderThread_.joinable()) {
        renderThread_.join();
    }
    if (signalThread_.joinable()) {
        pthread_kill(signalThread_.native_handle(), SIGWINCH);
        signalThread_.join();
    }
}

void TerminalConsole::RestoreTerminal() noexcept {
    TerminalState& state = State();
    std::lock_guard lock(state.outputMutex);
    if (!state.active) {
        return;
    }
    WriteAll(kRestoreSequence);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &state.original);
    // Cleared only now: a signal handler that interrupts the restore does it again.
    state.active = false;
}

void TerminalConsole::SignalLoop() {
    const sigset_t signals = HandledSignals();
    for (;;) {
        int signal = 0;
        if (sigwait(&signals, &signal) != 0) {
            continue;
        }
        {
            std::lock_guard lock(renderMutex_);
            if (stopping_) {
                return;
            }
        }
        if (signal == SIGWINCH) {
            {
                std::lock_guard lock(renderMutex_);
                resized_ = true;
                dirty_ = true;
            }
            renderWake_.notify_all();
            const std::uint64_t one = 1;
            (void)!::write(resizeWake_, &one, sizeof one);
            continue;
        }
        // A signal that ends the program: leave no temporary file, put the terminal back, then die
        // of the signal as the shell expects.
        RemovePendingTemporaryFile();
        RestoreTerminal();
        struct sigaction action{};
        action.sa_handler = SIG_DFL;
        sigaction(signal, &action, nullptr);
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, signal);
        pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
        ::raise(signal);
        std::_Exit(128 + signal);
    }
}

void TerminalConsole::OnChanged() {
    bool wake = false;
    {
        std::lock_guard lock(renderMutex_);
        // Only the first change after a frame wakes the render thread: a screen that changes
        // hundreds of times a second must not wake it each time while it waits for its next frame.
        wake = !std::exchange(dirty_, true);
    }
    if (wake) {
        renderWake_.notify_all();
    }
}

void TerminalConsole::RenderLoop() {
    auto lastFrame = Clock::now() - kFrameInterval;
    for (;;) {
        bool resized = false;
        {
            std::unique_lock lock(renderMutex_);
            renderWake_.wait(lock, [this] { return dirty_ || stopping_; });
            if (stopping_) {
                return;
            }
            dirty_ = false;
            resized = std::exchange(resized_, false);
        }
        if (resized) {
            FollowTerminalSize();
            renderer_.Invalidate();
        }
        const bool cursorVisible = CursorVisible();
        WithBuffer([&](ScreenBuffer& b) {
            frame_.Fill(b, cursorVisible);
            frame_.bells = b.TakeBells();
        });
        const std::string_view bytes = renderer_.Render(frame_);
        {
            TerminalState& state = State();
            std::lock_guard lock(state.outputMutex);
            state.frameWriting = true;
            if (state.active) {
                WriteAll(bytes);
            }
            state.frameWriting = false;
        }
        lastFrame = Clock::now();
        std::unique_lock lock(renderMutex_);
        renderWake_.wait_until(lock, lastFrame + kFrameInterval, [this] { return stopping_; });
    }
}

bool TerminalConsole::ReadInput(int timeoutMs) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = ::poll(&input, 1, timeoutMs);
    if (ready <= 0) {
        return true;
    }
    std::array<std::uint8_t, 256> bytes{};
    const ssize_t count = ::read(STDIN_FILENO, bytes.data(), bytes.size());
    if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN)) {
        return false;
    }
    if (count > 0) {
        decoder_.Feed(std::span(bytes.data(), static_cast<std::size_t>(count)));
        // Typed passwords pass through here; the decoder keeps its own wiped copy.
        SecureWipe(std::span(bytes).first(static_cast<std::size_t>(count)));
        // The quiet that ends an incomplete sequence is counted from the last byte, so a long
        // terminal string that arrives in several reads is not cut.
        lastRead_ = Clock::now();
        FollowTerminalSize();
    }
    return true;
}

void TerminalConsole::FollowTerminalSize() {
    const std::pair<int, int> size = TerminalSize();
    if (size.first == WindowWidth() && size.second == WindowHeight()) {
        return;
    }
    ResizeBuffer(size.first, size.second);
    {
        std::lock_guard lock(renderMutex_);
        resized_ = true;
        dirty_ = true;
    }
    renderWake_.notify_all();
}

bool TerminalConsole::WaitForInputOrResize() {
    int timeoutMs = -1;
    if (DecoderWaits()) {
        const auto left = kEscapeWait - (Clock::now() - lastRead_);
        timeoutMs = std::max(0, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
    }
    std::array<pollfd, 2> waits{pollfd{STDIN_FILENO, POLLIN, 0}, pollfd{resizeWake_, POLLIN, 0}};
    ::poll(waits.data(), waits.size(), timeoutMs);
    if ((waits[1].revents & POLLIN) != 0) {
        std::uint64_t resizes = 0;
        (void)!::read(resizeWake_, &resizes, sizeof resizes);
    }
    FollowTerminalSize();
    return true;
}

std::optional<KeyInfo> TerminalConsole::NextKey() {
    for (;;) {
        if (auto key = decoder_.Next()) {
            return key;
        }
        if (inputEnded_) {
            decoder_.Flush();
            if (auto key = decoder_.Next()) {
                return key;
            }
            return std::nullopt;
        }
        int timeoutMs = -1;
        if (DecoderWaits()) {
            const auto waited = Clock::now() - lastRead_;
            if (waited >= kEscapeWait) {
                decoder_.Flush();
                continue;
            }
            timeoutMs = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(kEscapeWait - waited).count()) + 1;
        }
        if (!ReadInput(timeoutMs)) {
            inputEnded_ = true;
        }
    }
}

bool TerminalConsole::DecoderWaits() const { return decoder_.HasPending() || decoder_.PassingOver(); }

bool TerminalConsole::InputWaiting() {
    if (!inputEnded_ && !ReadInput(0)) {
        inputEnded_ = true;
    }
    if (DecoderWaits() && (inputEnded_ || Clock::now() - lastRead_ >= kEscapeWait)) {
        decoder_.Flush();
    }
    // Once the input has ended, a screen that polls must go on to ReadKey, which reports the end,
    // rather than wait for a key that cannot come.
    return decoder_.HasKey() || inputEnded_;
}

void TerminalConsole::Beep(int frequencyHz, int durationMs) {
    BufferedConsole::Beep(frequencyHz, durationMs);
    // A console beep lasts its duration before the program goes on; the bell has no length.
    std::this_thread::sleep_for(std::chrono::milliseconds(durationMs));
}

}  // namespace Platform
