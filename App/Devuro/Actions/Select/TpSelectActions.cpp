/*
 * Binds each of the three selection actions to its tool and builds them from recorded data. The
 * createInstance() methods share one template, and the selectTool() methods differ only in the id
 * they look up.
 */
#include "TpSelectActions.h"

#include "TpSelectToolLink.h"

namespace {

// A recorded action of the class: the base reads the properties, and the
// recorded steps are adopted.
template <class Action>
qoAction* recorded(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    // Made as registered, unlike the actions from newInstance(), which passes false.
    Action* action = new Action(true);
    // A null dictionary or an empty event list is skipped, which leaves that part as the
    // constructor set it.
    if (properties)
        action->setProperties(properties);
    if (!events.empty())
        action->setEvents(events);
    return action;
}

} // namespace

TpSelectAction::TpSelectAction(bool registered) : TpSelectActionBase(registered) {}

qoAction* TpSelectAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return recorded<TpSelectAction>(properties, events);
}

// Looked up on every call and not kept, so a tool installed or removed between two steps is
// noticed. An id with no tool yields a link whose calls do nothing, so callers need no check.
TpSelectToolLink& TpSelectAction::selectTool() { return TpSelectToolLink::forTool(TpSelectToolLink::kRectSelect); }

TpLassoAction::TpLassoAction(bool registered) : TpSelectActionBase(registered) {}

qoAction* TpLassoAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return recorded<TpLassoAction>(properties, events);
}

TpSelectToolLink& TpLassoAction::selectTool() { return TpSelectToolLink::forTool(TpSelectToolLink::kLassoSelect); }

TpSelectActionNew::TpSelectActionNew(bool registered) : TpSelectActionBaseNew(registered) {}

qoAction* TpSelectActionNew::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return recorded<TpSelectActionNew>(properties, events);
}

TpSelectToolLink& TpSelectActionNew::selectTool() { return TpSelectToolLink::forTool(TpSelectToolLink::kSelectNew); }
