#include "TpSnapTool.h"

namespace {

TpSnapTool* sActive = nullptr;

} // namespace

TpSnapTool::TpSnapTool(TpDevuroToolManager* manager) : TpGuidesToolBase(manager) {}

TpSnapTool::~TpSnapTool()
{
    if (sActive == this)
        sActive = nullptr;
}

TpSnapTool* TpSnapTool::activeTool()
{
    return sActive;
}

void TpSnapTool::setActiveTool(TpSnapTool* tool)
{
    sActive = tool;
}
