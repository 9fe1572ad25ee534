#pragma once

#include <memory>
#include <optional>

#include "TpPenEvent.h"
#include "qoRTBSignal.h"

namespace qoUI {
class Timer;
}

// Coalesces pen drags for tools whose work per drag is expensive: downs and
// ups pass straight through; drags are queued and only the newest is sent on
// each tick of a repeating timer, and only when it moved at least one backing
// pixel from the drag sent before.  A pen up first flushes the newest queued
// drag.  Main thread only.
class EventCompressHelper
{
public:
    explicit EventCompressHelper(double intervalSeconds);
    ~EventCompressHelper();
    EventCompressHelper(const EventCompressHelper&) = delete;
    EventCompressHelper& operator=(const EventCompressHelper&) = delete;

    bool handlePenDown(const TpPenEvent& event);
    bool handlePenDrag(const TpPenEvent& event);
    bool handlePenUp(const TpPenEvent& event);

    // With compression off every drag is sent at once.
    void setCompress(bool compress) { m_compress = compress; }

    qoRTB::SignalArg<const TpPenEvent&> sigDown;
    qoRTB::SignalArg<const TpPenEvent&> sigDrag;
    qoRTB::SignalArg<const TpPenEvent&> sigUp;

private:
    void onTimer(qoUI::Timer* timer);
    void dispatchDragEvent();

    qoRTB::SignalClient m_signalClient;
    // The newest drag since the last dispatch; the older ones would be
    // discarded unsent anyway.
    std::optional<TpPenEvent> m_newest;
    std::optional<TpPenEvent> m_lastSent;
    std::unique_ptr<qoUI::Timer> m_timer;
    double m_interval;
    bool m_compress = true;
};
