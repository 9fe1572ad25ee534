/*
 * Stores a gesture step as one kind byte and a float point, and converts it to a debug line and to
 * and from a dictionary. What properties() writes, setProperties() reads back into the same three
 * fields, so an event can be saved and restored. Derived events share the fields and can print
 * them through describeAs() under their own class name.
 */
#include "TpSimpleFloatEvent.h"

#include <algorithm>

#include "qoDebugOutput.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"

TpSimpleFloatEvent::TpSimpleFloatEvent() : TpSimpleFloatEvent(0, 0, 0) {}

TpSimpleFloatEvent::TpSimpleFloatEvent(char type, float x, float y) : m_type(type), m_x(x), m_y(y) {}

void TpSimpleFloatEvent::describe(qoDebugTools::qoDebugOutput& channel)
{
    // Going through unsigned char keeps the printed kind from turning negative where char is
    // signed: the byte 0xC8 prints as 200, not -56.
    channel.printf("\tTpSimpleFloatEvent{char type = %d, float x = %f, float y = %f}\n",
                   int(static_cast<unsigned char>(m_type)), double(m_x), double(m_y));
}

void TpSimpleFloatEvent::describeAs(qoDebugTools::qoDebugOutput& channel, const char* className)
{
    channel.printf("\t%s(TpSimpleFloatEvent) {char TpSimpleFloatEvent::type = %d, float TpSimpleFloatEvent::x = %f, "
                   "float TpSimpleFloatEvent::y = %f}\n",
                   className, int(static_cast<unsigned char>(m_type)), double(m_x), double(m_y));
}

unsigned short TpSimpleFloatEvent::name()
{
    return kCode;
}

qoString::CString TpSimpleFloatEvent::stringName() const
{
    return "SimpleFloat";
}

qoDictionary* TpSimpleFloatEvent::properties()
{
    qoDictionary* properties = new qoDictionary;
    properties->setValueForKey(L"type", new qoNumberValue(int(static_cast<unsigned char>(m_type))));
    properties->setValueForKey(L"x", new qoNumberValue(m_x));
    properties->setValueForKey(L"y", new qoNumberValue(m_y));
    return properties;
}

void TpSimpleFloatEvent::setProperties(qoDictionary* properties)
{
    // A null dictionary changes nothing, and a key without a number leaves its field as it was. A
    // kind of 300 is held to 255 instead of wrapping to 44.
    if (!properties)
        return;
    // The kind is a byte written as 0 to 255, so it is read back unsigned.
    if (const qoNumberValue* type = properties->numberValueForKey(L"type"))
        m_type = char(static_cast<unsigned char>(std::min<unsigned short>(type->unsignedShortValue(), 255)));
    if (const qoNumberValue* x = properties->numberValueForKey(L"x"))
        m_x = x->floatValue();
    if (const qoNumberValue* y = properties->numberValueForKey(L"y"))
        m_y = y->floatValue();
}

void TpSimpleFloatEvent::setTimeStamp(double) {}

double TpSimpleFloatEvent::timeStamp()
{
    return 0;
}
