/*
 * Connects the tools to the rest of the program in one start-up call, by two routes. Neighbour and
 * link objects are function statics installed by address, while the ports are handed to the
 * service registry, which takes ownership of them. The guide, selection, fill, warp and crop tools
 * are supplied as a callback for the tool manager.
 */
#include "TpToolsAdapters.h"

#include <memory>

#include "TpDevuroToolManager.h"
#include "TpFillTools.h"
#include "TpGuideTools.h"
#include "TpGuideToolsPortAdapter.h"
#include "TpMacEyeDropper.h"
#include "TpMacToolNeighbours.h"
#include "TpToolsBrushPresetLink.h"
#include "TpToolsOverlayTools.h"
#include "TpSelectionTools.h"
#include "TpSelectionToolsPortAdapter.h"
#include "TpServiceRegistry.h"
#include "TpToolsCanvasNeighbours.h"
#include "TpToolsPortAdapter.h"
#include "TpToolsViewActionNeighbours.h"
#include "TpTransformToolsLink.h"
#include "TpWarpCropTools.h"

namespace {

// The tools of the components above the tools.
void registerMoreTools(TpDevuroToolManager& manager)
{
    registerGuideTools(manager);
    registerSelectionTools(manager);
    registerFillTools(manager);
    registerWarpCropTools(manager);
}

} // namespace

void registerToolsAdapters(TpServiceRegistry& registry)
{
    // Statics are used because only an address is handed over: a plain local would be destroyed on
    // return and leave the installed pointer dangling.
    static TpToolsCanvasNeighbours canvas;
    TpCanvasNeighbours::install(&canvas);
    static TpMacToolNeighbours tools;
    TpToolNeighbours::install(&tools);
    static TpToolsViewActionNeighbours actions;
    TpViewActionNeighbours::install(&actions);
    static TpTransformToolsLink transform;
    TpToolsLink::install(&transform);
    TpMacEyeDropper::install();
    static TpToolsOverlayTools overlays;
    TpCanvasOverlayTools::install(&overlays);
    static TpToolsBrushPresetLink preset;
    TpBrushPresetLink::install(&preset);
    registry.install<ToolsPort>(std::make_unique<TpToolsPortAdapter>());
    // The function itself is passed, not called here; the manager it fills reaches it as an
    // argument.
    TpDevuroToolManager::setMoreTools(registerMoreTools);
    registry.install<GuideToolsPort>(std::make_unique<TpGuideToolsPortAdapter>());
    registry.install<SelectionToolsPort>(std::make_unique<TpSelectionToolsPortAdapter>());
}

void shutDownTools()
{
    TpDevuroToolManager::instance()->OnAppShutdown();
}
