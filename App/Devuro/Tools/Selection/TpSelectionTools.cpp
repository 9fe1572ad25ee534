#include "TpSelectionTools.h"

#include <memory>

#include "TpDevuroToolManager.h"
#include "TpSelectNew.h"

void registerSelectionTools(TpDevuroToolManager& manager)
{
    auto select = std::make_unique<TpSelectNew>(&manager);
    TpSelectToolLink::install(TpSelectNew::kToolId, select.get());
    manager.addTool(std::move(select));
}
