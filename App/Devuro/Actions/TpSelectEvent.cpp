/*
 * Passes type and point to the simple-float base, and tells itself apart by code, name and debug
 * label.
 */
#include "TpSelectEvent.h"

TpSelectEvent::TpSelectEvent(char type, float x, float y) : TpSimpleFloatEvent(type, x, y) {}

void TpSelectEvent::describe(qoDebugTools::qoDebugOutput& channel)
{
    describeAs(channel, "TpSelectEvent");
}

unsigned short TpSelectEvent::name()
{
    return kCode;
}

qoString::CString TpSelectEvent::stringName() const
{
    return "Select";
}
