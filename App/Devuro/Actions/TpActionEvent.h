#pragma once

#include "qoActionEvent.h"

// The base of the application's events.  Most kinds are not preview samples.
class TpActionEvent : public qoActionEvent
{
public:
    bool isSkaterEvent() override;
};
