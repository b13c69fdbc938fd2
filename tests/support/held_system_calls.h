#pragma once

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "support/seccomp_filter.h"

// A child process whose chosen system calls each wait at their entry for the parent's word: the
// parent lets the call go on, or ends the child right there, before the call is made. It uses the
// kernel's seccomp user notification, so it needs no permission to trace.

// The system calls by which a program makes, names, renames, removes, writes and flushes files.
inline std::vector<int> FileSystemCalls() {
    std::vector<int> calls = {SYS_openat, SYS_write,  SYS_fsync,    SYS_fdatasync, SYS_fchmod,
                              SYS_linkat, SYS_renameat, SYS_renameat2, SYS_unlinkat,  SYS_close};
#ifdef SYS_rename
    calls.insert(calls.end(), {SYS_rename, SYS_unlink, SYS_link, SYS_open});
#endif
    return calls;
}

// A held system call: its number, the thread that makes it and its arguments.
struct HeldCall {
    std::uint64_t id = 0;
    int number = 0;
    pid_t thread = 0;
    std::uint64_t arguments[6]{};
};

class HeldChild {
public:
    // What the child is told to do with opens of unnamed files.
    enum class UnnamedFiles { Allowed, Refused };

    // Forks a child that runs body. body calls hold() once it is ready to be held: from then on each
    // of the calls, in the calling thread and the threads it makes afterwards, waits for the parent; with UnnamedFiles::Refused
    // an open of an unnamed file fails as on a file system without them. hold() returns false when
    // the kernel refuses the filter. The child ends by SIGALRM after 10 seconds, so it never hangs.
    HeldChild(std::vector<int> calls, UnnamedFiles unnamed, const std::function<void(const std::function<bool()>& hold)>& body) {
        int sockets[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
            return;
        }
        child_ = ::fork();
        if (child_ == 0) {
            ::close(sockets[0]);
            ::alarm(10);
            body([&] { return Hold(sockets[1], calls, unnamed); });
            ::_exit(0);
        }
        ::close(sockets[1]);
        listener_ = ReceiveListener(sockets[0]);
        ::close(sockets[0]);
    }
    HeldChild(const HeldChild&) = delete;
    HeldChild& operator=(const HeldChild&) = delete;
    ~HeldChild() {
        if (child_ > 0 && !status_) {
            Kill(SIGKILL);
            Wait();
        }
        if (listener_ >= 0) {
            ::close(listener_);
        }
    }

    // False when the child could not be held (no fork, or the kernel refused the filter).
    bool Held() const { return listener_ >= 0; }

    // The next held call, or none when the child has ended or no call came within the time.
    std::optional<HeldCall> Next(int milliseconds = 5000) {
        for (;;) {
            pollfd ready{listener_, POLLIN, 0};
            if (::poll(&ready, 1, milliseconds) <= 0 || (ready.revents & POLLIN) == 0) {
                return std::nullopt;
            }
            seccomp_notif notification;
            std::memset(&notification, 0, sizeof notification);
            if (::ioctl(listener_, SECCOMP_IOCTL_NOTIF_RECV, &notification) != 0) {
                continue;
            }
            HeldCall call{notification.id, notification.data.nr, static_cast<pid_t>(notification.pid), {}};
            std::memcpy(call.arguments, notification.data.args, sizeof call.arguments);
            return call;
        }
    }

    // Lets the call be made.
    void Continue(const HeldCall& call) {
        seccomp_notif_resp response;
        std::memset(&response, 0, sizeof response);
        response.id = call.id;
        response.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
        ::ioctl(listener_, SECCOMP_IOCTL_NOTIF_SEND, &response);
    }

    pid_t Pid() const { return child_; }
    void Kill(int signal) { ::kill(child_, signal); }

    // How the child ended, as waitpid gives it; every call it makes meanwhile goes on.
    int Wait() {
        while (!status_) {
            int status = 0;
            if (::waitpid(child_, &status, WNOHANG) == child_) {
                status_ = status;
            } else if (const std::optional<HeldCall> call = Next(10)) {
                Continue(*call);
            }
        }
        return *status_;
    }

private:
    static bool Hold(int socket, const std::vector<int>& calls, UnnamedFiles unnamed) {
        std::vector<sock_filter> program = FilterStart();
        if (unnamed == UnnamedFiles::Refused) {
            const std::vector<sock_filter> refusal = RefuseUnnamedFiles();
            program.insert(program.end(), refusal.begin(), refusal.end());
        }
        for (const int call : calls) {
            program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(call), 0, 1));
            program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF));
        }
        program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
        const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
        int listener = -1;
        if (kFilterArchitecture != 0 && ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0) {
            listener = static_cast<int>(
                ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &filter));
        }
        // The listener goes to the parent, or a message without one says that there is none.
        char byte = 'L';
        iovec data{&byte, 1};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))]{};
        msghdr message{};
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        if (listener >= 0) {
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            cmsghdr* header = CMSG_FIRSTHDR(&message);
            header->cmsg_level = SOL_SOCKET;
            header->cmsg_type = SCM_RIGHTS;
            header->cmsg_len = CMSG_LEN(sizeof(int));
            std::memcpy(CMSG_DATA(header), &listener, sizeof(int));
        }
        return ::sendmsg(socket, &message, 0) == 1 && listener >= 0;
    }

    static int ReceiveListener(int socket) {
        char byte = 0;
        iovec data{&byte, 1};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))]{};
        msghdr message{};
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        if (::recvmsg(socket, &message, MSG_CMSG_CLOEXEC) != 1) {
            return -1;
        }
        const cmsghdr* header = CMSG_FIRSTHDR(&message);
        if (header == nullptr || header->cmsg_type != SCM_RIGHTS) {
            return -1;
        }
        int listener = -1;
        std::memcpy(&listener, CMSG_DATA(header), sizeof(int));
        return listener;
    }

    pid_t child_ = -1;
    int listener_ = -1;
    std::optional<int> status_;
};
