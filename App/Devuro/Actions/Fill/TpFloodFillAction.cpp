/*
 * Builds the action from whatever properties and events a recording holds, either of which may be
 * missing, though performing it just prints a reason and answers false.
 */
#include "TpFloodFillAction.h"

#include <cstdio>


qoAction* TpFloodFillAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    TpFloodFillAction* action = new TpFloodFillAction();
    if (properties)
        action->setProperties(properties);
    if (!events.empty())
        action->setEvents(events);
    return action;
}

bool TpFloodFillAction::performAction()
{
    std::printf("Devuro: FloodFill is not replayed: the recording holds no seed, colour or tolerance\n");
    std::fflush(stdout);
    return false;
}
