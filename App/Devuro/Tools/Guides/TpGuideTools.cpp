#include "TpGuideTools.h"

#include <memory>

#include "TpDevuroToolManager.h"
#include "TpRulerTool.h"

void registerGuideTools(TpDevuroToolManager& manager)
{
    manager.addTool(std::make_unique<TpRulerTool>(&manager));
}
