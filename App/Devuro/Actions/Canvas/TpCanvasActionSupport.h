#pragma once

#include "qoAction.h"
#include "qoDictionary.h"

// What the canvas actions share in building themselves from a recording and
// in writing their keys.
namespace TpCanvasActionSupport {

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

} // namespace TpCanvasActionSupport
