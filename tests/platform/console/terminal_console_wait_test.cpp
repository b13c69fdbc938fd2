#include "platform/console/terminal_console.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>

namespace {

// The terminal console of a child process on a pseudo-terminal, which the test types into and
// resizes as a user would; the child reports each wait's outcome through a pipe.
class TerminalConsoleWait : public testing::Test {
protected:
    // Starts `body` in a child whose terminal is the pseudo-terminal's, at 80x24.
    void Start(void (*body)(int report)) {
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        winsize size{24, 80, 0, 0};
        child_ = ::forkpty(&master_, nullptr, nullptr, &size);
        ASSERT_GE(child_, 0);
        if (child_ == 0) {
            ::close(ends[0]);
            ::alarm(20);  // a hang ends the child, never the test run
            body(ends[1]);
            ::_exit(0);
        }
        ::close(ends[1]);
        report_ = ends[0];
    }

    void TearDown() override {
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
        if (report_ >= 0) ::close(report_);
        if (master_ >= 0) ::close(master_);
    }

    // The child's next report line; what the terminal shows is read and dropped meanwhile, so the
    // child never blocks on its output. Empty when the child reports nothing for ten seconds.
    std::string NextReport() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            if (const std::size_t end = reports_.find('\n'); end != std::string::npos) {
                std::string line = reports_.substr(0, end);
                reports_.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return {};
            }
            pollfd fds[2] = {{report_, POLLIN, 0}, {master_, POLLIN, 0}};
            if (::poll(fds, 2, static_cast<int>(left.count())) <= 0) {
                continue;
            }
            char buffer[4096];
            if ((fds[1].revents & POLLIN) != 0) {
                [[maybe_unused]] const ssize_t shown = ::read(master_, buffer, sizeof buffer);
            }
            if ((fds[0].revents & (POLLIN | POLLHUP)) != 0) {
                const ssize_t count = ::read(report_, buffer, sizeof buffer);
                if (count <= 0) {
                    return {};
                }
                reports_.append(buffer, static_cast<std::size_t>(count));
            }
        }
    }

    void Type(std::string_view bytes) { ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), std::ssize(bytes)); }

    void ResizeTo(int columns, int rows) {
        winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
        ASSERT_EQ(::ioctl(master_, TIOCSWINSZ, &size), 0);
    }

    int ChildExitStatus() {
        int status = 0;
        ::waitpid(std::exchange(child_, -1), &status, 0);
        return status;
    }

    pid_t child_ = -1;
    int master_ = -1;
    int report_ = -1;
    std::string reports_;
};

void Report(int report, const std::string& line) {
    const std::string text = line + "\n";
    [[maybe_unused]] const ssize_t written = ::write(report, text.data(), text.size());
}

// Each wait's outcome: "key <character>" with the key then read, or "woken <width>x<height>".
void ReportWait(int report, Platform::TerminalConsole& console) {
    if (console.WaitForKeyOrWake()) {
        const Platform::KeyInfo key = console.ReadKey();
        Report(report, "key " + std::string(1, static_cast<char>(key.keyChar)));
    } else {
        Report(report, "woken " + std::to_string(console.WindowWidth()) + "x" + std::to_string(console.WindowHeight()));
    }
}

TEST_F(TerminalConsoleWait, BlocksUntilAKeyAResizeOrAWakeUp) {
    Start([](int report) {
        Platform::TerminalConsole console;
        Report(report, "ready");
        for (int wait = 0; wait < 3; ++wait) {
            ReportWait(report, console);
        }
        // A wake-up from another thread, made before the wait begins, is not lost.
        std::thread([&console] { console.Wake(); }).join();
        ReportWait(report, console);
        Report(report, "done");
    });
    ASSERT_EQ(NextReport(), "ready");
    Type("a");
    EXPECT_EQ(NextReport(), "key a");
    // A resize wakes the wait once the buffer has taken the new size.
    ResizeTo(100, 30);
    EXPECT_EQ(NextReport(), "woken 100x30");
    // Shift+Page Down moves the view and is no key for the screen: the wait goes on to the next
    // key.
    Type("\x1b[6;2~");
    Type("b");
    EXPECT_EQ(NextReport(), "key b");
    EXPECT_EQ(NextReport(), "woken 100x30");
    EXPECT_EQ(NextReport(), "done");
    const int status = ChildExitStatus();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(TerminalConsoleWait, AnEscapeSequenceCutShortEndsInItsQuietAsALoneEscape) {
    Start([](int report) {
        Platform::TerminalConsole console;
        Report(report, "ready");
        const bool key = console.WaitForKeyOrWake();
        Report(report, key && console.ReadKey().key == Platform::Key::Escape ? "escape" : "other");
    });
    ASSERT_EQ(NextReport(), "ready");
    // The wait does not sleep through the quiet that tells a lone Escape from a sequence's start.
    Type("\x1b");
    EXPECT_EQ(NextReport(), "escape");
}

}  // namespace
