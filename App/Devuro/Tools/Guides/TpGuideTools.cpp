/*
 * Hands the manager one newly made instance of each guide and shape tool, moved in as a unique_ptr
 * so that nothing here keeps a pointer to them. Each tool is constructed with the manager's
 * address. The symmetry link is installed last, once the tools have been added.
 */
#include "TpGuideTools.h"

#include <memory>

#include "TpDevuroToolManager.h"
#include "TpEllipseTool.h"
#include "TpFrenchCurveTool.h"
#include "TpLineTool.h"
#include "TpOvalTool.h"
#include "TpPerspGuides.h"
#include "TpPolylineTool.h"
#include "TpRectangleTool.h"
#include "TpRulerTool.h"
#include "TpShapeToolsEntry.h"
#include "TpSmoothTool.h"
#include "TpSymmetryLink.h"
#include "TpSymmetryTool.h"

void registerGuideTools(TpDevuroToolManager& manager)
{
    manager.addTool(std::make_unique<TpRulerTool>(&manager));
    manager.addTool(std::make_unique<TpEllipseTool>(&manager));
    manager.addTool(std::make_unique<TpFrenchCurveTool>(&manager));
    manager.addTool(std::make_unique<TpLineTool>(&manager));
    manager.addTool(std::make_unique<TpRectangleTool>(&manager));
    manager.addTool(std::make_unique<TpOvalTool>(&manager));
    manager.addTool(std::make_unique<TpPolylineTool>(&manager));
    manager.addTool(std::make_unique<TpShapeToolsEntry>(&manager));
    manager.addTool(std::make_unique<TpSmoothTool>(&manager));
    manager.addTool(std::make_unique<TpSymmetryTool>(&manager));
    manager.addTool(std::make_unique<TpPerspectiveGuides>(&manager));
    // The recorded symmetry changes reach the tool of whichever manager is
    // current.
    static TpSymmetryLink sLink;
    // The link is handed over by address, so it is a function static: it outlives this call, and a
    // second registration installs the same object again.
    TpSymmetryToolLink::install(&sLink);
}
