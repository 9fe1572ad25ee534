/*
 * Receives actions from the tools and the interface, performs and records them, and replays the
 * recorded list in time. One persistent action at a time is the current one; when another action
 * comes in, interruptAction cuts it, and the piece goes into m_actions ahead of the newcomer. A
 * start time below 0 means that an action has no place in a recording, and such an action is
 * destroyed instead of kept. Recording and playback both read m_clock, recording directly and
 * playback through advancePlayTime, which turns clock steps into play time.
 */
#include "qoPlaybackManager.h"

#include <algorithm>

#include "PaintManager.h"
#include "qoAction.h"
#include "qoActionClock.h"
#include "qoMessagePump.h"
#include "qoPlaybackStats.h"

qoPlaybackManager* qoPlaybackManager::sm_theOne = nullptr;

qoPlaybackManager* qoPlaybackManager::instance()
{
    // Built at the first call; until then existingInstance returns null.
    static qoPlaybackManager sManager;
    return &sManager;
}

qoPlaybackManager* qoPlaybackManager::existingInstance()
{
    return sm_theOne;
}

qoPlaybackManager::qoPlaybackManager()
{
    sm_theOne = this;
}

qoPlaybackManager::~qoPlaybackManager()
{
    // Persistent actions destroyed from here on find no registry to leave.
    m_persistentActions.clear();
    m_currentPersistent = nullptr;
    sm_theOne = nullptr;
    destroyActions();
}

bool qoPlaybackManager::recordOrDestroy(qoAction* action)
{
    if (m_recording && action->startTime() >= 0) {
        m_actions.addAction(action);
        return true;
    }
    qoAction::destroy(action);
    return false;
}

void qoPlaybackManager::interruptCurrent(bool keepPiece)
{
    // The caller has to check first that there is a current action.
    qoAction* piece = m_currentPersistent->interruptAction();
    if (!piece)
        return;
    if (keepPiece)
        recordOrDestroy(piece);
    else
        qoAction::destroy(piece);
}

void qoPlaybackManager::destroyActions()
{
    for (int i = 0; i < m_actions.numItems(); ++i)
        qoAction::destroy(m_actions.at(i));
    m_actions.clearList();
}

void qoPlaybackManager::addAction(qoAction* action, bool perform)
{
    if (!action)
        return;
    // Membership of the registry, not the perform argument, decides whether this is a tool handing
    // back its live action.
    const auto registered = std::find(m_persistentActions.begin(), m_persistentActions.end(), action);
    if (registered == m_persistentActions.end()) {
        // Another operation comes between: the running persistent action's
        // events so far become a piece of their own, and the same action goes on.
        if (m_currentPersistent)
            interruptCurrent(true);
        if (m_recording && action->startTime() >= 0) {
            // Listed before it is performed, so that an action handed over during performAction
            // follows it in the recording.
            m_actions.addAction(action);
            if (perform)
                action->performAction();
            return;
        }
        if (perform)
            action->performAction();
        qoAction::destroy(action);
        return;
    }
    // The action leaves the registry whether it is recorded or destroyed below, since the manager
    // owns it from now on.
    m_persistentActions.erase(registered);
    if (action == m_currentPersistent) {
        m_currentPersistent = nullptr;
        recordOrDestroy(action);
    } else {
        // It received nothing since it was last interrupted.
        qoAction::destroy(action);
    }
}

void qoPlaybackManager::eventReceived(qoAction* action)
{
    // Further events of the current action must not move its start time.
    if (m_currentPersistent == action)
        return;
    if (m_currentPersistent)
        interruptCurrent(true);
    m_currentPersistent = action;
    action->setStartTime(getTimeStamp());
}

void qoPlaybackManager::registerPersistentAction(qoAction* action)
{
    m_persistentActions.append(action);
}

void qoPlaybackManager::unregisterPersistentAction(qoAction* action)
{
    // The walk goes on after a match, so an action registered twice is removed entirely.
    for (auto at = m_persistentActions.begin(); at != m_persistentActions.end();)
        at = *at == action ? m_persistentActions.erase(at) : at + 1;
    if (m_currentPersistent == action)
        m_currentPersistent = nullptr;
}

float qoPlaybackManager::getTimeStamp() const
{
    return m_recording ? float(m_clock.check()) : -1.0f;
}

