#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "TouchData.h"

class TpDeviceBoundGestureInterpreter;
class TpGestureNotificationCenter;

// The device-bound interpreters by the ids handed out at registration (from
// 0 up, never reused).  Samples for an unknown id are dropped.  Threads: any
// (the map is locked).
class TpGestureInterpreter
{
public:
    explicit TpGestureInterpreter(TpGestureNotificationCenter& centre);
    ~TpGestureInterpreter();

    unsigned registerDevice(int tag);
    // Stops the device's interpreter and drops its queue.
    void unregisterDevice(unsigned id);
    void pushTouchData(unsigned id, const TouchData& sample, const TpTouchViewState& view);
    // Every interpreter: suspended (gestures aborted), or taking samples.
    void suspend();
    void resume();

    // Tests: waits until every interpreter has handled its queue.
    void waitUntilIdle();
    bool isSuspended(unsigned id);
    bool isRegistered(unsigned id);

private:
    TpGestureNotificationCenter& m_centre;
    std::mutex m_mutex;
    std::map<unsigned, int> m_tags;
    std::map<unsigned, std::shared_ptr<TpDeviceBoundGestureInterpreter>> m_interpreters;
    unsigned m_next = 0;
};
