#include <gtest/gtest.h>

#include <vector>

#include "TpEngineTimers.h"

namespace {

class ManualClock : public TpEngineTimers::Clock
{
public:
    double now() const override { return m_now; }
    double m_now = 1000.0;
};

// Counts its firings; may start another timer on its first one.
struct Probe
{
    static void fired(void* data)
    {
        Probe& p = *static_cast<Probe*>(data);
        ++p.count;
        if (p.startOnFire && p.count == 1)
            p.started = p.timers->start(p.startInterval, &Probe::fired, p.next);
    }

    int count = 0;
    bool startOnFire = false;
    TpEngineTimers* timers = nullptr;
    int startInterval = 0;
    Probe* next = nullptr;
    int started = 0;
};

class EngineTimersTest : public ::testing::Test
{
protected:
    ManualClock clock;
    TpEngineTimers timers{clock};
    Probe probe;

    int startProbe(int milliseconds) { return timers.start(milliseconds, &Probe::fired, &probe); }
};

TEST_F(EngineTimersTest, SixtyFourTimersRunAndTheNextIsRefused)
{
    for (int i = 1; i <= TpEngineTimers::kTimerCount; ++i)
        ASSERT_EQ(startProbe(100), i);
    EXPECT_EQ(startProbe(100), -1);
    EXPECT_EQ(timers.highestIndex(), 63);
}

TEST_F(EngineTimersTest, AStoppedIdIsTakenAgainFirst)
{
    for (int i = 1; i <= 20; ++i)
        startProbe(100);
    timers.stop(10);
    EXPECT_FALSE(timers.running(10));
    EXPECT_EQ(startProbe(100), 10);
    EXPECT_EQ(startProbe(100), 21);
}

TEST_F(EngineTimersTest, UnknownAndStoppedIdsAreIgnored)
{
    const int id = startProbe(100);
    for (int bad : {0, -3, 65, 7}) {
        timers.stop(bad);
        EXPECT_TRUE(timers.running(id)) << bad;
    }
    timers.stop(id);
    timers.stop(id);
    EXPECT_FALSE(timers.running(id));
    EXPECT_EQ(timers.start(100, nullptr, &probe), -1);
}

TEST_F(EngineTimersTest, StoppingTheHighestLowersTheBoundEvenOntoAFreeEntry)
{
    const int first = startProbe(0);
    const int second = startProbe(0);
    const int third = startProbe(0);
    timers.stop(second);
    EXPECT_EQ(timers.highestIndex(), 2);
    timers.stop(third);
    EXPECT_EQ(timers.highestIndex(), 1); // the entry of second, which is free

    // A pass skips the free entries.
    timers.fire(clock.m_now);
    EXPECT_EQ(probe.count, 1);
    EXPECT_EQ(timers.fireCount(first), 1);

    // Not the highest: the scan finds nothing in use.
    timers.stop(first);
    EXPECT_EQ(timers.highestIndex(), -1);
}

TEST_F(EngineTimersTest, ALateCheckFiresOnceAndCountsTheIntervalFromTheCheck)
{
    const int id = startProbe(100);
    const double due = clock.m_now + 0.1;
    EXPECT_DOUBLE_EQ(timers.nextDue(id), due);

    timers.fire(due - 0.001);
    EXPECT_EQ(probe.count, 0);
    const double check = due + 0.25;
    timers.fire(check);
    EXPECT_EQ(probe.count, 1);
    EXPECT_EQ(timers.fireCount(id), 1);
    EXPECT_DOUBLE_EQ(timers.nextDue(id), check + 0.1);
}

TEST_F(EngineTimersTest, ATimerStartedInACallbackIsDueFromItsStartOnTheClock)
{
    // The pass runs for a moment that the clock has already left behind.
    Probe immediate, later;
    probe.startOnFire = true;
    probe.timers = &timers;
    probe.startInterval = 0;
    probe.next = &immediate;
    Probe second;
    second.startOnFire = true;
    second.timers = &timers;
    second.startInterval = 125;
    second.next = &later;

    timers.start(0, &Probe::fired, &probe);
    timers.start(0, &Probe::fired, &second);
    const double pass = clock.m_now;
    timers.fire(pass);

    // Both new timers lie above the ones that started them and are visited in
    // the same pass; only the one already due fires.
    EXPECT_EQ(probe.started, 3);
    EXPECT_EQ(second.started, 4);
    EXPECT_EQ(immediate.count, 1);
    EXPECT_EQ(later.count, 0);
    EXPECT_DOUBLE_EQ(timers.nextDue(second.started), clock.m_now + 0.125);

    clock.m_now += 0.0625;
    timers.fire(clock.m_now);
    EXPECT_EQ(later.count, 0);
    clock.m_now += 0.0625;
    timers.fire(clock.m_now);
    EXPECT_EQ(later.count, 1);
}

TEST_F(EngineTimersTest, NothingFiresOnceTheLastTimerIsStopped)
{
    const int id = startProbe(0);
    timers.stop(id);
    EXPECT_EQ(timers.highestIndex(), -1);
    timers.fire(clock.m_now + 10);
    EXPECT_EQ(probe.count, 0);
    // Stopping keeps the time the timer was due.
    EXPECT_DOUBLE_EQ(timers.nextDue(id), 1000.0);
}

} // namespace
