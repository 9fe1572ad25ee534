#pragma once

#include "TpSimpleFloatEvent.h"

// A step of a crop gesture: a simple-float event under a code of its own.
class TpCropEvent : public TpSimpleFloatEvent
{
public:
    static const unsigned short kCode = 40;

    TpCropEvent() = default;
    TpCropEvent(char type, float x, float y);

    void describe(qoDebugTools::qoDebugOutput& channel) override;
    unsigned short name() override;
    qoString::CString stringName() const override;
};
