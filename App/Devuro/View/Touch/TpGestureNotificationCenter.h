#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "TpFreeXformCalculator.h"

// Where the gestures' results go.  A free transform is announced by a
// begin, then updates, then an end, in that order; between begin and end a
// coalescing thread of its own hands over only the latest update, one at a
// time (the next waits until updateDelivered()); the latest is handed on
// before the end.  The coalescing thread is joined at the end, so a quick
// new begin never runs two.  No call waits
// for the main thread.  Subclasses deliver (the platform one to the canvas
// view controller on the main thread).
class TpGestureNotificationCenter
{
public:
    using Transform = TpFreeXformCalculator::Transform;

    virtual ~TpGestureNotificationCenter();

    // The installed centre, else one that delivers nothing.
    static TpGestureNotificationCenter& theOne();
    // Borrowed while installed; null puts the default back.
    static void install(TpGestureNotificationCenter* centre);

    // From a gesture's worker thread.
    void notifyFreeXformBegin();
    void notifyFreeXformUpdate(const Transform& transform);
    void notifyFreeXformEnd(bool aborted);
    void notifyDoubleTap();

    // The delivery of an update is done; the next may go.
    void updateDelivered();
    // Coalescing threads running now, and the most that ever ran at once.
    static int coalescersRunning() { return sm_running.load(); }
    static int mostCoalescersRunning() { return sm_most.load(); }

protected:
    virtual void onFreeXformBegin() = 0;
    // Calls updateDelivered() once the transform is applied.
    virtual void onFreeXformUpdate(const Transform& transform) = 0;
    virtual void onFreeXformEnd(bool aborted) = 0;
    virtual void onDoubleTap() = 0;

private:
    void coalesce();
    void endCoalescing();

    // Begins and ends of the surfaces' workers, one at a time.
    std::mutex m_sequence;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_coalescer;
    bool m_active = false;
    bool m_pending = false;
    bool m_inFlight = false;
    Transform m_transform;

    static std::atomic<int> sm_running;
    static std::atomic<int> sm_most;
};
