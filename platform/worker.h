#pragma once
// One piece of work on a thread of its own, joined before its result is read. Where the
// build has no threads (the web build without pthreads) or none can be started, the work
// runs at once, inline, so callers never depend on it running in parallel.

#include <functional>
#include <system_error>

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#include <thread>
#define QUIZ_WORKER_THREADS 1
#endif

namespace platform {

class Worker {
  public:
    Worker() = default;
    ~Worker() { join(); }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Joins any earlier work first. The work must not throw.
    void start(std::function<void()> work) {
        join();
#ifdef QUIZ_WORKER_THREADS
        try {
            thread_ = std::thread(std::move(work));
            return;
        } catch (const std::system_error&) {
            // No thread to be had: the work is done here instead.
        }
#endif
        if (work) work();
    }

    void join() {
#ifdef QUIZ_WORKER_THREADS
        if (thread_.joinable()) thread_.join();
#endif
    }

  private:
#ifdef QUIZ_WORKER_THREADS
    std::thread thread_;
#endif
};

}  // namespace platform
