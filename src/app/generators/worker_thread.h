#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

namespace Program {

// A generator's worker thread, which loops while its running flag is set. Stopping clears the flag
// and joins without a time limit; the destructor stops it as well, so an error that leaves a
// screen never leaves the thread behind. Never stop it while holding consoleLock: the worker may
// need the lock to finish its step.
class WorkerThread {
public:
    // Starts `body` on a new thread; the caller has set `running` already.
    WorkerThread(std::atomic<bool>& running, std::function<void()> body);
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Clears the running flag and waits for the thread to end. When an error ended the body, it
    // is raised here, on the calling thread.
    void Stop();
    // Whether an error ended the body early; the key loop then stops the worker to raise it.
    bool Failed() const { return failed_; }

private:
    std::atomic<bool>& running_;
    std::atomic<bool> failed_{false};
    std::exception_ptr error_;
    std::thread thread_;
};

}  // namespace Program
