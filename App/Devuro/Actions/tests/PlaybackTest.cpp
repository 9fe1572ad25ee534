// Replaying a recording on the manual clock: when each action and event runs
// at the playback speed, the time limit, stopping mid-gesture by command and
// by the user's request through the pump, failures, and that the waiting
// loops sleep instead of spinning.

#include "PlaybackSupport.h"

#include <cmath>
#include <cstdlib>
#include <functional>

#include "qoNumberValue.h"
#include "qoPlaybackStats.h"

namespace {

// Makes a plain action for a replay. A positive seconds makes performing it take that long on the
// manual clock, and fails makes it count as an error; both travel as values of the action and are
// left out when not wanted.
TestPlainAction* plain(const char* label, float start, double seconds = 0, bool fails = false)
{
    TestPlainAction* action = new TestPlainAction(label);
    action->setStartTime(start);
    if (seconds > 0)
        action->values().setValueForKey(L"seconds", new qoNumberValue(seconds));
    if (fails)
        action->values().setValueForKey(L"fails", new qoNumberValue(true));
    return action;
}

// A replayed persistent action starting at start with the given events.
TestPersistentAction* persistent(float start, const qo::vector<qoActionEvent*>& events)
{
    // The caller passes the result on to load(), which puts it in the manager's list.
    TestPersistentAction* action = new TestPersistentAction(false);
    action->setStartTime(start);
    action->setEvents(events);
    return action;
}

qoActionEvent* scrollAt(double stamp, float position)
{
    // Hit part 5 is the 5 in the expected log lines: scrollAt(1, 0.25f) shows up as "scroll 5
    // 0.25".
    TpScrollEvent* event = new TpScrollEvent(0, 5, position);
    event->setTimeStamp(stamp);
    return event;
}

qoActionEvent* step(char type, float x = 1, float y = 2)
{
    // Such an event has no time stamp, so a replay does not wait before it. The default point
    // gives "1.0 2.0" in the log.
    return new TpSimpleFloatEvent(type, x, y);
}

// One expected log line, split so that the text can be compared exactly and the time with a
// tolerance.
struct Entry
{
    // The log text without its " @time" ending.
    std::string deed;
    // Seconds on the manual clock, after scaling by the speed.
    double time;
};

// The log against the expected deeds, each at its time within 2 ms.
void expectLog(const std::vector<Entry>& expected)
{
    const std::vector<std::string>& log = TestActionLog::entries();
    std::vector<std::string> deeds;
    for (const std::string& entry : log) {
        // Searches from the end, since the time is the last part: "scroll 5 0.25 @0.500" gives the
        // deed "scroll 5 0.25".
        const size_t at = entry.rfind(" @");
        const std::string deed = entry.substr(0, at);
        // Lines beginning with destroy tell when an action is deleted, not when something is
        // played, so they are left out.
        if (deed.rfind("destroy", 0) == 0)
            continue;
        deeds.push_back(deed);
    }
    std::vector<std::string> expectedDeeds;
    for (const Entry& e : expected)
        expectedDeeds.push_back(e.deed);
    // Stops here on a difference, because the loop below indexes expected by position and relies
    // on both lists having the same length.
    ASSERT_EQ(deeds, expectedDeeds);
    size_t i = 0;
    // Has to skip the same lines as the first pass, or i would no longer point at the matching
    // entry.
    for (const std::string& entry : log) {
        if (entry.rfind("destroy", 0) == 0)
            continue;
        const double time = std::atof(entry.c_str() + entry.rfind(" @") + 2);
        EXPECT_NEAR(time, expected[i].time, 0.002) << expected[i].deed;
        ++i;
    }
}

// Gives these tests a suite name of their own on top of the shared fixture.
class Playback : public PlaybackTest
{
};

TEST_F(Playback, ActionsAndEventsRunAtTheirTimesScaledByTheSpeed)
{
    const struct
    {
        const char* name;
        float speed;
        // A function, so that a case's actions are made just before they are loaded.
        std::function<std::vector<qoAction*>()> actions;
        float duration;
        // Times follow from start / speed: 3 s at speed 2 ends at 1.5, and 0.1 s at speed 0.1
        // comes at 1.0. The slow action ends at 5 with the playback time held at 1, so the action
        // starting at 2 runs one second later, at 6.
        std::vector<Entry> expected;
    } cases[] = {
        {"3 s of scroll events replay in 1.5 s at speed 2", 2,
         [] { return std::vector<qoAction*>{persistent(0, {scrollAt(0, 0), scrollAt(1, 0.25f), scrollAt(2, 0.5f),
                                                           scrollAt(3, 1)})}; },
         3,
         {{"perform persistent", 0}, {"scroll 5 0.00", 0}, {"scroll 5 0.25", 0.5}, {"scroll 5 0.50", 1.0},
          {"scroll 5 1.00", 1.5}}},
        {"simple-float events run back to back once the action starts", 1,
         [] {
             return std::vector<qoAction*>{persistent(1, {step(TpSimpleFloatEvent::kBegin), step(TpSimpleFloatEvent::kDown),
                                                          step(TpSimpleFloatEvent::kDrag), step(TpSimpleFloatEvent::kUp),
                                                          step(TpSimpleFloatEvent::kFinish)})};
         },
         1,
         {{"perform persistent", 1}, {"begin 1.0 2.0", 1}, {"down 1.0 2.0", 1}, {"drag 1.0 2.0", 1},
          {"up 1.0 2.0", 1}, {"finish 1.0 2.0", 1}}},
        {"speed 0 gives 0.1", 0, [] { return std::vector<qoAction*>{plain("late", 0.1f)}; }, 0.1f,
         {{"perform late", 1.0}}},
        {"speed -1 gives 0.1", -1, [] { return std::vector<qoAction*>{plain("late", 0.1f)}; }, 0.1f,
         {{"perform late", 1.0}}},
        {"a slow action does not hurry the next ones: the clock stops at the next start", 1,
         [] { return std::vector<qoAction*>{plain("slow", 0, 5), plain("next", 1), plain("after", 2)}; }, 3,
         {{"perform slow", 0}, {"perform next", 5}, {"perform after", 6}}},
        {"an action starting after the next one runs at its own start, the next at once", 1,
         [] { return std::vector<qoAction*>{plain("later", 2), plain("earlier", 1)}; }, 3,
         {{"perform later", 2}, {"perform earlier", 2}}},
        {"equal start times play back to back", 1,
         [] { return std::vector<qoAction*>{plain("one", 0.5f), plain("two", 0.5f)}; }, 1,
         {{"perform one", 0.5}, {"perform two", 0.5}}},
        {"the speed applies within a persistent action's events", 0.5f,
         [] { return std::vector<qoAction*>{persistent(0, {scrollAt(0.5, 0.5f)})}; }, 1,
         {{"perform persistent", 0}, {"scroll 5 0.50", 1.0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        load(c.actions(), c.duration);
        // Comes after fresh(), which puts the speed back to 1.
        manager().setPlaybackSpeed(c.speed);
        // Turns the clock back to 0 after the previous case, since the expected times count from
        // there.
        at(0);
        TestActionLog::clear();
        // New for each case, because statistics add up over runs.
        qoPlaybackStats stats;
        EXPECT_TRUE(manager().playback(stats));
        expectLog(c.expected);
        EXPECT_FALSE(manager().isPlaying());
    }
}

TEST_F(Playback, AStopLetsTheRunningGestureFinishThenEndsTheRun)
{
    const struct
    {
        const char* name;
        bool byRequest; // the user's stop through the pump, else stopPlayback
    } cases[] = {{"stopPlayback between down and up", false}, {"a stop request from the pump", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // The stop comes after the first down. Drag and up still run to close the gesture; the
        // second down and the plain action must not.
        load({persistent(0, {step(TpSimpleFloatEvent::kDown), step(TpSimpleFloatEvent::kDrag),
                             step(TpSimpleFloatEvent::kUp), step(TpSimpleFloatEvent::kDown)}),
              plain("after", 0)},
             0);
        at(0);
        TestActionLog::clear();
        const bool byRequest = c.byRequest;
        // The script runs at each pump, and returning true is the user's request to stop.
        m_pump.setScript([byRequest](int) {
            const std::vector<std::string>& log = TestActionLog::entries();
            // Acts only while a down is the latest entry, which is the moment the gesture is open.
            if (log.empty() || log.back().rfind("down", 0) != 0)
                return false;
            if (!byRequest)
                manager().stopPlayback();
            return byRequest;
        });
        qoPlaybackStats stats;
        EXPECT_TRUE(manager().playback(stats));
        // Takes the script off before the checks and the next case, whose load and replay must not
        // meet it early.
        m_pump.setScript(nullptr);
        expectLog({{"perform persistent", 0}, {"down 1.0 2.0", 0}, {"drag 1.0 2.0", 0}, {"up 1.0 2.0", 0}});
        EXPECT_FALSE(manager().gestureInProgress());
    }
}

TEST_F(Playback, AStopRequestWhileWaitingEndsTheRunBeforeTheNextAction)
{
    load({plain("first", 0), plain("waited for", 5)}, 5);
    // At 1 s the replay is still waiting for the action due at 5 s.
    m_pump.setScript([this](int) { return m_clock.now() >= 1.0; });
    qoPlaybackStats stats;
    EXPECT_TRUE(manager().playback(stats));
    expectLog({{"perform first", 0}});
    EXPECT_NEAR(stats.stopPlayback(), 1.0, 0.002);
}

TEST_F(Playback, AFailedActionCountsAnErrorAndTheRunGoesOn)
{
    load({plain("fails", 0, 0, true), plain("goes on", 0.5f)}, 1);
    qoPlaybackStats stats;
    // False reports the error, yet the second action must still run at its time.
    EXPECT_FALSE(manager().playback(stats));
    EXPECT_EQ(stats.numErrors(), 1);
    expectLog({{"perform fails", 0}, {"perform goes on", 0.5}});

    // Starting the second run at 10 shows that times count from the start of a run. Each run ends
    // at about 0.5, so the sum is 1.0, with twice the usual tolerance.
    at(10);
    EXPECT_FALSE(manager().playback(stats)) << "the statistics add up over runs";
    EXPECT_EQ(stats.numErrors(), 2);
    EXPECT_NEAR(stats.stopPlayback(), 1.0, 0.004);
}

TEST_F(Playback, AnEmptyRecordingPlaysAsASuccess)
{
    qoPlaybackStats stats;
    EXPECT_TRUE(manager().playback(stats));
    EXPECT_FALSE(manager().isPlaying());
    EXPECT_EQ(stats.numErrors(), 0);
}

TEST_F(Playback, WaitingLoopsSleepInsteadOfSpinning)
{
    // Each clock reading costs a microsecond, as a loop reading it without
    // pause would spend it: a spinning wait pumps about a million times a second.
    const struct
    {
        const char* name;
        std::function<std::vector<qoAction*>()> actions;
    } cases[] = {
        {"waiting for an action's start", [] { return std::vector<qoAction*>{plain("at two seconds", 2)}; }},
        {"waiting for an event's time", [] { return std::vector<qoAction*>{persistent(0, {scrollAt(2, 1)})}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        load(c.actions(), 2);
        at(0);
        // Set after at(), which reads the clock itself, and taken off again before the next case.
        m_clock.setReadingCost(1e-6);
        // The counter runs on over the cases, so the difference is what counts.
        const int pumpsBefore = m_pump.pumps();
        qoPlaybackStats stats;
        manager().playback(stats);
        m_clock.setReadingCost(0);
        // Both cases wait for 2 s.
        const double perSecond = (m_pump.pumps() - pumpsBefore) / 2.0;
        // The lower bound shows that the pump is still served during the wait, the upper one that
        // the loop sleeps.
        EXPECT_GT(perSecond, 500);
        EXPECT_LT(perSecond, 1100) << "about one pump per millisecond slept";
    }
}

} // namespace
