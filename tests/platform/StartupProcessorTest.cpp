#include "platform/StartupProcessor.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <future>
#include <thread>

namespace {
int processorsOfThisThread()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : -1;
}
}

// Held, the main thread and the threads it starts stay on one processor, except the workers
// started while WorkersAnywhere lives; released, every thread has all its processors again, the
// ones started while held too. (Once per program: the hold is for start-up.)
TEST(StartupProcessor, HoldsTheStartUpOnOneProcessorAndReleasesEveryThread)
{
    const int all = processorsOfThisThread();
    if (all < 2)
        GTEST_SKIP() << "one processor only";
    StartupProcessor::hold();
    EXPECT_EQ(processorsOfThisThread(), 1);
    EXPECT_EQ(std::async(std::launch::async, processorsOfThisThread).get(), 1);
    {
        const StartupProcessor::WorkersAnywhere anywhere;
        EXPECT_EQ(std::async(std::launch::async, processorsOfThisThread).get(), all);
    }
    EXPECT_EQ(processorsOfThisThread(), 1) << "held again";

    std::promise<void> released;
    std::promise<int> seen;
    std::thread startedWhileHeld([&] {
        released.get_future().wait();
        seen.set_value(processorsOfThisThread());
    });
    StartupProcessor::release();
    released.set_value();
    EXPECT_EQ(seen.get_future().get(), all);
    startedWhileHeld.join();
    EXPECT_EQ(processorsOfThisThread(), all);

    StartupProcessor::hold();
    EXPECT_EQ(processorsOfThisThread(), all) << "held once only";
}
