#include "platform/image/qr_search_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <new>
#include <string_view>

#include "platform/errors.h"
#include "platform/files/file_descriptor.h"
#include "platform/image/child_confinement.h"
#include "platform/memory/child_arena.h"
#include "platform/memory/secure_wipe.h"

namespace Platform {

namespace {

using Clock = std::chrono::steady_clock;

// The first byte of the child's report says what follows it.
constexpr char kFound = 'T';       // the text found
constexpr char kNotFound = 'N';    // nothing
constexpr char kFormatError = 'F'; // the error's message
constexpr char kOutOfMemory = 'M';

// Where the child keeps its end of the report pipe, after /dev/null on 0 to 2.
constexpr int kReportFd = 3;

// A QR code holds at most a few KB; a longer report is no report.
constexpr std::size_t kMaxReportBytes = 64 * 1024;
constexpr std::chrono::milliseconds kPollStep{20};

// The child until it is reaped: ended and reaped on every way out.
class ChildProcess {
public:
    explicit ChildProcess(pid_t pid) : pid_(pid) {}
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }
    // Waits for the child to end; true when it exited normally with status 0.
    bool Wait() {
        int status = 0;
        pid_t reaped = 0;
        do {
            reaped = ::waitpid(pid_, &status, 0);
        } while (reaped < 0 && errno == EINTR);
        pid_ = -1;
        return reaped > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t pid_;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool WriteReport(int fd, char kind, std::string_view payload) {
    return WriteAll(fd, std::string_view(&kind, 1)) && WriteAll(fd, payload);
}

// The child: only what is safe after fork() in a program with threads (the locked pool and malloc
// take care of their locks), no terminal, no signal handlers, no exit handlers.
[[noreturn]] void RunChild(int pipeFd, pid_t parent, const std::function<std::optional<SecureString>()>& search) {
    ChildArena::Enter();
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) {
        ::_exit(1);
    }
    // The parent's handlers restore its terminal: in the child every signal takes its default,
    // before any is let through.
    for (int number = 1; number < NSIG; ++number) {
        if (number != SIGKILL && number != SIGSTOP) {
            ::signal(number, SIG_DFL);
        }
    }
    sigset_t none;
    sigemptyset(&none);
    ::pthread_sigmask(SIG_SETMASK, &none, nullptr);
    // The child keeps no descriptor of the parent's (the terminal, files being read or written):
    // only /dev/null on 0 to 2 and its report pipe.
    if (pipeFd != kReportFd && ::dup2(pipeFd, kReportFd) < 0) {
        ::_exit(1);
    }
    const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nothing < 0 || ::dup2(nothing, STDIN_FILENO) < 0 || ::dup2(nothing, STDOUT_FILENO) < 0 ||
        ::dup2(nothing, STDERR_FILENO) < 0 || ::close_range(kReportFd + 1, ~0U, 0) != 0) {
        ::_exit(1);
    }
    // From here on the child can only compute and write its report: whatever the image's bytes
    // make the decoders do.
    if (!ConfineToReportPipe(kReportFd)) {
        ::_exit(1);
    }
    const int reportFd = kReportFd;
    bool reported = false;
    try {
        const std::optional<SecureString> text = search();
        reported = text ? WriteReport(reportFd, kFound, *text) : WriteReport(reportFd, kNotFound, {});
    } catch (const Program::FormatError& error) {
        reported = WriteReport(reportFd, kFormatError, error.what());
    } catch (const std::bad_alloc&) {
        reported = WriteReport(reportFd, kOutOfMemory, {});
    } catch (...) {
    }
    // Straight to the kernel: a sanitizer's _exit does work of its own that the confinement forbids.
    ::syscall(SYS_exit_group, reported ? 0 : 1);
    ::_exit(1);
}

// The processor time the child has used; the budget counts it, so that a busy machine gives a
// search the same work as an idle one.
std::chrono::nanoseconds UsedTime(clockid_t clock) {
    timespec used{};
    if (::clock_gettime(clock, &used) != 0) {
        return std::chrono::nanoseconds::max();
    }
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

// How reading the child's report ended: Unreadable for a report longer than any report or a pipe
// that fails.
enum class ReportEnd { Complete, OutOfTime, Stopped, Unreadable };

// Reads what the child writes until it closes the pipe. A child that stalls is ended after three
// times its budget in wall-clock time.
ReportEnd ReadReport(int fd, pid_t pid, const QrSearchLimits& limits, SecureBytes& report) {
    const Clock::time_point deadline = Clock::now() + 3 * limits.budget;
    clockid_t childClock{};
    const bool measured = ::clock_getcpuclockid(pid, &childClock) == 0;
    std::array<std::uint8_t, 4096> chunk{};
    for (;;) {
        if (limits.stopRequested && limits.stopRequested()) {
            return ReportEnd::Stopped;
        }
        const Clock::time_point now = Clock::now();
        if (now >= deadline || (measured && UsedTime(childClock) >= limits.budget)) {
            return ReportEnd::OutOfTime;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now) +
                          std::chrono::milliseconds(1);
        pollfd input{fd, POLLIN, 0};
        if (::poll(&input, 1, static_cast<int>(std::min(left, kPollStep).count())) <= 0) {
            continue;
        }
        const ssize_t count = ::read(fd, chunk.data(), chunk.size());
        if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (count <= 0) {
            SecureWipe(chunk.data(), chunk.size());
            return count == 0 ? ReportEnd::Complete : ReportEnd::Unreadable;
        }
        report.insert(report.end(), chunk.begin(), chunk.begin() + count);
        SecureWipe(chunk.data(), chunk.size());
        if (report.size() > kMaxReportBytes) {
            return ReportEnd::Unreadable;
        }
    }
}

// The child's report, once it has exited normally.
QrSearchOutcome ParseReport(const SecureBytes& report) {
    if (report.empty()) {
        return {QrSearchEnd::ChildFailed, {}};
    }
    const std::string_view payload(reinterpret_cast<const char*>(report.data()) + 1, report.size() - 1);
    switch (static_cast<char>(report.front())) {
        case kFound:
            return {QrSearchEnd::Found, SecureString(payload)};
        case kNotFound:
            return {payload.empty() ? QrSearchEnd::NothingFound : QrSearchEnd::ChildFailed, {}};
        case kFormatError:
            throw Program::FormatError(std::string(payload));
        case kOutOfMemory:
            throw std::bad_alloc();
        default:
            return {QrSearchEnd::ChildFailed, {}};
    }
}

}  // namespace

QrSearchOutcome SearchInChildProcess(const std::function<std::optional<SecureString>()>& search,
                                     const QrSearchLimits& limits) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        throw std::bad_alloc();
    }
    FileDescriptor readEnd(ends[0]);
    FileDescriptor writeEnd(ends[1]);
    const pid_t parent = ::getpid();
    // No signal may reach the parent's handlers in the child before it has put back the defaults.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, &previous);
    const pid_t pid = ::fork();
    if (pid == 0) {
        RunChild(writeEnd.Get(), parent, search);
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (pid < 0) {
        throw std::bad_alloc();
    }
    ChildProcess child(pid);
    // The pipe ends when the child does, however it ends.
    writeEnd.Close();
    SecureBytes report;
    switch (ReadReport(readEnd.Get(), pid, limits, report)) {
        case ReportEnd::Complete:
            break;
        case ReportEnd::OutOfTime:
            return {QrSearchEnd::OutOfTime, {}};
        case ReportEnd::Stopped:
            return {QrSearchEnd::Stopped, {}};
        case ReportEnd::Unreadable:
            return {QrSearchEnd::ChildFailed, {}};
    }
    // A report is only trusted from a child that ended as it means to.
    if (!child.Wait()) {
        return {QrSearchEnd::ChildFailed, {}};
    }
    return ParseReport(report);
}

}  // namespace Platform
