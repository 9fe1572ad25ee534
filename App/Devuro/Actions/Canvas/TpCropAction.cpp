#include "TpCropAction.h"

#include "TpSelectToolLink.h"

TpCropAction::TpCropAction(bool registered) : TpSelectActionBase(registered) {}

qoAction* TpCropAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    TpCropAction* action = new TpCropAction(true);
    if (properties)
        action->setProperties(properties);
    if (!events.empty())
        action->setEvents(events);
    return action;
}

// The steps are the classic selection tools' operations, which the classic
// crop tool has and the current crop tool (which records "CropNew") has not.
TpSelectToolLink& TpCropAction::selectTool() { return TpSelectToolLink::forTool(TpSelectToolLink::kRectCrop); }
