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
#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace platform {

// Work that only gets ahead of the game's thread, which does not wait for it yet, may run
// behind it: on a machine with few cores it then takes only the time the game's thread
// leaves.
enum class Urgency { Waited, Ahead };

class Worker {
  public:
    Worker() = default;
    ~Worker() { join(); }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Joins any earlier work first. The work must not throw.
    void start(std::function<void()> work, Urgency urgency = Urgency::Waited) {
        join();
#ifdef QUIZ_WORKER_THREADS
        try {
            if (urgency == Urgency::Ahead)
                work = [w = std::move(work)] {
                    behind_the_game();
                    w();
                };
            thread_ = std::thread(std::move(work));
            return;
        } catch (const std::system_error&) {
            // No thread to be had: the work is done here instead.
        }
#endif
        (void)urgency;  // inline work runs as the game's thread does
        if (work) work();
    }

    void join() {
#ifdef QUIZ_WORKER_THREADS
        if (thread_.joinable()) thread_.join();
#endif
    }

  private:
    static void behind_the_game() {
#if defined(__linux__)
        // An idle-class thread runs only where no other thread wants the core. Even at nice 10
        // it took a tenth of the core the window is opened on; where the class is refused, the
        // thread's own nice value is raised instead, and failing that the work runs as is.
        sched_param idle{};
        if (sched_setscheduler(0, SCHED_IDLE, &idle) != 0)
            setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
    }
#ifdef QUIZ_WORKER_THREADS
    std::thread thread_;
#endif
};

}  // namespace platform
