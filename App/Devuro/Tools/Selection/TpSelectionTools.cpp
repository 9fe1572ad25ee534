/*
 * Creates the selection tools and hands them to the manager; the quick transform tool alone gets
 * no link.
 */
#include "TpSelectionTools.h"

#include <memory>

#include "TpDevuroToolManager.h"
#include "TpLassoSelect.h"
#include "TpQuickTransformLayerTool.h"
#include "TpRectCrop.h"
#include "TpRectSelect.h"
#include "TpSelectNew.h"

namespace {

template <class Tool>
void add(TpDevuroToolManager& manager)
{
    auto tool = std::make_unique<Tool>(&manager);
    // The link takes the raw pointer, so this must precede the move, which empties tool.
    TpSelectToolLink::install(Tool::kToolId, tool.get());
    manager.addTool(std::move(tool));
}

} // namespace

void registerSelectionTools(TpDevuroToolManager& manager)
{
    add<TpSelectNew>(manager);
    add<TpRectSelect>(manager);
    add<TpLassoSelect>(manager);
    add<TpRectCrop>(manager);
    manager.addTool(std::make_unique<TpQuickTransformLayerTool>(&manager));
}
