// Flipbook playback on a clock ticked by hand: the frames shown for a range
// played once, in a loop and whole, the rate kept on average, and the
// controller's playback state and the pane's playback mode around it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "TimelineFixture.h"
#include "TpPlaybackClock.h"
#include "TpPlaybackController.h"
#include "qoTimer.h"

namespace {

using Frames = std::vector<unsigned int>;

// The timers are the event loop's, which is never run: the test fires them.
int sArgc = 1;
char sName[] = "PanesTimelineTests";
char* sArgv[] = {sName, nullptr};
QCoreApplication sApplication(sArgc, sArgv);

// What the pane was told of the playback.
std::vector<std::string> modes(const RecordingPanel& panel)
{
    std::vector<std::string> found;
    for (const std::string& call : panel.calls)
        if (call == "playing" || call == "stopped")
            found.push_back(call);
    return found;
}

class HandClock : public TpPlaybackClock
{
public:
    HandClock() { install(this); }
    ~HandClock() override { install(nullptr); }
    double seconds() override { return now; }
    double now = 100.0;
};

// A timeline world whose playback timer the test fires, 10 ms at a time.
struct Playing : TimelineWorld
{
    // Fires the playback's timer once, a period after the last; the active
    // frame when it changed.
    void tick()
    {
        clock.now += TpPlaybackController::kTimerInterval / 1000.0;
        const unsigned int before = shown();
        if (qoTimer* timer = TpPlaybackController::timer())
            qoTimer::handleTimerCallback(timer->id());
        if (shown() != before)
            frames.push_back(shown());
    }
    // Ticks until the frames number count or playback ended.
    void tickFor(std::size_t count, int most = 1000)
    {
        for (int i = 0; i < most && frames.size() < count && controller.isPlaying(); ++i)
            tick();
    }
    unsigned int shown() const { return flipbook ? flipbook->getActiveFrame() : 0; }

    HandClock clock;
    TpAnimDocument* flipbook = nullptr;
    Frames frames;
};

TEST(Playback, FramesOfTheRangeOnceInALoopAndWhole)
{
    const struct {
        const char* name;
        bool loop, all;
        Frames frames;
        bool endsByItself;
    } cases[] = {
        {"once", false, false, {4, 5}, true},
        {"in a loop", true, false, {4, 5, 3, 4, 5, 3}, false},
        {"all frames", false, true, {2, 3, 4}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Playing play;
        play.flipbook = &play.newFlipbook(24, 12);
        play.flipbook->setPlaybackEnd(5);
        play.flipbook->setPlaybackStart(3);
        play.flipbook->setActiveFrame(3);
        if (!c.loop)
            play.controller.onToggleLoop();
        play.panel.calls.clear();
        if (c.all)
            play.controller.onPlaybackAll();
        else
            play.controller.onPlayback();
        EXPECT_TRUE(play.controller.isPlaying());
        EXPECT_TRUE(play.flipbook->isPlaying());
        play.tickFor(c.frames.size() + (c.endsByItself ? 1 : 0));
        EXPECT_EQ(play.frames, c.frames);
        EXPECT_EQ(play.controller.isPlaying(), !c.endsByItself);
        if (!c.endsByItself) {
            play.controller.onPlayback();
            EXPECT_FALSE(play.controller.isPlaying()) << "a second press stops";
        }
        EXPECT_FALSE(play.flipbook->isPlaying());
        EXPECT_EQ(modes(play.panel), (std::vector<std::string>{"playing", "stopped"}));
        const Frames seen = play.frames;
        for (int i = 0; i < 20; ++i)
            play.tick();
        EXPECT_EQ(play.frames, seen) << "nothing moves once stopped";
    }
}

TEST(Playback, FramesComeAtTheFlipbooksRateOnAverage)
{
    Playing play;
    play.flipbook = &play.newFlipbook(24, 24);
    const double start = play.clock.now;
    play.controller.onPlaybackAll();
    play.tickFor(240, 2000);
    ASSERT_EQ(play.frames.size(), 240u);
    EXPECT_NEAR(play.clock.now - start, 10.0, 0.0101) << "24 frames a second, not one a tick late each";
    play.controller.stopPlayback();
}

TEST(Playback, TheFirstFrameComesOneIntervalAfterTheStart)
{
    Playing play;
    play.flipbook = &play.newFlipbook(24, 12);
    const double start = play.clock.now;
    play.controller.onPlayback();
    play.tickFor(1);
    ASSERT_EQ(play.frames, Frames{2});
    // 83.3 ms is due at the ninth tick.
    EXPECT_NEAR(play.clock.now - start, 0.090, 1e-9);
    play.controller.stopPlayback();
}

TEST(Playback, ARateOfNothingStartsNothing)
{
    Playing play;
    play.flipbook = &play.newFlipbook(24, 0);
    if (play.flipbook->getFramePerSecond() != 0)
        GTEST_SKIP() << "the flipbook keeps a rate of its own";
    play.panel.calls.clear();
    play.controller.onPlayback();
    EXPECT_FALSE(play.controller.isPlaying());
    EXPECT_FALSE(play.flipbook->isPlaying());
    EXPECT_EQ(modes(play.panel), std::vector<std::string>{});
}

TEST(Playback, ASecondPlaybackReplacesTheTimer)
{
    Playing play;
    play.flipbook = &play.newFlipbook(24, 10);
    play.controller.onPlayback();
    play.controller.stopPlayback();
    play.controller.onPlayback();
    ASSERT_NE(TpPlaybackController::timer(), nullptr);
    EXPECT_TRUE(TpPlaybackController::timer()->isRunning());
    for (int i = 0; i < 10; ++i)
        play.tick();
    EXPECT_EQ(play.frames, Frames{2}) << "one timer steps, once per interval";
    play.controller.stopPlayback();
    EXPECT_FALSE(TpPlaybackController::timer()->isRunning());
}

} // namespace
