#pragma once

#include <memory>

#include "qoRTBSignal.h"
#include "qoUIEntity.h"
#include "qoUIToolkitTimerImpl.h"

namespace qoUI {

// The toolkit's timer: after its interval it emits sigFired, once or, when
// repeating, every interval.  Its platform timer comes from the factory at the
// first start; without a factory, or when the factory makes none, the timer
// never fires.  Main thread only.
class Timer : public Entity
{
public:
    // A negative interval is 0.
    explicit Timer(double seconds);
    // Stops and deletes the platform timer.
    ~Timer() override;

    double getInterval() const { return m_interval; }
    // Read by the platform timer when it starts.
    void setRepeating(bool repeating) { m_repeating = repeating; }
    bool isRepeating() const { return m_repeating; }

    // Starts, or restarts, the full interval from now.
    void start();
    void stop();
    // Emits sigFired; called by the platform timer each time it fires.
    void sendSignal();

    qoRTB::SignalArg<Timer*> sigFired;

private:
    std::unique_ptr<ToolkitTimerImpl> m_impl;
    double m_interval;
    bool m_repeating = false;
};

} // namespace qoUI
