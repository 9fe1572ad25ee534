/*
 * Gives replay code a pump that is never null: the installed one, or a default that never asks to
 * stop. The installed pump is not owned, so it has to be removed before it is destroyed.
 */
#include "qoMessagePump.h"

namespace {

// No canvas view: nothing to pump.
class NoMessagePump : public qoMessagePump
{
public:
    bool pumpMessages() override { return false; }
};

} // namespace

qoMessagePump* qoMessagePump::sm_installed = nullptr;

qoMessagePump::~qoMessagePump() = default;

qoMessagePump* qoMessagePump::instance()
{
    static NoMessagePump sNone;
    return sm_installed ? sm_installed : &sNone;
}

void qoMessagePump::install(qoMessagePump* pump)
{
    sm_installed = pump;
}
