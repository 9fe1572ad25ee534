#pragma once

#include "TpSimpleFloatEvent.h"

// A step of a layer transform gesture: a simple-float event under a code of its own.
class TpTransformLayerEvent : public TpSimpleFloatEvent
{
public:
    static const unsigned short kCode = 41;

    TpTransformLayerEvent() = default;
    TpTransformLayerEvent(char type, float x, float y);

    void describe(qoDebugTools::qoDebugOutput& channel) override;
    unsigned short name() override;
    qoString::CString stringName() const override;
};
