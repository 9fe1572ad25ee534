#include "qoCocoaTimerHelper.h"

qo::map<int, qo::Reference<qoCocoaTimerImpl>> qoCocoaTimerHelper::s_timerMap;

void qoCocoaTimerHelper::start(int id, unsigned interval, bool repeat)
{
    stop(id);
    s_timerMap.insert(id, qoCocoaTimerImpl::scheduleTimer(id, interval, repeat));
}

void qoCocoaTimerHelper::stop(int id)
{
    const auto found = s_timerMap.find(id);
    if (found == s_timerMap.end())
        return;
    found.value()->stop();
    // A delay object that is firing right now keeps itself alive until it returns.
    s_timerMap.erase(found);
}

int qoCocoaTimerHelper::generateUniqueId(const qo::map<int, qoTimer*>& runningTimers)
{
    // The map walks its ids in ascending order: the first gap is the answer.
    int candidate = 1;
    for (auto it = runningTimers.begin(); it != runningTimers.end(); ++it) {
        if (it.key() > candidate)
            break;
        if (it.key() == candidate)
            ++candidate;
    }
    return candidate;
}
