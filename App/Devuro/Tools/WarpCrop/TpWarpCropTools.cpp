/*
 * Creates each tool and installs its link from the raw pointer first, because the move into the
 * manager empties the unique_ptr.
 */
#include "TpWarpCropTools.h"

#include <memory>

#include "TpDevuroToolManager.h"
#include "TpRectCropNew.h"
#include "TpWarpTool.h"

void registerWarpCropTools(TpDevuroToolManager& manager)
{
    auto warp = std::make_unique<TpWarpTool>(&manager);
    TpWarpToolLink::install(warp.get());
    manager.addTool(std::move(warp));
    auto crop = std::make_unique<TpRectCropNew>(&manager);
    TpCropToolLink::install(crop.get());
    manager.addTool(std::move(crop));
}
