#include "app/generators/worker_thread.h"

#include <utility>

namespace Program {

WorkerThread::WorkerThread(std::atomic<bool>& running, std::function<void()> body)
    : running_(running), thread_([this, body = std::move(body)] {
          try {
              body();
          } catch (...) {
              error_ = std::current_exception();
              failed_ = true;
          }
      }) {}

WorkerThread::~WorkerThread() {
    running_ = false;
    if (thread_.joinable()) {
        thread_.join();
    }
}

void WorkerThread::Stop() {
    running_ = false;
    if (thread_.joinable()) {
        thread_.join();
    }
    if (error_) {
        std::rethrow_exception(std::exchange(error_, nullptr));
    }
}

}  // namespace Program
