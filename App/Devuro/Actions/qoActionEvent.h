#pragma once

#include "qoCString.h"

class qoDictionary;

namespace qoDebugTools {
class qoDebugOutput;
}

// One input step of a persistent action (a pen sample, a gesture step, a
// scroll): its type code and name, its properties as a value dictionary and,
// for some kinds, its time since the action's first event.  A recording keeps
// events by code and properties; the event factory makes an empty one from the
// code, which then takes its properties back.
class qoActionEvent
{
public:
    virtual ~qoActionEvent();

    // One line about the event, written only when the channel is enabled.
    virtual void describe(qoDebugTools::qoDebugOutput& channel) = 0;
    // The type code the event factory knows it by.
    virtual unsigned short name() = 0;
    virtual qoString::CString stringName() const = 0;
    // A new dictionary the caller releases; null when the kind has none.
    virtual qoDictionary* properties() = 0;
    // Reads the keys present; a missing key or a value of another kind leaves
    // the field as it was.
    virtual void setProperties(qoDictionary* properties) = 0;
    // Seconds since the first event of its action.
    virtual void setTimeStamp(double seconds) = 0;
    virtual double timeStamp() = 0;
    // True only for the brush tool's preview samples.
    virtual bool isSkaterEvent() = 0;

protected:
    qoActionEvent() = default;
    qoActionEvent(const qoActionEvent&) = default;
    qoActionEvent& operator=(const qoActionEvent&) = default;
};
