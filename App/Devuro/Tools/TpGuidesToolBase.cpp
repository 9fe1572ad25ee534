/*
 * Switching a guide tool on or off is passed to the action of the brush tool, and the palette icon
 * follows even when there is no such action.
 */
#include "TpGuidesToolBase.h"

#include "TpBrush.h"
#include "TpBrushAction.h"
#include "TpDevuroToolManager.h"

namespace {

TpBrushAction* brushAction()
{
    // The cast gives null when the tool found isn't a TpBrush.
    auto* brush = dynamic_cast<TpBrush*>(TpDevuroToolManager::instance()->getTool(TpDevuroToolManager::kBrushTool));
    return brush ? brush->action() : nullptr;
}

} // namespace

TpGuidesToolBase::TpGuidesToolBase(TpDevuroToolManager* manager, bool compress) : TpTool(manager, compress) {}

bool TpGuidesToolBase::init()
{
    if (TpBrushAction* action = brushAction())
        action->startGuides(this);
    activeToolPaletteIcon(true);
    return true;
}

bool TpGuidesToolBase::exit()
{
    if (TpBrushAction* action = brushAction())
        action->stopGuides(this);
    activeToolPaletteIcon(false);
    return true;
}
