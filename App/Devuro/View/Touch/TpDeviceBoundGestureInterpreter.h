#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "TouchData.h"

class TpGesture;
class TpGestureNotificationCenter;

// The gestures of one touch device on a worker thread of their own: samples
// are queued and handed, oldest first, to the gesture that claimed the touch
// sequence, else offered to the double tap, then the free transform.  An
// abort is queued like a sample, so the gestures are only ever stepped by
// the worker; while suspended the samples are dropped.
class TpDeviceBoundGestureInterpreter
{
public:
    explicit TpDeviceBoundGestureInterpreter(TpGestureNotificationCenter& centre);
    ~TpDeviceBoundGestureInterpreter();
    TpDeviceBoundGestureInterpreter(const TpDeviceBoundGestureInterpreter&) = delete;
    TpDeviceBoundGestureInterpreter& operator=(const TpDeviceBoundGestureInterpreter&) = delete;

    // Makes the gestures and the worker; stop() waits for the worker and
    // drops what is queued.
    void start();
    void stop();

    // Queued unless suspended.
    void push(const TouchData& sample, const TpTouchViewState& view);
    // Drops samples from now on and aborts the gestures (on the worker);
    // resume() takes samples again.
    void suspend();
    void resume();
    bool isSuspended() const { return m_suspended.load(); }

    // Waits until the worker has handled everything queued so far.
    void waitUntilIdle();
    bool isRunning() const { return m_worker.joinable(); }

private:
    struct Item
    {
        bool abort = false;
        TouchData sample;
        TpTouchViewState view;
    };

    void proceed();
    void handle(const Item& item);

    TpGestureNotificationCenter& m_centre;
    std::vector<std::unique_ptr<TpGesture>> m_gestures;
    TpGesture* m_active = nullptr;
    std::deque<Item> m_queue;
    bool m_busy = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::thread m_worker;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_suspended{false};
};
