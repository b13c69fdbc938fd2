#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <string>

// How a child process ended and the text it reported.
struct ChildResult {
    int status = 0;  // as waitpid gives it
    std::string output;
};

// Runs body in a fork of the test and returns what it returned. The child ends by SIGALRM after
// the given seconds, so a hang cannot outlast the test; it runs no destructors of the parent's
// objects when it ends. body is told the descriptor its report goes to.
inline ChildResult RunInChild(const std::function<std::string(int reportFd)>& body, unsigned seconds = 10) {
    ChildResult result;
    int ends[2];
    if (::pipe(ends) != 0) {
        result.output = "no pipe";
        return result;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        ::alarm(seconds);
        const std::string output = body(ends[1]);
        [[maybe_unused]] const ssize_t written = ::write(ends[1], output.data(), output.size());
        ::_exit(0);
    }
    ::close(ends[1]);
    char buffer[512];
    for (ssize_t count; (count = ::read(ends[0], buffer, sizeof buffer)) > 0;) {
        result.output.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(ends[0]);
    ::waitpid(child, &result.status, 0);
    return result;
}

inline ChildResult RunInChild(const std::function<std::string()>& body, unsigned seconds = 10) {
    return RunInChild([&body](int) { return body(); }, seconds);
}
