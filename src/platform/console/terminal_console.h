#pragma once

#include <termios.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/console/buffered_console.h"
#include "platform/console/frame_renderer.h"
#include "platform/console/key_decoder.h"
#include "platform/console/terminal_signal_guard.h"

namespace Platform {

// The console on an xterm-compatible terminal: raw input, the alternate screen, mouse reporting
// (for the wheel), and a render thread that draws the window's changed cells at most 60 times a second. Whatever it set on the
// terminal is put back when it is destroyed, when the process exits, when an error ends the
// program, and before any signal whose default action ends the process ends it: a signal thread
// waits for those it can, the TerminalSignalGuard meets the rest; SIGTSTP, SIGPIPE and SIGXFSZ
// are ignored. One may exist at a time.
class TerminalConsole : public BufferedConsole {
public:
    // Raises IoError when standard input or output is not a terminal.
    TerminalConsole();
    ~TerminalConsole() override;
    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    void Beep(int frequencyHz, int durationMs) override;

    // Stops the render and signal threads; safe to call more than once.
    void StopThreads() noexcept;
    // Puts the terminal back as it was found; safe to call more than once and from any thread.
    static void RestoreTerminal() noexcept;

protected:
    std::optional<KeyInfo> NextKey() override;
    bool InputWaiting() override;
    bool WaitForInputOrResize() override;
    void OnChanged() override;

private:
    void RenderLoop();
    void SignalLoop();
    // Reads what input waits, blocking up to timeoutMs (-1: forever); false at end of input.
    bool ReadInput(int timeoutMs);
    // True while the decoder waits for more bytes or for the quiet that ends a sequence.
    bool DecoderWaits() const;
    // The buffer takes the terminal's size of the moment, when it differs. The screen thread calls
    // it too, so that keys typed after a resize are read at the new size even before the signal
    // thread has told of it.
    void FollowTerminalSize();

    TerminalSignalGuard signalGuard_;
    KeyDecoder decoder_;
    std::chrono::steady_clock::time_point lastRead_;  // the last read
    bool inputEnded_ = false;

    std::mutex renderMutex_;
    std::condition_variable renderWake_;
    bool dirty_ = true;
    bool resized_ = false;
    bool stopping_ = false;
    // The render thread's: the frame it fills, kept for the window's size.
    Frame frame_;
    FrameRenderer renderer_;

    // Readable once the window was resized, so that a screen waiting for a key wakes to draw
    // itself again.
    int resizeWake_ = -1;

    std::thread renderThread_;
    std::thread signalThread_;
};

}  // namespace Platform
