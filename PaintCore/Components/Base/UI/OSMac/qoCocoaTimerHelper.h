#pragma once

#include "qoCocoaTimerImpl.h"
#include "qoMap.h"
#include "qoReference.h"

class qoTimer;

// The platform half of qoTimer: one scheduled delay object per running id.
class qoCocoaTimerHelper
{
public:
    // Schedules a delay object for id, replacing any left for it.
    static void start(int id, unsigned interval, bool repeat);
    // Cancels and drops the delay object of id.
    static void stop(int id);
    // The smallest positive id that no running timer holds.
    static int generateUniqueId(const qo::map<int, qoTimer*>& runningTimers);

private:
    static qo::map<int, qo::Reference<qoCocoaTimerImpl>> s_timerMap;
};
