/*
 * Gives the simple-float event its own code, type name and description label; the fields and their
 * dictionary form are inherited unchanged.
 */
#include "TpTransformLayerEvent.h"

TpTransformLayerEvent::TpTransformLayerEvent(char type, float x, float y) : TpSimpleFloatEvent(type, x, y) {}

void TpTransformLayerEvent::describe(qoDebugTools::qoDebugOutput& channel)
{
    describeAs(channel, "TpTransformLayerEvent");
}

unsigned short TpTransformLayerEvent::name()
{
    return kCode;
}

qoString::CString TpTransformLayerEvent::stringName() const
{
    return "TransformLayer";
}
