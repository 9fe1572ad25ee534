/*
 * Collects live input events, each with the time since the first, and replays them later at the
 * same intervals. Live input runs through inputEvent, which fills m_events; interruptAction moves
 * what has gathered into a new piece, and performAction walks the events again against a stopwatch
 * of its own. The playback manager supplies the speed, the stop state and the time stamps.
 */
#include "qoPersistentAction.h"

#include "qoActionClock.h"
#include "qoActionEvent.h"
#include "qoPlaybackManager.h"

qoPersistentAction::qoPersistentAction(bool registered)
{
    if (registered)
        qoPlaybackManager::instance()->registerPersistentAction(this);
}

qoPersistentAction::~qoPersistentAction()
{
    // A later action made at the same address must not be taken for this one.
    if (qoPlaybackManager* manager = qoPlaybackManager::existingInstance())
        manager->unregisterPersistentAction(this);
}

qoAction* qoPersistentAction::interruptAction()
{
    qoPersistentAction* piece = newInstance();
    piece->m_startTime = m_startTime;
    piece->setEvents(m_events);
    m_events.clear();
    // Outside a recording this gives -1, which marks the emptied action as having no start time.
    m_startTime = qoPlaybackManager::instance()->getTimeStamp();
    return piece;
}

bool qoPersistentAction::performAction()
{
    if (m_events.empty())
        return true;
    qoPlaybackManager* manager = qoPlaybackManager::instance();
    qoActionStopWatch watch;
    watch.start();
    double played = 0, last = 0;
    // The speed is read at every step, so that a change takes effect at once.
    auto advance = [&] {
        manager->pumpMessages();
        const double now = watch.check();
        // At speed 2, half a second of real time moves the replay on by one recorded second.
        played += manager->playbackSpeed() * (now - last);
        last = now;
    };
    for (m_eventCursor = m_events.begin(); m_eventCursor != m_events.end(); ++m_eventCursor) {
        qoActionEvent* event = *m_eventCursor;
        if (!manager->replayGoesOn())
            return true;
        while (event->timeStamp() > played) {
            advance();
            if (!manager->replayGoesOn())
                return true;
            if (event->timeStamp() > played)
                qoActionClock::theOne().sleep(1);
        }
        // A start time of 3 and an event time of 0.25 give 3.25 seconds into the recording.
        manager->setRecordedTime(double(startTime()) + event->timeStamp());
        executeEvent(event);
        advance();
    }
    return true;
}

void qoPersistentAction::inputEvent(qoActionEvent* event)
{
    if (!event)
        return;
    // An interruption empties the list as well, so each piece counts its times from its own first
    // event.
    if (m_events.empty()) {
        m_eventClock.clear();
        m_eventClock.start();
    }
    event->setTimeStamp(m_eventClock.check());
    m_events.append(event);
    executeEvent(event);
    qoPlaybackManager::instance()->eventReceived(this);
}
