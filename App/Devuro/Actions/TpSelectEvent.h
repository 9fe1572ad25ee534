#pragma once

#include "TpSimpleFloatEvent.h"

// A step of a selection gesture: a simple-float event under a code of its own.
class TpSelectEvent : public TpSimpleFloatEvent
{
public:
    static const unsigned short kCode = 3;

    TpSelectEvent() = default;
    TpSelectEvent(char type, float x, float y);

    void describe(qoDebugTools::qoDebugOutput& channel) override;
    unsigned short name() override;
    qoString::CString stringName() const override;
};
