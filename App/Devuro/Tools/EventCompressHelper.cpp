/*
 * Holds back pen drags and forwards them at the pace of a timer. The first drag of a stroke starts
 * the timer, each tick dispatches what is queued, and a pen up stops it, flushes and forgets the
 * stroke.
 */
#include "EventCompressHelper.h"

#include <cmath>

#include "qoUITimer.h"

EventCompressHelper::EventCompressHelper(double intervalSeconds) : m_interval(intervalSeconds) {}

EventCompressHelper::~EventCompressHelper() = default;

bool EventCompressHelper::handlePenDown(const TpPenEvent& event)
{
    sigDown.send(event);
    return true;
}

bool EventCompressHelper::handlePenDrag(const TpPenEvent& event)
{
    if (!m_compress) {
        sigDrag.send(event);
        return true;
    }
    if (!m_timer) {
        m_timer = std::make_unique<qoUI::Timer>(m_interval);
        m_timer->sigFired.addCallback(
            new qoRTB::FunctionArgMember<qoUI::Timer*, EventCompressHelper>(this, &EventCompressHelper::onTimer),
            m_signalClient);
        m_timer->setRepeating(true);
        m_timer->start();
    }
    m_newest = event;
    return true;
}

bool EventCompressHelper::handlePenUp(const TpPenEvent& event)
{
    if (m_compress) {
        if (m_timer) {
            m_timer->stop();
            m_timer.reset();
        }
        dispatchDragEvent();
        // Forgotten so that the next stroke's first drag is sent however near it lies.
        m_lastSent.reset();
        m_newest.reset();
    }
    sigUp.send(event);
    return true;
}

void EventCompressHelper::onTimer(qoUI::Timer*)
{
    dispatchDragEvent();
}

void EventCompressHelper::dispatchDragEvent()
{
    if (!m_newest)
        return;
    const TpPenEvent newest = *m_newest;
    // Emptied before the distance check, so a drag that moved too little is dropped, not retried.
    m_newest.reset();
    // Compared in backing pixels, so a change of view scale between the two
    // drags counts.
    if (m_lastSent && std::fabs(m_lastSent->m_x * m_lastSent->m_viewScale - newest.m_x * newest.m_viewScale) < 1 &&
        std::fabs(m_lastSent->m_y * m_lastSent->m_viewScale - newest.m_y * newest.m_viewScale) < 1)
        return;
    // Changes only on a send, so small moves add up: 0.8 pixels is dropped, 1.2 from the same
    // point goes out.
    m_lastSent = newest;
    sigDrag.send(newest);
}
