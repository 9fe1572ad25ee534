#pragma once

#include "TpSimpleFloatEvent.h"

// A step of a warp gesture: a simple-float event under a code of its own.
class TpWarpEvent : public TpSimpleFloatEvent
{
public:
    static const unsigned short kCode = 39;

    TpWarpEvent() = default;
    TpWarpEvent(char type, float x, float y);

    void describe(qoDebugTools::qoDebugOutput& channel) override;
    unsigned short name() override;
    qoString::CString stringName() const override;
};
