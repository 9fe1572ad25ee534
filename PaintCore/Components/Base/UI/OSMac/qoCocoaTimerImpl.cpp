#include "qoCocoaTimerImpl.h"

#include <cmath>
#include <unordered_map>

#include <QApplication>
#include <QObject>
#include <QTimerEvent>

#include "qoTimer.h"

namespace {

// How often a firing held back by a modal loop looks again, in milliseconds.
constexpr int kModalRetryMilliseconds = 15;

// True while a modal window or a popup menu runs its own loop.
bool modalLoopRunning()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    if (QGuiApplication::modalWindow())
        return true;
    return qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::activePopupWidget();
}

// Delivers the event loop's timer events to the delay objects waiting for them.
// It lives as long as the process, so no delay object ever outlives it.
class DelayDispatcher : public QObject
{
public:
    int request(qoCocoaTimerImpl* delay, int milliseconds)
    {
        const int id = startTimer(milliseconds, Qt::PreciseTimer);
        if (id)
            m_waiting[id] = delay;
        return id;
    }

    void cancel(int id)
    {
        killTimer(id);
        m_waiting.erase(id);
    }

protected:
    void timerEvent(QTimerEvent* event) override
    {
        const auto found = m_waiting.find(event->timerId());
        if (found == m_waiting.end()) {
            killTimer(event->timerId());
            return;
        }
        // Held for the call: the handler may drop the last other reference.
        const qo::Reference<qoCocoaTimerImpl> delay(found->second);
        delay->delayPassed();
    }

private:
    std::unordered_map<int, qoCocoaTimerImpl*> m_waiting; // borrowed; each cancels itself
};

DelayDispatcher& dispatcher()
{
    static DelayDispatcher* theOne = new DelayDispatcher;
    return *theOne;
}

} // namespace

qo::Reference<qoCocoaTimerImpl> qoCocoaTimerImpl::scheduleTimer(int timerId, unsigned interval, bool repeat)
{
    qo::Reference<qoCocoaTimerImpl> delay(new qoCocoaTimerImpl(timerId, repeat));
    delay->start(interval * 0.001);
    return delay;
}

qoCocoaTimerImpl::qoCocoaTimerImpl(int timerId, bool repeat) : m_timerId(timerId), m_repeat(repeat)
{
}

qoCocoaTimerImpl::~qoCocoaTimerImpl()
{
    cancelDelay();
}

void qoCocoaTimerImpl::start(double seconds)
{
    requestDelay(seconds);
    m_started = true;
    m_interval = seconds;
}

void qoCocoaTimerImpl::stop()
{
    if (!m_started)
        return;
    cancelDelay();
    m_started = false;
}

void qoCocoaTimerImpl::onTimer()
{
    qoTimer::handleTimerCallback(m_timerId);
    if (m_repeat && m_started)
        requestDelay(m_interval);
}

void qoCocoaTimerImpl::delayPassed()
{
    cancelDelay();
    if (modalLoopRunning()) {
        requestDelay(kModalRetryMilliseconds * 0.001);
        return;
    }
    onTimer();
}

void qoCocoaTimerImpl::requestDelay(double seconds)
{
    cancelDelay();
    m_pendingDelay = dispatcher().request(this, int(std::lround(seconds * 1000.0)));
}

void qoCocoaTimerImpl::cancelDelay()
{
    if (m_pendingDelay)
        dispatcher().cancel(m_pendingDelay);
    m_pendingDelay = 0;
}
