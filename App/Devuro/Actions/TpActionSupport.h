#pragma once

#include "qoAction.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"

// What the recorded actions share in building themselves from a recording,
// in reading their keys and in writing them.
namespace TpActionSupport {

// The action as a replay makes it: properties first, then events.
template <class Action>
qoAction* create(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    Action* action = new Action();
    if (properties)
        action->setProperties(properties);
    if (!events.empty())
        action->setEvents(events);
    return action;
}

// The base's keys, in a dictionary the action adds its own to.
inline qoDictionary* baseProperties(qoAction& action)
{
    qoDictionary* values = action.qoAction::properties();
    return values ? values : new qoDictionary();
}

// A key's number into the field; the field keeps its value when the key is
// absent or not a number.
inline void readInt(qoDictionary* properties, const wchar_t* key, int& field)
{
    if (qoNumberValue* value = properties->numberValueForKey(key))
        field = value->intValue();
}

inline void readBool(qoDictionary* properties, const wchar_t* key, bool& field)
{
    if (qoNumberValue* value = properties->numberValueForKey(key))
        field = value->booleanValue();
}

} // namespace TpActionSupport
