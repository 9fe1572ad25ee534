#pragma once

#include "qoEventFactory.h"

class TpActionEvent;

// The event kinds of the application.  It makes the scroll, select,
// simple-float, warp, crop and layer-transform events itself; the kinds of
// other subsystems (the brush tool's stroke and preview events, the guide
// tools' events) join from those subsystems' static initialisers through
// registerEventType, and until they do their codes make nothing.
class TpEventFactory : public qoEventFactory
{
public:
    using Creator = TpActionEvent* (*)();

    // A later registration of a code replaces the earlier one.  False, and
    // nothing registered, for a code this factory makes itself.
    static bool registerEventType(unsigned short code, Creator creator);

    qoActionEvent* createEvent(unsigned short code) override;
};
