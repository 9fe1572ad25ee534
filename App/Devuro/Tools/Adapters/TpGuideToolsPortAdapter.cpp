/*
 * Forwards the shell's guide and shape calls to the tool that can answer at that moment. Each call
 * looks its tool up afresh, and when none is found it reports false or does nothing, so no tool
 * pointer outlives a call.
 */
#include "TpGuideToolsPortAdapter.h"

#include "TpDevuroToolManager.h"
#include "TpShapeToolsEntry.h"
#include "TpSnapTool.h"

namespace {

TpShapeToolsEntry* shapeEntry()
{
    return dynamic_cast<TpShapeToolsEntry*>(TpDevuroToolManager::instance()->getTool(TpShapeToolsEntry::kToolId));
}

} // namespace

bool TpGuideToolsPortAdapter::hasActiveSnapGuide()
{
    return TpSnapTool::activeTool() != nullptr;
}

void TpGuideToolsPortAdapter::terminateSnapGuide()
{
    if (TpSnapTool* guide = TpSnapTool::activeTool())
        guide->terminate();
}

void TpGuideToolsPortAdapter::setCurrentShapeTool(int shape)
{
    if (TpShapeToolsEntry* entry = shapeEntry())
        entry->setCurrentShapeTool(shape);
}

void TpGuideToolsPortAdapter::activateToolOptionsPanel()
{
    if (TpShapeToolsEntry* entry = shapeEntry())
        entry->activateToolOptionsPanel();
}
