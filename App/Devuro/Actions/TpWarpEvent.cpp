/*
 * Differs from the simple-float event only in code, name and description label, and inherits its
 * data handling.
 */
#include "TpWarpEvent.h"

TpWarpEvent::TpWarpEvent(char type, float x, float y) : TpSimpleFloatEvent(type, x, y) {}

void TpWarpEvent::describe(qoDebugTools::qoDebugOutput& channel)
{
    describeAs(channel, "TpWarpEvent");
}

unsigned short TpWarpEvent::name()
{
    return kCode;
}

qoString::CString TpWarpEvent::stringName() const
{
    return "Warp";
}
