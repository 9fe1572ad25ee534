/*
 * Drives a toolkit timer from one reusable QTimer, and allows for the toolkit timer's signal
 * destroying the object that is delivering it.
 */
#include "qoUICocoaTimer.h"

#include "qoUITimer.h"

CocoaTimerImpl::CocoaTimerImpl(qoUI::Timer& timer)
    : m_timer(timer), m_qtimer(new QTimer()), m_alive(std::make_shared<bool>(true))
{
    QObject::connect(m_qtimer, &QTimer::timeout, [this] { elapsed(); });
}

CocoaTimerImpl::~CocoaTimerImpl()
{
    // Disconnected first, so no timeout can reach the object while it goes.
    QObject::disconnect(m_qtimer, nullptr, nullptr, nullptr);
    m_qtimer->stop();
    *m_alive = false;
    if (m_firing > 0) {
        // Destroyed from its own timeout: Qt is still inside the QTimer.
        m_qtimer->deleteLater();
    } else {
        delete m_qtimer;
    }
}

void CocoaTimerImpl::start()
{
    m_qtimer->stop();
    m_qtimer->setSingleShot(!m_timer.isRepeating());
    // The toolkit interval is in seconds and Qt's in milliseconds: 0.25 becomes 250.
    m_qtimer->setInterval(qRound(m_timer.getInterval() * 1000));
    m_qtimer->start();
    m_started = true;
}

void CocoaTimerImpl::stop()
{
    m_qtimer->stop();
    m_started = false;
}

void CocoaTimerImpl::elapsed()
{
    // The local copy outlives this object; if the signal destroyed it, the flag reads false and
    // m_firing must not be touched.
    const std::shared_ptr<bool> alive = m_alive;
    ++m_firing;
    m_timer.sendSignal();
    if (*alive)
        --m_firing;
}

namespace qoUI {

CocoaTimer::CocoaTimer(Timer& timer) : m_impl(timer)
{
}

CocoaTimer::~CocoaTimer() = default;

void CocoaTimer::startImpl()
{
    m_impl.start();
}

void CocoaTimer::stopImpl()
{
    m_impl.stop();
}

void* CocoaTimer::getNSObject() const
{
    return m_impl.qtimer();
}

} // namespace qoUI
