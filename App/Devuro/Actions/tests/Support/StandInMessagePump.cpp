/*
 * Counts the pumps and lets an optional script answer them; without a script no stop is reported.
 */
#include "StandInMessagePump.h"

StandInMessagePump::StandInMessagePump()
{
    qoMessagePump::install(this);
}

StandInMessagePump::~StandInMessagePump()
{
    qoMessagePump::install(nullptr);
}

bool StandInMessagePump::pumpMessages()
{
    // Counted first, so the script sees 1 at the first pump.
    ++m_pumps;
    return m_script && m_script(m_pumps);
}
