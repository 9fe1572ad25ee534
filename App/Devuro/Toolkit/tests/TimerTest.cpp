/*
 * Checks when a toolkit timer fires, using the test factory's clock instead of real time, so exact
 * firing times can be compared. A timer gets its platform side from the factory at its first
 * start, and advancing the factory makes due timers signal. A log connected to that signal notes
 * the clock at each firing. The factory singleton is reset before each test, so a test decides
 * when, or whether, a factory exists.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestFactory.h"
#include "qoUITimer.h"

namespace {

using qoUI::Timer;

// Records when a timer fired, on the test factory's clock; can let the timer
// go from inside its own signal.
class FireLog
{
public:
    explicit FireLog(TestFactory& factory) : m_factory(factory) {}

    void watch(Timer& timer)
    {
        timer.sigFired.addCallback(new qoRTB::FunctionArgMember<Timer*, FireLog>(this, &FireLog::onFired), m_client);
    }
    void onFired(Timer*)
    {
        times.push_back(m_factory.now());
        // The time is noted first, because this may drop the last reference and destroy the timer
        // while its signal is still running.
        held.reset();
    }

    std::vector<double> times;
    qo::Reference<Timer> held; // released when it fires

private:
    TestFactory& m_factory;
    qoRTB::SignalClient m_client;
};

class TimerTest : public testing::Test
{
protected:
    // The test that starts a timer before any factory exists depends on this reset.
    void SetUp() override { qoUI::Factory::resetInstance(); }
};

void expectTimes(const std::vector<double>& actual, const std::vector<double>& expected, const char* name)
{
    // A failed ASSERT leaves only this helper, which keeps the loop below from reading past the
    // shorter list.
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << name << ", firing " << i;
}

TEST_F(TimerTest, Intervals)
{
    EXPECT_EQ(Timer(-1).getInterval(), 0);
    EXPECT_EQ(Timer(0.25).getInterval(), 0.25);
    EXPECT_FALSE(Timer(1).isRepeating());
}

TEST_F(TimerTest, FiringOnTheClock)
{
    const struct
    {
        const char* name;
        double interval;
        bool repeating;
        // Clock steps; a negative step restarts the timer instead.
        std::vector<double> steps;
        // Clock times, not delays: with steps 0.06, restart, 0.2, the timer falls due at 0.06 +
        // 0.1 = 0.16 and logs that, although the step runs on to 0.26.
        std::vector<double> fired;
    } cases[] = {
        {"one shot fires once", 0.1, false, {0.05, 0.05, 1.0}, {0.1}},
        {"repeating fires once per interval", 0.1, true, {0.35}, {0.1, 0.2, 0.3}},
        {"a restart runs the full interval again", 0.1, false, {0.06, -1, 0.2}, {0.16}},
        {"a fired one shot can be started again", 0.1, false, {0.15, -1, 0.15}, {0.1, 0.25}},
        {"no delay fires at the next step", 0, false, {0, 0}, {0}},
    };
    for (const auto& c : cases) {
        TestFactory factory;
        FireLog log(factory);
        Timer timer(c.interval);
        timer.setRepeating(c.repeating);
        log.watch(timer);
        timer.start();
        for (double step : c.steps)
            if (step < 0)
                timer.start();
            else
                factory.advance(step);
        expectTimes(log.times, c.fired, c.name);
        EXPECT_EQ(factory.timersMade(), 1) << c.name << ": made once, at the first start";
    }
}

TEST_F(TimerTest, StoppedOrUnrealisedTimersStayQuiet)
{
    TestFactory factory;
    FireLog log(factory);
    Timer stopped(0.1);
    log.watch(stopped);
    stopped.start();
    stopped.stop();
    // Stopping twice must do no harm.
    stopped.stop();
    factory.advance(1);
    EXPECT_TRUE(log.times.empty());

    factory.setMakesTimers(false);
    Timer inert(0.1);
    log.watch(inert);
    inert.start();
    inert.stop();
    factory.advance(1);
    EXPECT_TRUE(log.times.empty()) << "a factory that makes no timer";
    // The one made is from the first timer above; the inert one adds none.
    EXPECT_EQ(factory.timersMade(), 1);
}

TEST_F(TimerTest, WithoutAFactoryNothingFires)
{
    Timer timer(0.1);
    timer.start();
    // A factory that appears after the start does not adopt the timer.
    TestFactory factory;
    FireLog log(factory);
    log.watch(timer);
    factory.advance(1);
    EXPECT_TRUE(log.times.empty());
    EXPECT_EQ(factory.timersMade(), 0);
}

TEST_F(TimerTest, DestroyedTimersFireNothing)
{
    TestFactory factory;
    FireLog log(factory);
    {
        // This is the only reference, so the end of the block destroys the timer with its firing
        // still due.
        qo::Reference<Timer> pending(new Timer(0.1));
        log.watch(*pending);
        pending->start();
    }
    factory.advance(1);
    EXPECT_TRUE(log.times.empty()) << "destroyed while pending";
    EXPECT_EQ(factory.clock().pending(), 0);

    // Let go of from inside its own signal, as one-shot users do.
    log.held = new Timer(0.1);
    // Repeating, so that a timer that outlived its release would fire again at 1.2, 1.3 and so on.
    // The clock already stands at 1, hence the single firing at 1.1.
    log.held->setRepeating(true);
    log.watch(*log.held);
    log.held->start();
    factory.advance(1);
    expectTimes(log.times, {1.1}, "released when it fired");
    EXPECT_EQ(factory.clock().pending(), 0);
}

} // namespace
