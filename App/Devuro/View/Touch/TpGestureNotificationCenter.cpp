/*
 * Passes gesture results to the subclass hooks, with free transform updates going through a thread
 * that lives from begin to end. notifyFreeXformUpdate() only stores the transform and wakes
 * coalesce(), which calls the hook and then waits for updateDelivered(). m_sequence orders begins
 * and ends from several workers, and m_mutex guards the flags and the transform.
 */
#include "TpGestureNotificationCenter.h"

#include <algorithm>

std::atomic<int> TpGestureNotificationCenter::sm_running{0};
std::atomic<int> TpGestureNotificationCenter::sm_most{0};

namespace {

TpGestureNotificationCenter* g_installed = nullptr;

// Until the canvas view installs its centre, results reach nobody.
class NoNotifications : public TpGestureNotificationCenter
{
protected:
    void onFreeXformBegin() override {}
    void onFreeXformUpdate(const Transform&) override { updateDelivered(); }
    void onFreeXformEnd(bool) override {}
    void onDoubleTap() override {}
};

} // namespace

TpGestureNotificationCenter::~TpGestureNotificationCenter()
{
    endCoalescing();
}

TpGestureNotificationCenter& TpGestureNotificationCenter::theOne()
{
    static NoNotifications none;
    return g_installed ? *g_installed : none;
}

void TpGestureNotificationCenter::install(TpGestureNotificationCenter* centre)
{
    g_installed = centre;
}

void TpGestureNotificationCenter::notifyFreeXformBegin()
{
    std::lock_guard<std::mutex> sequence(m_sequence);
    // A std::thread that is still joinable must not be assigned to, as that terminates the
    // process, so the old one is joined first.
    endCoalescing();
    onFreeXformBegin();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_active = true;
    // The last update is handed over without awaiting its delivery, so m_inFlight may still be set
    // from the transform before.
    m_pending = m_inFlight = false;
    m_coalescer = std::thread([this] { coalesce(); });
}

void TpGestureNotificationCenter::notifyFreeXformUpdate(const Transform& transform)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_transform = transform;
    m_pending = true;
    m_wake.notify_all();
}

void TpGestureNotificationCenter::notifyFreeXformEnd(bool aborted)
{
    std::lock_guard<std::mutex> sequence(m_sequence);
    endCoalescing();
    onFreeXformEnd(aborted);
}

void TpGestureNotificationCenter::notifyDoubleTap()
{
    onDoubleTap();
}

void TpGestureNotificationCenter::updateDelivered()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inFlight = false;
    m_wake.notify_all();
}

void TpGestureNotificationCenter::endCoalescing()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_active = false;
        m_wake.notify_all();
    }
    // Joined with m_mutex released, because coalesce() needs it to see m_active and leave.
    if (m_coalescer.joinable())
        m_coalescer.join();
}

void TpGestureNotificationCenter::coalesce()
{
    const int running = ++sm_running;
    int most = sm_most.load();
    while (running > most && !sm_most.compare_exchange_weak(most, running)) {
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return !m_active || (m_pending && !m_inFlight); });
        // The last transform is handed on before the end, without waiting
        // for the one in flight: it is delivered after it.
        if (!m_active && !m_pending)
            break;
        const Transform transform = m_transform;
        m_pending = false;
        // Set before the hook runs, so that an updateDelivered() called from inside the hook
        // clears it and is not overwritten.
        m_inFlight = true;
        const bool last = !m_active;
        // The hook may call updateDelivered(), which takes m_mutex; holding it here would
        // deadlock.
        lock.unlock();
        onFreeXformUpdate(transform);
        lock.lock();
        if (last)
            break;
    }
    --sm_running;
}
