#include "TpGuideToolsPortAdapter.h"

#include "TpSnapTool.h"

bool TpGuideToolsPortAdapter::hasActiveSnapGuide()
{
    return TpSnapTool::activeTool() != nullptr;
}

void TpGuideToolsPortAdapter::terminateSnapGuide()
{
    if (TpSnapTool* guide = TpSnapTool::activeTool())
        guide->terminate();
}
