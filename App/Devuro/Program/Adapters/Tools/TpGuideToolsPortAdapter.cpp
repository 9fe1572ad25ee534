/*
 * Turns the shell's guide requests into calls on three tools that are looked up afresh each time:
 * the active snap guide, the shape tools' entry and the symmetry tool. A missing tool makes a
 * request do nothing and a question answer false. Symmetry has two write paths: the plain axis
 * setters go through the playback manager as actions, while the setLast ones and updateSymmetry
 * call the tool directly.
 */
#include "TpGuideToolsPortAdapter.h"

#include "TpDevuroToolManager.h"
#include "TpShapeToolsEntry.h"
#include "TpSnapTool.h"
#include "TpSymmetryAction.h"
#include "TpSymmetryTool.h"
#include "TpToolStateKeyHandler.h"
#include "qoPlaybackManager.h"

namespace {

// Null when the manager's tool under this id is absent or of another class; both callers test for
// it.
TpShapeToolsEntry* shapeEntry()
{
    return dynamic_cast<TpShapeToolsEntry*>(TpDevuroToolManager::instance()->getTool(TpShapeToolsEntry::kToolId));
}

TpSymmetryTool* symmetryTool()
{
    return dynamic_cast<TpSymmetryTool*>(TpDevuroToolManager::instance()->getTool(TpSymmetryTool::kToolId));
}

// One axis switched as the user's change it is: recorded and performed.
void recordAxis(int kind, bool on)
{
    // Without a symmetry tool nothing is added to the playback manager, so no action is recorded
    // that has no tool to act on.
    if (!symmetryTool())
        return;
    TpSymmetryAction::SymmetryActionParms parms;
    parms.actionType = kind;
    // The three flags get the same value and actionType alone names the axis: setXSymmetry(true)
    // and setYSymmetry(true) fill these fields alike except for the kind.
    parms.xSymmetry = parms.ySymmetry = parms.radialSymmetry = on;
    qoPlaybackManager::instance()->addAction(new TpSymmetryAction(parms), true);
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

bool TpGuideToolsPortAdapter::onSnapGuideStateKeyDown(int command)
{
    // Casts sideways from the guide to the key interface. No active guide and a guide without that
    // interface both give null, so both answer false.
    auto* keys = dynamic_cast<ITpToolStateKeyHandler*>(TpSnapTool::activeTool());
    return keys && keys->onStateKeyDown(command);
}

bool TpGuideToolsPortAdapter::onSnapGuideStateKeyUp(int command)
{
    auto* keys = dynamic_cast<ITpToolStateKeyHandler*>(TpSnapTool::activeTool());
    return keys && keys->onStateKeyUp(command);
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

bool TpGuideToolsPortAdapter::isXSymmetry()
{
    TpSymmetryTool* tool = symmetryTool();
    return tool && tool->isXSymmetry();
}

bool TpGuideToolsPortAdapter::isYSymmetry()
{
    TpSymmetryTool* tool = symmetryTool();
    return tool && tool->isYSymmetry();
}

bool TpGuideToolsPortAdapter::isRadialSymmetry()
{
    TpSymmetryTool* tool = symmetryTool();
    return tool && tool->isRadialSymmetry();
}

void TpGuideToolsPortAdapter::setXSymmetry(bool on)
{
    recordAxis(TpSymmetryAction::kXSymmetry, on);
}

void TpGuideToolsPortAdapter::setYSymmetry(bool on)
{
    recordAxis(TpSymmetryAction::kYSymmetry, on);
}

void TpGuideToolsPortAdapter::setRadialSymmetry(bool on)
{
    recordAxis(TpSymmetryAction::kRadialSymmetry, on);
}

void TpGuideToolsPortAdapter::setLastXSymmetry(bool on)
{
    // Set on the tool itself, with no action created, unlike setXSymmetry.
    if (TpSymmetryTool* tool = symmetryTool())
        tool->setLastXSymmetry(on);
}

void TpGuideToolsPortAdapter::setLastYSymmetry(bool on)
{
    if (TpSymmetryTool* tool = symmetryTool())
        tool->setLastYSymmetry(on);
}

void TpGuideToolsPortAdapter::setLastRadialSymmetry(bool on)
{
    if (TpSymmetryTool* tool = symmetryTool())
        tool->setLastRadialSymmetry(on);
}

void TpGuideToolsPortAdapter::updateSymmetry(bool redraw)
{
    TpSymmetryTool* tool = symmetryTool();
    // A tool that exists but has its active flag off is left alone, so a caller need not check
    // first.
    if (tool && tool->isActiveFlagSet())
        tool->updateSymmetry(redraw);
}
