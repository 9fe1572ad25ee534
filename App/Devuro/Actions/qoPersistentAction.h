#pragma once

#include "qoAction.h"
#include "qoActionStopWatch.h"

// An operation made of a stream of input (panning, resizing the brush,
// selecting, cropping, warping, painting): it collects time-stamped events
// and replays them with their recorded timing.
//
// A tool constructs its live action registered with the playback manager,
// feeds it through inputEvent, and hands it back with addAction(action,
// false) when it ends or pauses; the manager owns it from then on.  An action
// leaves the manager's registry when it is handed back, unregistered, or
// destroyed.
class qoPersistentAction : public qoAction
{
public:
    // registered: joins the playback manager's registry of live actions (a
    // tool's action); newInstance() makes unregistered ones.
    explicit qoPersistentAction(bool registered);
    ~qoPersistentAction() override;

    // The events so far move, in order, into a new action that keeps this
    // one's start time; this one restarts empty at the current time stamp.
    // The new action is returned even when it holds no events.
    qoAction* interruptAction() override;
    // Replays the events at their times, scaled by the playback speed; stops
    // before the next event once playback was stopped and no gesture runs.
    bool performAction() override;

    // Applies one event to the tools or the canvas, live and in replay.
    virtual void executeEvent(qoActionEvent* event) = 0;
    // A new unregistered action of the same class with its defaults.
    virtual qoPersistentAction* newInstance() = 0;

    // The live path: stamps the event with the time since the first event,
    // keeps it (the action owns it now), executes it and tells the playback
    // manager which action runs.
    void inputEvent(qoActionEvent* event);

protected:
    qoActionStopWatch m_eventClock;
};
