#include "platform/Clock.h"

#include <gtest/gtest.h>
#include <vector>

// Timers on the manual clock fire at their own times, in order, and repeat until stopped.
TEST(ManualClock, FiresTimersInOrderAtTheirTimes)
{
    ManualClock clock;
    Clock::setCurrent(&clock);
    std::vector<std::pair<char, qint64>> fired;
    Timer fast, slow, once;
    QObject::connect(&fast, &Timer::timeout, [&] { fired.push_back({'f', clock.elapsedMs()}); });
    QObject::connect(&slow, &Timer::timeout, [&] { fired.push_back({'s', clock.elapsedMs()}); });
    QObject::connect(&once, &Timer::timeout, [&] { fired.push_back({'o', clock.elapsedMs()}); });
    fast.setInterval(100);
    fast.setEnabled(true);
    slow.setInterval(250);
    slow.setEnabled(true);
    once.setSingleShot(true);
    once.start(150);
    clock.advance(500);
    const std::vector<std::pair<char, qint64>> expected = {
        {'f', 100}, {'o', 150}, {'f', 200}, {'s', 250}, {'f', 300}, {'f', 400}, {'s', 500}, {'f', 500}}; // equal times: first scheduled, first fired
    EXPECT_EQ(fired, expected);
    EXPECT_FALSE(once.isEnabled());
    fast.stop();
    fired.clear();
    clock.advance(100);
    EXPECT_TRUE(fired.empty());
    Clock::setCurrent(nullptr);
}

// Changing the interval, or a disabled timer, starts nothing early and nothing late.
TEST(ManualClock, IntervalChangeRestartsCount)
{
    ManualClock clock;
    Clock::setCurrent(&clock);
    int count = 0;
    Timer t;
    QObject::connect(&t, &Timer::timeout, [&] { ++count; });
    t.setInterval(1000);
    clock.advance(500);
    EXPECT_EQ(count, 0); // not enabled yet
    t.setEnabled(true);
    clock.advance(900);
    t.setInterval(1000); // count starts again
    clock.advance(900);
    EXPECT_EQ(count, 0);
    clock.advance(100);
    EXPECT_EQ(count, 1);
    const QDateTime before = clock.now();
    clock.advance(60000);
    EXPECT_EQ(before.secsTo(clock.now()), 60);
    Clock::setCurrent(nullptr);
}
