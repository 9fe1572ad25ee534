/*
 * Forwards each symmetry request to the symmetry tool of the existing tool manager. The tool is
 * looked up on every call and no pointer is kept here, so a request made without a manager or
 * without that tool does nothing.
 */
#include "TpSymmetryLink.h"

#include "TpDevuroToolManager.h"
#include "TpSymmetryTool.h"

namespace {

// Null without a manager, or when what the manager returns for the id is not a TpSymmetryTool;
// each caller tests for this.
TpSymmetryTool* tool()
{
    TpDevuroToolManager* manager = TpDevuroToolManager::existing();
    return manager ? dynamic_cast<TpSymmetryTool*>(manager->getTool(TpSymmetryTool::kToolId)) : nullptr;
}

} // namespace

bool TpSymmetryLink::hasSymmetryTool()
{
    return tool() != nullptr;
}

void TpSymmetryLink::performInit()
{
    if (TpSymmetryTool* t = tool())
        t->performInit();
}

void TpSymmetryLink::performExit()
{
    if (TpSymmetryTool* t = tool())
        t->performExit();
}

void TpSymmetryLink::setCenter(float x, float y, bool byDefault)
{
    if (TpSymmetryTool* t = tool())
        t->setCenter(TpTool::Point(x, y), byDefault);
}

void TpSymmetryLink::setXSymmetry(bool on)
{
    if (TpSymmetryTool* t = tool())
        t->setXSymmetry(on);
}

void TpSymmetryLink::setYSymmetry(bool on)
{
    if (TpSymmetryTool* t = tool())
        t->setYSymmetry(on);
}

void TpSymmetryLink::setRadialSymmetry(bool on)
{
    if (TpSymmetryTool* t = tool())
        t->setRadialSymmetry(on);
}

void TpSymmetryLink::setRadialSymmetrySections(int sections)
{
    if (TpSymmetryTool* t = tool())
        t->setRadialSymmetrySections(sections);
}

// Returns 0 when there is no tool, which differs from any count the tool itself sets, as those lie
// between 2 and 16.
int TpSymmetryLink::radialSymmetrySections()
{
    TpSymmetryTool* t = tool();
    return t ? t->getRadialSymmetrySections() : 0;
}

void TpSymmetryLink::setStopAtCenter(bool on)
{
    if (TpSymmetryTool* t = tool())
        t->setStopAtCenter(on);
}

void TpSymmetryLink::setLocked(bool on)
{
    if (TpSymmetryTool* t = tool())
        t->setLocked(on);
}

void TpSymmetryLink::setVisible(bool on)
{
    if (TpSymmetryTool* t = tool())
        t->setVisible(on);
}
