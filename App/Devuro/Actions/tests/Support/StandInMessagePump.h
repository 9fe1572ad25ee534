#pragma once

#include <functional>

#include "qoMessagePump.h"

// Stands in for the canvas view's message pump until that exists, and stays
// the tests' pump afterwards: it counts the pumps and can deliver the user's
// stop request on cue.  Installed while it lives.
class StandInMessagePump : public qoMessagePump
{
public:
    // Called at each pump with its number (from 1); true delivers a stop request.
    using Script = std::function<bool(int pump)>;

    StandInMessagePump();
    ~StandInMessagePump() override;
    StandInMessagePump(const StandInMessagePump&) = delete;
    StandInMessagePump& operator=(const StandInMessagePump&) = delete;

    bool pumpMessages() override;

    void setScript(Script script) { m_script = std::move(script); }
    int pumps() const { return m_pumps; }

private:
    Script m_script;
    int m_pumps = 0;
};
