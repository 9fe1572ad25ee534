#include "TpGuideTools.h"

#include <memory>

#include "TpDevuroToolManager.h"
#include "TpEllipseTool.h"
#include "TpFrenchCurveTool.h"
#include "TpRulerTool.h"

void registerGuideTools(TpDevuroToolManager& manager)
{
    manager.addTool(std::make_unique<TpRulerTool>(&manager));
    manager.addTool(std::make_unique<TpEllipseTool>(&manager));
    manager.addTool(std::make_unique<TpFrenchCurveTool>(&manager));
}
