#pragma once

#include "qoMap.h"
#include "qoRTBSignal.h"

// A one-shot or repeating timer of the main event loop.  After its interval (in
// milliseconds) it calls its owner, through a plain callback or, in signal mode,
// through its fire signal.  A repeating timer is started again once its handler
// has returned, so its period is the interval plus the handler's time.  Every
// running timer has a process-wide id, the smallest one free when it started.
//
// Timers do not fire while a modal loop (a modal window or a popup menu) runs;
// a firing that falls in one waits for its end, so that no timer touches a
// document while a modal task owns it.  Main thread only.
class qoTimer
{
public:
    using Callback = void (*)(qoTimer* timer, void* userData);

    // Callback mode: callback(timer, userData) at each firing.
    qoTimer(unsigned interval, Callback callback, void* userData, bool repeat);
    // Signal mode: the owner connects its slot to fireSignal().
    qoTimer(unsigned interval, void* userData, bool repeat);
    // Stops a running timer; a signal-mode timer then sends destroyedSignal().
    virtual ~qoTimer();
    qoTimer(const qoTimer&) = delete;
    qoTimer& operator=(const qoTimer&) = delete;

    // (Re)starts the full interval from now, possibly under another id.
    void start();
    // Does nothing on a timer that is not running.
    void stop();
    // A one-shot timer that has fired still counts as running until it is
    // stopped, restarted or destroyed.
    bool isRunning() const { return m_id != 0; }
    int id() const { return m_id; }
    unsigned interval() const { return m_interval; }
    bool repeats() const { return m_repeat; }
    void* userData() const { return m_userData; }

    qoRTB::SignalVoid& fireSignal() { return m_fireSignal; }
    qoRTB::SignalArg<qoTimer*>& destroyedSignal() { return m_destroyedSignal; }

    // Called by the event loop when the delay of the running timer id has passed;
    // an id that no longer runs is ignored.
    static void handleTimerCallback(int id);

    // Not 0: start, stop and firing are traced on standard output.
    static int sm_debugging;

private:
    struct FiringFrame;

    bool osDependentStartTimer();
    bool osDependentStopTimer();

    qoRTB::SignalArg<qoTimer*> m_destroyedSignal;
    qoRTB::SignalVoid m_fireSignal;
    int m_id = 0;
    unsigned m_interval;
    bool m_repeat;
    bool m_signalMode;
    void* m_userData;
    Callback m_callback;

    static qo::map<int, qoTimer*> sm_runningTimers;
    // The handlers running now, innermost first.
    static FiringFrame* sm_firing;

};
