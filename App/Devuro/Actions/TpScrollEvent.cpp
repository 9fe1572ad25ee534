/*
 * Holds one scroll-bar step and carries it to and from a dictionary. The default constructor
 * leaves the fields at zero, ready for setProperties to fill in. Both directions must use the same
 * four keys: a key without a number is skipped without an error, and its field keeps the value it
 * had.
 */
#include "TpScrollEvent.h"

#include "qoDebugOutput.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"

TpScrollEvent::TpScrollEvent() : TpScrollEvent(0, 0, 0) {}

// The time stays 0 until setTimeStamp or a dictionary supplies it.
TpScrollEvent::TpScrollEvent(int orientation, int hitPart, float position)
    : m_orientation(orientation), m_hitPart(hitPart), m_position(position), m_timeStamp(0)
{
}

void TpScrollEvent::describe(qoDebugTools::qoDebugOutput& channel)
{
    // The time stamp is not printed.
    channel.printf("\tTpScrollEvent{int orientation = %d, int hitPart = %d, float position = %f}\n", m_orientation,
                   m_hitPart, double(m_position));
}

unsigned short TpScrollEvent::name()
{
    return kCode;
}

qoString::CString TpScrollEvent::stringName() const
{
    return "Scroll";
}

qoDictionary* TpScrollEvent::properties()
{
    qoDictionary* properties = new qoDictionary;
    properties->setValueForKey(L"orientation", new qoNumberValue(m_orientation));
    properties->setValueForKey(L"hitPart", new qoNumberValue(m_hitPart));
    properties->setValueForKey(L"position", new qoNumberValue(m_position));
    properties->setValueForKey(L"timeStamp", new qoNumberValue(m_timeStamp));
    return properties;
}

void TpScrollEvent::setProperties(qoDictionary* properties)
{
    if (!properties)
        return;
    if (const qoNumberValue* orientation = properties->numberValueForKey(L"orientation"))
        m_orientation = orientation->intValue();
    if (const qoNumberValue* hitPart = properties->numberValueForKey(L"hitPart"))
        m_hitPart = hitPart->intValue();
    if (const qoNumberValue* position = properties->numberValueForKey(L"position"))
        m_position = position->floatValue();
    // Goes through the virtual setter, so a subclass that overrides it also sees times read from a
    // dictionary.
    if (const qoNumberValue* stamp = properties->numberValueForKey(L"timeStamp"))
        setTimeStamp(stamp->doubleValue());
}

void TpScrollEvent::setTimeStamp(double seconds)
{
    m_timeStamp = seconds;
}

double TpScrollEvent::timeStamp()
{
    return m_timeStamp;
}
