#pragma once

#include <memory>

#include <QTimer>

#include "qoUICocoaToolkitImpl.h"
#include "qoUIToolkitTimerImpl.h"

namespace qoUI {

class Timer;

} // namespace qoUI

// A toolkit timer's QTimer: single-shot unless the toolkit timer repeats,
// firing in every event loop, nested modal loops included.  Made once and
// restarted by each start, so a timer never runs twice.
class CocoaTimerImpl
{
public:
    explicit CocoaTimerImpl(qoUI::Timer& timer);
    // The QTimer goes with it; one that is firing goes once its signal ends.
    ~CocoaTimerImpl();
    CocoaTimerImpl(const CocoaTimerImpl&) = delete;
    CocoaTimerImpl& operator=(const CocoaTimerImpl&) = delete;

    // Reads the toolkit timer's interval and repeating flag.
    void start();
    void stop();
    // The QTimer between a start and a stop (also after a single shot fired).
    QTimer* qtimer() const { return m_started ? m_qtimer : nullptr; }

private:
    // The toolkit timer's sendSignal may destroy this object.
    void elapsed();

    qoUI::Timer& m_timer;
    QTimer* m_qtimer;       // owned; see the destructor
    std::shared_ptr<bool> m_alive; // false once this object went, for elapsed to see
    int m_firing = 0;              // nested timeouts being delivered
    bool m_started = false;
};

namespace qoUI {

// The Qt back end's timer implementation, owned by its toolkit timer.
class CocoaTimer : public ToolkitTimerImpl, public CocoaToolkitImpl
{
public:
    explicit CocoaTimer(Timer& timer);
    ~CocoaTimer() override;

    void startImpl() override;
    void stopImpl() override;
    // The QTimer while started.
    void* getNSObject() const override;

private:
    CocoaTimerImpl m_impl;
};

} // namespace qoUI
