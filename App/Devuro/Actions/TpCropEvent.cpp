/*
 * Passes the type and point to the simple-float base, adding just a code, a name and a debug
 * label.
 */
#include "TpCropEvent.h"

TpCropEvent::TpCropEvent(char type, float x, float y) : TpSimpleFloatEvent(type, x, y) {}

void TpCropEvent::describe(qoDebugTools::qoDebugOutput& channel)
{
    describeAs(channel, "TpCropEvent");
}

unsigned short TpCropEvent::name()
{
    return kCode;
}

qoString::CString TpCropEvent::stringName() const
{
    return "Crop";
}
