/*
 * Checks which key frame an animation walk shows at each frame number, and whether it is drawn
 * anew or held from the number before. Each case builds its own set of key frames, and the helper
 * flattens the walk over a range into one string to compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimFrames.h"
#include "HeadlessEngine.h"
#include "qoAnimationFrameWalk.h"

namespace {

// Each number of the range as "5" (key frame 5 drawn), "5h" (held) or "bg".
std::string walk(const AnimFrames& frames, unsigned int start, unsigned int end)
{
    std::string shown;
    qoAnimationFrameWalk walker(frames, start);
    for (unsigned int n = start; n <= end; ++n) {
        // The walker gets only the start, so one call per number keeps it in step with n.
        const qoAnimationFrameWalk::Step step = walker.next();
        if (!shown.empty())
            shown += ' ';
        shown += step.frame == frames.getBackground() ? std::string("bg")
                                                      : std::to_string(step.frame->getFrameIndex());
        if (step.held)
            shown += 'h';
    }
    return shown;
}

} // namespace

TEST(AnimationFrameWalk, DrawsKeyFramesAndHoldsTheNumbersBetween)
{
    struct Case { const char* name; std::vector<unsigned int> keys; unsigned int start, end; const char* expected; };
    // The first step is drawn even inside a hold: with keys 1 and 5, range 3-7 gives 1, 1h, 5, 5h,
    // 5h. Before the first key, that key shows early, so 3 itself is then held.
    const Case cases[] = {
        {"key frames 1 and 5, frames 1-6", {1, 5}, 1, 6, "1 1h 1h 1h 5 5h"},
        {"a range starting inside a hold", {1, 5}, 3, 7, "1 1h 5 5h 5h"},
        {"a range before the first key frame", {3, 6}, 1, 6, "3 3h 3h 3h 3h 6"},
        {"one frame", {1, 5}, 5, 5, "5"},
        {"neighbouring key frames", {1, 2, 3}, 1, 4, "1 2 3 3h"},
        {"no key frames", {}, 1, 3, "bg bgh bgh"},
    };
    for (const Case& c : cases) {
        // Declared before the frames, so it outlives them.
        HeadlessEngine engine;
        AnimFrames frames;
        ASSERT_TRUE(frames.initialize(FakeHost::viewerParms(8, 8), -1, qoString::IString(L"Paper"),
                                      qoString::IString(L"Ink"), nullptr, true)) << c.name;
        frames.setFrameCount(10, false, false);
        frames.deleteAllKeyFrames(false, false);
        for (unsigned int key : c.keys)
            ASSERT_TRUE(frames.addKeyFrame(key, -1, nullptr, false, false)) << c.name;
        EXPECT_EQ(walk(frames, c.start, c.end), c.expected) << c.name;
    }
}
