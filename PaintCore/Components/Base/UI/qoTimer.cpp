#include "qoTimer.h"

#include <cstdio>

#include "qoCocoaTimerHelper.h"

// One handler call in progress.  A timer destroyed by its own handler (or by
// one nested in it) clears its frame, so nothing touches it afterwards.
struct qoTimer::FiringFrame {
    qoTimer* timer;
    FiringFrame* outer;
};

int qoTimer::sm_debugging = 0;
qo::map<int, qoTimer*> qoTimer::sm_runningTimers;
qoTimer::FiringFrame* qoTimer::sm_firing = nullptr;

qoTimer::qoTimer(unsigned interval, Callback callback, void* userData, bool repeat)
    : m_interval(interval), m_repeat(repeat), m_signalMode(false), m_userData(userData), m_callback(callback)
{
}

qoTimer::qoTimer(unsigned interval, void* userData, bool repeat)
    : m_interval(interval), m_repeat(repeat), m_signalMode(true), m_userData(userData), m_callback(nullptr)
{
}

qoTimer::~qoTimer()
{
    stop();
    for (FiringFrame* frame = sm_firing; frame; frame = frame->outer)
        if (frame->timer == this)
            frame->timer = nullptr;
    if (m_signalMode)
        m_destroyedSignal.send(this);
}

void qoTimer::start()
{
    if (isRunning())
        stop();
    osDependentStartTimer();
    sm_runningTimers.insert(m_id, this);
    if (sm_debugging)
        std::printf("start %d ( %g seconds )m_userdata(0x%p\n", m_id, m_interval * 0.001, m_userData);
}

void qoTimer::stop()
{
    if (!isRunning())
        return;
    if (sm_debugging)
        std::printf("stop %d\n", m_id);
    sm_runningTimers.erase(m_id);
    osDependentStopTimer();
    m_id = 0;
}

bool qoTimer::osDependentStartTimer()
{
    m_id = qoCocoaTimerHelper::generateUniqueId(sm_runningTimers);
    qoCocoaTimerHelper::start(m_id, m_interval, m_repeat);
    return true;
}

bool qoTimer::osDependentStopTimer()
{
    qoCocoaTimerHelper::stop(m_id);
    return true;
}

void qoTimer::handleTimerCallback(int id)
{
    const auto found = sm_runningTimers.find(id);
    if (found == sm_runningTimers.end())
        return;
    qoTimer* timer = found.value();
    if (sm_debugging)
        std::printf("handleTimerCallback %d %s", id, timer->m_repeat ? " repeating\n" : "\n");

    FiringFrame frame{timer, sm_firing};
    sm_firing = &frame;
    if (timer->m_signalMode)
        timer->m_fireSignal.send();
    else if (timer->m_callback)
        timer->m_callback(timer, timer->m_userData);
    sm_firing = frame.outer;

    // Unless the handler stopped or destroyed it, a repeating timer waits one
    // interval from now; restarting also cancels the platform's own re-arming.
    if (frame.timer && frame.timer->m_repeat && frame.timer->isRunning())
        frame.timer->start();
}
