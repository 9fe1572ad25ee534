#pragma once

#include "qoActionList.h"
#include "qoActionStopWatch.h"
#include "qoVector.h"

class qoAction;
class qoPlaybackStats;

// The one object every user operation passes through.  It performs the
// actions handed to it and, while a recording runs, keeps them with their
// start times; it tracks which persistent action receives input and cuts that
// action's events into separately recorded pieces whenever another operation
// comes between; and it replays the recorded or loaded actions with their
// timing scaled by the playback speed, pumping pending user-interface events
// while it waits.  Main thread only.
class qoPlaybackManager
{
public:
    static qoPlaybackManager* instance();
    // The manager while it exists; null once it has gone at process exit.
    static qoPlaybackManager* existingInstance();

    // Takes the action over.  perform: carry it out now (what menus, panes,
    // dialogs and windows pass); false is how a tool hands back its own
    // registered persistent action, which is never performed again here.
    void addAction(qoAction* action, bool perform);
    // From a persistent action after each live event.
    void eventReceived(qoAction* action);
    void registerPersistentAction(qoAction* action);
    // Also forgets the action as the one receiving input.
    void unregisterPersistentAction(qoAction* action);

    // Seconds since the recording began; -1 while none runs.
    float getTimeStamp() const;
    void startRecording();
    void stopRecording();
    // The running playback ends before its next action, or once the running
    // gesture has ended.
    void stopPlayback();
    // Replays the list once; true when no action reported failure.
    bool playback(qoPlaybackStats& stats);
    // Speeds of 0 and below give 0.1.
    void setPlaybackSpeed(float speed);
    float playbackSpeed() const { return m_playbackSpeed; }

    qoActionList& getActions() { return m_actions; }
    // Takes over the list's actions in order; an empty list changes nothing.
    void setActions(qoActionList& list);
    // Around taking over a loaded list: destroys the recorded actions.
    void startLoadFromFile();
    void stopLoadFromFile();
    // The length of the last recording or of a loaded one, seconds.
    float duration() const { return m_duration; }
    void setDuration(float seconds) { m_duration = seconds; }
    // The size of the canvas the recording started on, so that a replay can
    // start on it; 0 by 0 when unknown (a recording of an older file).
    int canvasWidth() const { return m_canvasWidth; }
    int canvasHeight() const { return m_canvasHeight; }
    void setCanvasSize(int width, int height)
    {
        m_canvasWidth = width;
        m_canvasHeight = height;
    }

    bool isRecording() const { return m_recording; }
    // While true, windows and dialogs take the recorded answers instead of asking.
    bool isPlaying() const { return m_playing; }
    // Set by a persistent action when it executes a gesture's first event,
    // cleared at its last; a stopped playback still finishes the gesture.
    bool gestureInProgress() const { return m_gestureInProgress; }
    void setGestureInProgress(bool inProgress) { m_gestureInProgress = inProgress; }

    // Whether a replay goes on: playing, or a gesture not yet ended.
    bool replayGoesOn() const { return m_playing || m_gestureInProgress; }
    // The recorded time, seconds into the recording, of the event a replay
    // executes now: what the tools time double clicks with in a replay, at
    // any speed.
    double recordedTime() const { return m_recordedTime; }
    void setRecordedTime(double seconds) { m_recordedTime = seconds; }
    // Drains pending user-interface events once; a stop the user asked for
    // among them stops the playback.
    void pumpMessages();

    ~qoPlaybackManager(); // destroys the recorded actions

private:
    qoPlaybackManager();
    qoPlaybackManager(const qoPlaybackManager&) = delete;
    qoPlaybackManager& operator=(const qoPlaybackManager&) = delete;

    // Cuts the current persistent action's events off; the piece is recorded
    // when a recording runs and it has a start time, else destroyed.
    void interruptCurrent(bool keepPiece);
    // Records the action when a recording runs and it has a start time, else
    // destroys it.  True when it was recorded.
    bool recordOrDestroy(qoAction* action);
    void destroyActions();
    // One step of the playback clock, clamped at the time limit.
    void advancePlayTime();

    qoActionStopWatch m_clock;
    bool m_recording = false;
    bool m_playing = false;
    bool m_gestureInProgress = false;
    double m_recordedTime = 0;
    qoActionList m_actions;                   // owned
    qo::vector<qoAction*> m_persistentActions; // the registry; not owned
    qoAction* m_currentPersistent = nullptr;  // not owned
    float m_playbackSpeed = 1;
    float m_duration = 0;
    int m_canvasWidth = 0;
    int m_canvasHeight = 0;
    float m_playTime = 0;
    float m_lastClock = 0;
    float m_timeLimit = 0;

    static qoPlaybackManager* sm_theOne;
};