void qoPlaybackManager::startRecording()
{
    // A replay starts its strokes where the recording did, whatever was
    // painted before either.
    PaintCore.RestartStrokeSequence();
    m_clock.clear();
    m_clock.start();
    destroyActions();
    // Set before the interruption below, so that interruptAction reads a time near 0 and not -1.
    m_recording = true;
    // Input before the recording began is dropped; the running action
    // restarts at time 0.
    if (m_currentPersistent)
        interruptCurrent(false);
}

void qoPlaybackManager::stopRecording()
{
    m_duration = float(m_clock.check());
    m_clock.clear();
    m_recording = false;
    // The piece keeps its start time, so it is recorded even when empty; the
    // running action goes on with -1.
    if (m_currentPersistent) {
        // With m_recording already false, recordOrDestroy would destroy this piece, so its start
        // time is tested here instead.
        qoAction* piece = m_currentPersistent->interruptAction();
        if (piece && piece->startTime() >= 0)
            m_actions.addAction(piece);
        else
            qoAction::destroy(piece);
    }
}

void qoPlaybackManager::stopPlayback()
{
    m_playing = false;
}

void qoPlaybackManager::pumpMessages()
{
    if (qoMessagePump::instance()->pumpMessages())
        stopPlayback();
}

void qoPlaybackManager::advancePlayTime()
{
    // At speed 2, a clock step of 0.5 moves the play time from 4 to 5, or to 4.6 if that is the
    // limit. The clamp keeps a slow action from using up the pauses that follow the next action's
    // start.
    const float now = float(m_clock.check());
    m_playTime += (now - m_lastClock) * m_playbackSpeed;
    m_playTime = std::min(m_playTime, m_timeLimit);
    m_lastClock = now;
}

bool qoPlaybackManager::playback(qoPlaybackStats& stats)
{
    m_playing = true;
    PaintCore.RestartStrokeSequence();
    stats.startPlayback();
    m_clock.start();
    m_playTime = 0;
    m_lastClock = 0;
    const int count = m_actions.numItems();
    for (int i = 0; i < count; ++i) {
        if (!replayGoesOn())
            break;
        qoAction* action = i == 0 ? m_actions.getFirst() : m_actions.getNext();
        const qoAction* next = m_actions.peekNext();
        m_timeLimit = next ? next->startTime() : m_duration;
        // With the limit below the start time, the clamped play time could not reach the start and
        // the wait below would not end. A start of 5 against a duration of 4.8 gives a limit of
        // 5.001.
        if (action->startTime() > m_timeLimit)
            m_timeLimit = action->startTime() + 0.001f;
        action->describeEvents();
        // A stop asked for while waiting ends the run before this action.
        bool stopped = false;
        while (action->startTime() > m_playTime) {
            pumpMessages();
            advancePlayTime();
            if (!replayGoesOn()) {
                stopped = true;
                break;
            }
            if (action->startTime() > m_playTime)
                qoActionClock::theOne().sleep(1);
        }
        if (stopped)
            break;
        // A failure is counted and the replay goes on with the next action.
        if (!action->performAction())
            stats.addToError();
        pumpMessages();
        advancePlayTime();
    }
    m_clock.clear();
    stats.stopPlayback();
    m_playing = false;
    // Errors from earlier runs with the same stats also make this false, while a playback stopped
    // early still gives true if nothing failed.
    return stats.numErrors() == 0;
}

void qoPlaybackManager::setPlaybackSpeed(float speed)
{
    // At speed 0 the play time would stand still and the waits in playback would not end. A small
    // positive speed such as 0.05 is kept as it is.
    m_playbackSpeed = speed > 0 ? speed : 0.1f;
}

void qoPlaybackManager::setActions(qoActionList& list)
{
    if (list.numItems() == 0)
        return;
    // Destroying the earlier actions belongs to startLoadFromFile, which has to come first.
    m_actions.clearList();
    for (int i = 0; i < list.numItems(); ++i)
        m_actions.addAction(list.at(i));
}

void qoPlaybackManager::startLoadFromFile()
{
    destroyActions();
    // While this is set, addAction keeps an action whose start time is 0 or more.
    m_recording = true;
}

void qoPlaybackManager::stopLoadFromFile()
{
    m_recording = false;
}
