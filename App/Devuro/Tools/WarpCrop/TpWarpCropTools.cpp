#include "TpWarpCropTools.h"

#include <memory>

#include "TpDevuroToolManager.h"
#include "TpRectCropNew.h"

void registerWarpCropTools(TpDevuroToolManager& manager)
{
    auto crop = std::make_unique<TpRectCropNew>(&manager);
    TpCropToolLink::install(crop.get());
    manager.addTool(std::move(crop));
}
