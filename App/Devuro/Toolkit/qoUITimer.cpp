/*
 * Asks the factory for a platform timer on the first start, tries again on a later start if none
 * came, and turns each platform firing into sigFired.
 */
#include "qoUITimer.h"

#include "qoUIFactory.h"

namespace qoUI {

Timer::Timer(double seconds) : m_interval(seconds > 0 ? seconds : 0)
{
}

Timer::~Timer() = default;

void Timer::start()
{
    if (!m_impl) {
        Factory* factory = Factory::getInstance();
        if (factory)
            m_impl = factory->realizeTimer(this);
        if (!m_impl)
            return;
    }
    m_impl->startImpl();
}

void Timer::stop()
{
    if (m_impl)
        m_impl->stopImpl();
}

void Timer::sendSignal()
{
    // A receiver may destroy this timer, so nothing follows the send.
    sigFired.send(this);
}

} // namespace qoUI
