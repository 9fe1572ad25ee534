/*
 * Checks the confidence checker and the calculator directly, then whole gestures along the path
 * from a scripted device through the interpreter's workers to a recording centre. The fixture's
 * send() passes one finger at a time as a frame, with times given in the sample, so no test
 * sleeps. Workers and the coalescing thread write the log, hence settle() comes before the log is
 * read. Tests that need a resting pair start with twoFingersRest().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "TpDeviceBoundGestureInterpreter.h"
#include "TpFreeXformCalculator.h"
#include "TpGestureInterpreter.h"
#include "TpGestureNotificationCenter.h"
#include "TpTouchConfidenceChecker.h"
#include "TpTouchDevice.h"

namespace {

// Logs what reaches it, from whichever thread: "begin", "update <scale>
// <rotation>", "end" or "end aborted", "fit".
class RecordingCentre : public TpGestureNotificationCenter
{
public:
    std::vector<std::string> log()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_log;
    }
    TpFreeXformCalculator::Transform last()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_last;
    }
    int count(const std::string& entry)
    {
        int n = 0;
        // log() takes the lock itself, so count() must not hold it: std::mutex cannot be locked
        // twice by one thread.
        for (const std::string& e : log())
            n += e == entry;
        return n;
    }

protected:
    void onFreeXformBegin() override { add("begin"); }
    void onFreeXformUpdate(const Transform& t) override
    {
        {
            // This scope releases the mutex before add() locks it again.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_last = t;
        }
        add("update");
        updateDelivered();
    }
    void onFreeXformEnd(bool aborted) override { add(aborted ? "end aborted" : "end"); }
    void onDoubleTap() override { add("fit"); }

private:
    void add(const std::string& entry)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_log.push_back(entry);
    }
    std::mutex m_mutex;
    std::vector<std::string> m_log;
    Transform m_last;
};

// A touch source the test scripts.
class ScriptedDevice : public TpTouchDevice
{
public:
    using TpTouchDevice::TpTouchDevice;
    bool init() override { return true; }
};

TouchData finger(int id, int phase, float x, float y, double time, float size = 10)
{
    TouchData d;
    d.fingerId = id;
    d.phase = phase;
    // Pixels and device units are equal here, so one distance is tested against both the 25 pixel
    // and the 8 and 10 unit limits.
    d.x = d.deviceX = x;
    d.y = d.deviceY = y;
    d.width = d.height = size;
    d.confident = true;
    d.time = time;
    return d;
}

const int kDown = TouchData::kDown, kMoved = TouchData::kMoved, kUp = TouchData::kUp;

TpTouchViewState view()
{
    TpTouchViewState v;
    v.widthInPixel = 1000;
    v.heightInPixel = 800;
    v.canRotate = true;
    // The pan-zoom tool's limits: four decimals, 0.05 to 30, 1 when near.
    v.clampScale = [](float& s) {
        s = float(int(s * 10000.0f)) * 0.0001f;
        s = std::min(30.0f, std::max(0.05f, s));
        if (s > 0.999f && s < 1.001f)
            s = 1;
    };
    return v;
}

TEST(TouchConfidence, AFingerCountsAfterResting)
{
    struct Case
    {
        const char* name;
        std::vector<TouchData> samples;
        std::vector<bool> confident;
    };
    // In the resting case 0.04 s is just enough, and the jump to 40 no longer matters because a
    // confirmed finger returns before the distance test. In the slide case x 6 is still over 5
    // from the landing at 0.045, so the wait restarts there and 0.09 is 0.045 s later.
    const std::vector<Case> cases = {
        {"a quick tap never", {finger(1, kDown, 0, 0, 0), finger(1, kMoved, 0, 0, 0.02), finger(1, kUp, 0, 0, 0.03)},
         {false, false, false}},
        {"resting 0.04 s, then on its next move and its lift",
         {finger(1, kDown, 0, 0, 0), finger(1, kMoved, 3, 0, 0.02), finger(1, kMoved, 4, 0, 0.04),
          finger(1, kMoved, 40, 0, 0.05), finger(1, kUp, 40, 0, 0.06)},
         {false, false, true, true, true}},
        {"a slide beyond 5 units restarts the wait",
         {finger(1, kDown, 0, 0, 0), finger(1, kMoved, 6, 0, 0.02), finger(1, kMoved, 6, 0, 0.045),
          finger(1, kMoved, 6, 0, 0.09)},
         {false, false, false, true}},
        {"a contact smaller than 5 units never",
         {finger(1, kDown, 0, 0, 0, 4), finger(1, kMoved, 0, 0, 0.1, 4)}, {false, false}},
        {"an unknown size skips the size test", {finger(1, kDown, 0, 0, 0, -1), finger(1, kMoved, 0, 0, 0.1, -1)},
         {false, true}},
        {"a move of a finger never seen down", {finger(1, kMoved, 0, 0, 0.1)}, {false}},
    };
    for (const Case& c : cases) {
        TpTouchConfidenceChecker checker;
        std::vector<bool> got;
        for (const TouchData& d : c.samples)
            got.push_back(checker.check(d));
        EXPECT_EQ(c.confident, got) << c.name;
    }
    TpTouchConfidenceChecker untrusted;
    TouchData d = finger(1, kDown, 0, 0, 0);
    d.confident = false;
    untrusted.check(d);
    d.phase = kMoved;
    d.time = 0.1;
    EXPECT_FALSE(untrusted.check(d)) << "the surface's own flag counts";
}

TEST(FreeXformCalculator, ScaleRotationAndTheFingerKeepingItsPoint)
{
    struct Case
    {
        const char* name;
        TpFreeXformCalculator::Point p1, p2;
        bool rotate;
        float scale, rotation;
    };
    const float r2 = float(M_PI / 90), r178 = float(M_PI * 178 / 180);
    // Every case starts from fingers 100 apart on a level line, so an end point 100 away keeps
    // scale 1. In the limit case 4900 / 100 asks for 49 and the clamp gives 30.
    const std::vector<Case> cases = {
        {"twice the distance", {100, 100}, {300, 100}, true, 2, 0},
        {"turned by 2 degrees snaps to 0", {100, 100}, {100 + 100 * std::cos(r2), 100 + 100 * std::sin(r2)}, true, 1, 0},
        {"turned by 178 degrees snaps to 180",
         {100, 100},
         {100 + 100 * std::cos(r178), 100 + 100 * std::sin(r178)},
         true,
         1,
         180},
        {"turned by 20 degrees", {100, 100}, {100 + 100 * std::cos(0.349066f), 100 + 100 * std::sin(0.349066f)},
         true, 1, 20},
        {"without rotation the start's stays", {100, 100}, {100 + 100 * std::cos(0.349066f),
                                                              100 + 100 * std::sin(0.349066f)},
         false, 1, 15},
        {"the pan-zoom limit", {100, 100}, {5000, 100}, true, 30, 0},
    };
    for (const Case& c : cases) {
        TpFreeXformCalculator calculator;
        // The start rotation of 15 differs from both 0 and the 20 degrees turned, so the case
        // without rotation shows that the start's value is kept.
        TpFreeXformCalculator::Transform start{0, 0, 1, c.rotate ? 0.0f : 15.0f, 500, 400};
        calculator.init(start, {100, 100}, {200, 100}, c.rotate, view().clampScale);
        calculator.update(c.p1, c.p2);
        EXPECT_NEAR(c.scale, calculator.get().scale, 0.0001) << c.name;
        EXPECT_NEAR(c.rotation, calculator.get().rotation, 0.01) << c.name;
    }
    // Spread about a fixed first finger: the canvas point under it stays,
    // so view = s * canvas - offset gives the same canvas point.
    TpFreeXformCalculator calculator;
    // The finger at (100, 100) lies on canvas point (110, 120). Doubling the distance gives scale
    // 2, so the offsets must become 2 * 110 - 100 = 120 and 2 * 120 - 100 = 140.
    calculator.init({10, 20, 1, 0, 500, 400}, {100, 100}, {200, 100}, false);
    ASSERT_TRUE(calculator.update({100, 100}, {300, 100}));
    const auto& t = calculator.get();
    EXPECT_NEAR((100 + 10) / 1.0f, (100 + t.offsetX) / t.scale, 0.01);
    EXPECT_NEAR((100 + 20) / 1.0f, (100 + t.offsetY) / t.scale, 0.01);
    // Under the thresholds nothing is reported.
    EXPECT_FALSE(calculator.update({100.5f, 100}, {301, 100}));
}

class TouchGestures : public ::testing::Test
{
protected:
    TouchGestures() : m_interpreter(m_centre), m_device(m_interpreter) {}

    // One frame with one finger, from the surface attached in SetUp.
    void send(const TouchData& d, int surface = 1) { m_device.fingerFrame(surface, {d}, view()); }
    void settle() { m_interpreter.waitUntilIdle(); }
    // Two fingers that rest until confident, 200 pixels and units apart.
    void twoFingersRest()
    {
        // Each finger's second sample comes 0.05 s after its landing, past the 0.04 s needed, and
        // is its first confident one. Finger 2 therefore joins at 0.11, which leaves the pair held
        // but not begun.
        send(finger(1, kDown, 100, 100, 0));
        send(finger(1, kMoved, 100, 100, 0.05));
        send(finger(2, kDown, 300, 100, 0.06));
        send(finger(2, kMoved, 300, 100, 0.11));
    }

    void SetUp() override { m_device.attach(1); }

    // The order matters: members are destroyed in reverse, so the device unregisters while the
    // interpreter it refers to exists, and the centre outlives the workers.
    RecordingCentre m_centre;
    TpGestureInterpreter m_interpreter;
    ScriptedDevice m_device;
};

TEST_F(TouchGestures, SpreadingTwoFingersZoomsAndLiftingOneEndsIt)
{
    twoFingersRest();
    send(finger(2, kMoved, 500, 100, 0.2)); // moved more than 8 units: begins
    send(finger(2, kMoved, 900, 100, 0.3)); // twice the distance of the begin
    send(finger(2, kUp, 900, 100, 0.4));
    settle();
    // The latest transform is handed on before the end.
    EXPECT_EQ((std::vector<std::string>{"begin", "update", "end"}), m_centre.log());
    // The scale counts from the begin, with fingers 400 apart, to 800. From the landing distance
    // of 200 it would be 4.
    EXPECT_NEAR(2, m_centre.last().scale, 0.0001);
}

TEST_F(TouchGestures, FingersTooCloseOrAThirdFingerChangeNothing)
{
    send(finger(1, kDown, 100, 100, 0));
    send(finger(1, kMoved, 100, 100, 0.05));
    send(finger(2, kDown, 110, 110, 0.06));
    send(finger(2, kMoved, 110, 110, 0.11));
    // Now far enough, finger 2 joins here and this point becomes its start, so there is no travel
    // yet and no begin.
    send(finger(2, kMoved, 400, 110, 0.2));
    settle();
    EXPECT_TRUE(m_centre.log().empty()) << "under 25 pixels apart";

    // Both lifts clear the checker's records and the held finger, so the rest below starts afresh
    // with times from 0 again.
    send(finger(2, kUp, 400, 110, 0.3));
    send(finger(1, kUp, 100, 100, 0.3));
    twoFingersRest();
    send(finger(2, kMoved, 500, 100, 0.2));
    send(finger(3, kDown, 700, 500, 0.21));
    send(finger(3, kMoved, 900, 700, 0.3));
    settle();
    EXPECT_EQ((std::vector<std::string>{"begin"}), m_centre.log()) << "the third finger moves nothing";
}

TEST_F(TouchGestures, APenPressAbortsATransformAndTheReleaseResumes)
{
    twoFingersRest();
    send(finger(2, kMoved, 500, 100, 0.2));
    settle();
    m_interpreter.suspend();
    send(finger(2, kMoved, 900, 100, 0.3)); // dropped while the pen is down
    settle();
    EXPECT_EQ((std::vector<std::string>{"begin", "end aborted"}), m_centre.log());
    EXPECT_EQ(0, TpGestureNotificationCenter::coalescersRunning());

    m_interpreter.resume();
    // The device checks fingers before queueing them, so both are still confirmed there although
    // the interpreters were suspended; these lifts remove the records.
    send(finger(1, kUp, 100, 100, 0.4));
    send(finger(2, kUp, 900, 100, 0.4));
    twoFingersRest();
    send(finger(2, kMoved, 500, 100, 0.6));
    settle();
    EXPECT_EQ(2, m_centre.count("begin")) << "gestures start from idle again";
}

TEST_F(TouchGestures, TwoQuickTwoFingerTapsFitOnce)
{
    struct Case
    {
        const char* name;
        double secondDown;
        int fits;
    };
    // The first pair is up at 0.06. A second down at 0.1 is 0.04 s later and counts; at 0.3 it is
    // 0.24 s later, over the 0.15 allowed.
    const Case cases[] = {{"quick", 0.1, 1}, {"second pair too late", 0.3, 0}};
    double t = 0;
    for (const Case& c : cases) {
        const int before = m_centre.count("fit");
        send(finger(1, kDown, 100, 100, t));
        send(finger(2, kDown, 300, 100, t + 0.01));
        send(finger(1, kUp, 100, 100, t + 0.05));
        send(finger(2, kUp, 300, 100, t + 0.06));
        send(finger(3, kDown, 100, 100, t + c.secondDown));
        send(finger(4, kDown, 300, 100, t + c.secondDown + 0.01));
        send(finger(3, kUp, 100, 100, t + c.secondDown + 0.05));
        send(finger(4, kUp, 300, 100, t + c.secondDown + 0.06));
        settle();
        EXPECT_EQ(c.fits, m_centre.count("fit") - before) << c.name;
        t += 10;
    }
    // A finger sliding by more than half its contact cancels the tap.
    const int before = m_centre.count("fit");
    send(finger(1, kDown, 100, 100, t));
    send(finger(2, kDown, 300, 100, t + 0.01));
    // This lift is 6 from the landing, over half of 10. The gesture falls back to idle here, so
    // the pair after it counts as a first tap and sends nothing.
    send(finger(1, kUp, 106, 100, t + 0.05));
    send(finger(2, kUp, 300, 100, t + 0.06));
    send(finger(3, kDown, 100, 100, t + 0.1));
    send(finger(4, kDown, 300, 100, t + 0.11));
    send(finger(3, kUp, 100, 100, t + 0.15));
    send(finger(4, kUp, 300, 100, t + 0.16));
    settle();
    EXPECT_EQ(before, m_centre.count("fit"));
}

TEST_F(TouchGestures, SamplesOfASurfaceNotAttachedAreDropped)
{
    // Surface 2 is not attached: its fingers would have gone to surface 1's
    // interpreter and made a transform there.
    send(finger(1, kDown, 100, 100, 0), 2);
    send(finger(1, kMoved, 100, 100, 0.05), 2);
    twoFingersRest();
    send(finger(1, kMoved, 100, 100, 0.12), 2);
    // Delivered to surface 1, this move from 300 to 500 would be 200 units of travel and begin a
    // transform.
    send(finger(2, kMoved, 500, 100, 0.2), 2);
    settle();
    EXPECT_TRUE(m_centre.log().empty());
    unsigned id = 0;
    EXPECT_FALSE(m_device.interpreterId(2, id));

    // Attached later, it gets an interpreter of its own; again, nothing new.
    ASSERT_TRUE(m_device.interpreterId(1, id));
    m_device.attach(2);
    m_device.attach(2);
    unsigned second = 0;
    ASSERT_TRUE(m_device.interpreterId(2, second));
    EXPECT_NE(id, second);
    // Ids so far are 0 for surface 1 and 1 for surface 2, as the repeated attach registered
    // nothing. Attaching again after the detach gives 2.
    m_device.detach(2);
    m_device.attach(2);
    unsigned third = 0;
    ASSERT_TRUE(m_device.interpreterId(2, third));
    EXPECT_GT(third, second) << "ids are never reused";
}

TEST_F(TouchGestures, SuspendResumeAbortAndSamplesInterleavedEndCleanly)
{
    m_device.attach(2);
    std::mt19937 random(66);
    double t = 0;
    for (int step = 0; step < 3000; ++step) {
        const int surface = 1 + int(random() % 2);
        switch (random() % 10) {
        case 0:
            m_interpreter.suspend();
            break;
        case 1:
            m_interpreter.resume();
            break;
        default: {
            const int id = 1 + int(random() % 3);
            const int phase = int(random() % 3);
            // Time goes forward by 0 to 0.04 s and never back, so the rest and tap limits can be
            // both met and missed.
            t += 0.01 * double(random() % 5);
            send(finger(id, phase, float(random() % 1000), float(random() % 800), t), surface);
        }
        }
    }
    // A transform still begun is aborted here and gets its end, which the final count needs; the
    // resume clears the suspended state.
    m_interpreter.suspend();
    m_interpreter.resume();
    settle();
    unsigned one = 0, two = 0;
    ASSERT_TRUE(m_device.interpreterId(1, one));
    ASSERT_TRUE(m_device.interpreterId(2, two));
    EXPECT_FALSE(m_interpreter.isSuspended(one));
    EXPECT_FALSE(m_interpreter.isSuspended(two));
    EXPECT_EQ(0, TpGestureNotificationCenter::coalescersRunning());
    // Two surfaces have two workers, yet each begin joins the earlier coalescing thread before
    // starting its own. The maximum is kept for the whole process, so it covers the tests run
    // before as well.
    EXPECT_LE(TpGestureNotificationCenter::mostCoalescersRunning(), 1);
    // Every begin has its end.
    EXPECT_EQ(m_centre.count("begin"), m_centre.count("end") + m_centre.count("end aborted"));
}

} // namespace
