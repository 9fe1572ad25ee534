/*
 * Runs a producer and consumer queue: push() and suspend() add items under m_mutex, and proceed()
 * takes them off on the worker and passes them to handle() with the mutex released. m_wake tells
 * the worker of new items or a stop, and m_idle tells waitUntilIdle() that the queue has run dry.
 * A stopped interpreter can be started again, with fresh gestures.
 */
#include "TpDeviceBoundGestureInterpreter.h"

#include "TpTwoFingerGestures.h"

TpDeviceBoundGestureInterpreter::TpDeviceBoundGestureInterpreter(TpGestureNotificationCenter& centre)
    : m_centre(centre)
{
}

TpDeviceBoundGestureInterpreter::~TpDeviceBoundGestureInterpreter()
{
    stop();
}

void TpDeviceBoundGestureInterpreter::start()
{
    if (m_worker.joinable())
        return;
    m_gestures.clear();
    m_gestures.push_back(std::make_unique<TpTwoFingerDblTapGes>(m_centre));
    m_gestures.push_back(std::make_unique<TpTwoFingerFreeXformGes>(m_centre));
    m_active = nullptr;
    // Must be cleared before the thread exists, or proceed() would leave its loop at once.
    m_stop = false;
    m_worker = std::thread([this] { proceed(); });
}

void TpDeviceBoundGestureInterpreter::stop()
{
    {
        // The lock ends with this block because the worker needs m_mutex to finish; joining while
        // holding it would deadlock.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_wake.notify_all();
    }
    if (m_worker.joinable())
        m_worker.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.clear();
    // A transform under way ends with its gesture.
    for (auto& gesture : m_gestures)
        gesture->onAbort();
    m_gestures.clear();
    m_active = nullptr;
    m_idle.notify_all();
}

void TpDeviceBoundGestureInterpreter::push(const TouchData& sample, const TpTouchViewState& view)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_suspended || m_stop)
        return;
    m_queue.push_back(Item{false, sample, view});
    m_wake.notify_all();
}

void TpDeviceBoundGestureInterpreter::suspend()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_suspended = true;
    // proceed() exempts abort items from dropping; with m_suspended already set, this one would
    // otherwise be discarded.
    m_queue.push_back(Item{true, TouchData(), TpTouchViewState()});
    m_wake.notify_all();
}

void TpDeviceBoundGestureInterpreter::resume()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_suspended = false;
}

void TpDeviceBoundGestureInterpreter::waitUntilIdle()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // A stop also ends the wait, since items left in the queue will then not be handled.
    m_idle.wait(lock, [this] { return (m_queue.empty() && !m_busy) || !m_worker.joinable() || m_stop; });
}

void TpDeviceBoundGestureInterpreter::proceed()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        if (m_queue.empty()) {
            m_idle.notify_all();
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            continue;
        }
        Item item = std::move(m_queue.front());
        m_queue.pop_front();
        // A sample queued before a suspend is dropped once it is on.
        const bool drop = !item.abort && m_suspended;
        // Set before unlocking, so that a waiter who finds the queue empty still sees the last
        // item in progress.
        m_busy = true;
        lock.unlock();
        if (!drop)
            handle(item);
        lock.lock();
        m_busy = false;
    }
    m_idle.notify_all();
}

void TpDeviceBoundGestureInterpreter::handle(const Item& item)
{
    if (item.abort) {
        for (auto& gesture : m_gestures)
            gesture->onAbort();
        m_active = nullptr;
        return;
    }
    // The sample that ends a claimed sequence belongs to it.
    if (m_active) {
        if (!m_active->onTouchEvent(item.sample, item.view))
            m_active = nullptr;
        return;
    }
    // The first gesture to return true claims the sequence, and those after it don't see this
    // sample. The others are then aborted, as later samples go to m_active alone until it returns
    // false.
    for (auto& gesture : m_gestures)
        if (gesture->onTouchEvent(item.sample, item.view)) {
            m_active = gesture.get();
            break;
        }
    if (m_active)
        for (auto& gesture : m_gestures)
            if (gesture.get() != m_active)
                gesture->onAbort();
}
