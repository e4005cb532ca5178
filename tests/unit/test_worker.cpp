// Work ahead of the game runs only on cores the game leaves idle, so on a machine with two
// cores it takes no share of the one the window is opened on; work the game waits for runs
// as the game's own thread does, and neither touches the game's thread.
#if defined(__linux__)

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include <gtest/gtest.h>

#include "platform/worker.h"

namespace {

struct Scheduling {
    int policy = -1;
    int nice = 0;
    bool ran = false;
};

Scheduling this_thread() {
    Scheduling s;
    s.policy = sched_getscheduler(0);
    errno = 0;
    s.nice = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
    s.ran = true;
    return s;
}

Scheduling worked_as(platform::Urgency urgency) {
    Scheduling seen;
    platform::Worker worker;
    worker.start([&seen] { seen = this_thread(); }, urgency);
    worker.join();
    return seen;
}

// Asked on a thread of its own, which then ends.
bool idle_class_allowed() {
    bool allowed = false;
    std::thread([&allowed] {
        sched_param none{};
        allowed = sched_setscheduler(0, SCHED_IDLE, &none) == 0;
    }).join();
    return allowed;
}

TEST(Worker, OnlyWorkAheadOfTheGameYieldsTheCores) {
    Scheduling game = this_thread();
    Scheduling waited = worked_as(platform::Urgency::Waited);
    Scheduling ahead = worked_as(platform::Urgency::Ahead);
    ASSERT_TRUE(waited.ran);
    ASSERT_TRUE(ahead.ran);
    EXPECT_EQ(waited.policy, game.policy);
    EXPECT_EQ(waited.nice, game.nice);
    if (idle_class_allowed())
        EXPECT_EQ(ahead.policy, SCHED_IDLE);
    else  // a sandbox that refuses the class gets a raised nice value instead
        EXPECT_GE(ahead.nice, 10);
    Scheduling after = this_thread();
    EXPECT_EQ(after.policy, game.policy);
    EXPECT_EQ(after.nice, game.nice);
}

}  // namespace

#endif  // __linux__
