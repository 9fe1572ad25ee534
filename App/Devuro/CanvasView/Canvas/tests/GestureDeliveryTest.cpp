// The gestures' results reach the current canvas view controller on the
// main thread, in order, without the gesture threads waiting for it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include "TpGestureInterpreter.h"
#include "TpMacGestureNotificationCenter.h"
#include "TpMacRazereVivaController.h"
#include "TpTouchDevice.h"

namespace {

// Logs the transform callbacks as words, so a test can compare the whole sequence at once.
class RecordingController : public TpMacRazereVivaController
{
public:
    void onFreeTransformStart() override { note("start"); }
    void onFreeTransform(float scale, float, float, float, float, float) override
    {
        // The test widens the finger spacing from 200 to 400 and then 800, ratios of 2 and 4, both
        // well above 1.5.
        note(scale > 1.5f ? "transform" : "small transform");
    }
    void onFreeTransformEnd(bool) override { note("end"); }

    void note(const char* what)
    {
        m_log.push_back(what);
        // Once one callback arrives off the main thread the flag stays false, so a later good call
        // can't hide it.
        m_onMainThread = m_onMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    }
    std::vector<std::string> m_log;
    bool m_onMainThread = true;
};

class ScriptedDevice : public TpTouchDevice
{
public:
    using TpTouchDevice::TpTouchDevice;
    bool init() override { return true; }
};

// y is the same for all fingers, so the spacing between two of them is just the difference of
// their x.
TouchData finger(int id, int phase, float x, double time)
{
    TouchData d;
    d.fingerId = id;
    d.phase = phase;
    d.x = d.deviceX = x;
    d.y = d.deviceY = 100;
    d.width = d.height = 10;
    d.confident = true;
    d.time = time;
    return d;
}

TEST(GestureDeliveryTest, APenPressEndsATransformOnTheMainThread)
{
    RecordingController controller;
    TpGestureInterpreter interpreter(TpMacGestureNotificationCenter::theOne());
    ScriptedDevice device(interpreter);
    device.attach(1);
    TpTouchViewState view;
    view.widthInPixel = 1000;
    view.heightInPixel = 800;
    auto send = [&](const TouchData& d) { device.fingerFrame(1, {d}, view); };
    send(finger(1, TouchData::kDown, 100, 0));
    send(finger(1, TouchData::kMoved, 100, 0.05));
    send(finger(2, TouchData::kDown, 300, 0.06));
    send(finger(2, TouchData::kMoved, 300, 0.11));
    send(finger(2, TouchData::kMoved, 500, 0.2));
    send(finger(2, TouchData::kMoved, 900, 0.3));
    interpreter.waitUntilIdle();
    // The pen goes down: the transform ends as aborted.
    interpreter.suspend();
    interpreter.waitUntilIdle();
    // qWaitFor processes events while it waits, which lets calls queued for this thread run. The
    // empty check comes first because back() on an empty vector is undefined.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.m_log.empty() && controller.m_log.back() == "end"; }, 5000));
    // The two widening moves must leave a single "transform" entry, and a "small transform" would
    // fail the comparison.
    EXPECT_EQ((std::vector<std::string>{"start", "transform", "end"}), controller.m_log);
    EXPECT_TRUE(controller.m_onMainThread);
    interpreter.resume();
}

} // namespace
