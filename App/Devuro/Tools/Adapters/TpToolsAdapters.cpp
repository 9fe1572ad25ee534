/*
 * Puts the tools' implementations behind the canvas, tool, view action and shell interfaces, and
 * passes shutdown on to the tool manager.
 */
#include "TpToolsAdapters.h"

#include <memory>

#include "TpDevuroToolManager.h"
#include "TpMacEyeDropper.h"
#include "TpMacToolNeighbours.h"
#include "TpServiceRegistry.h"
#include "TpToolsCanvasNeighbours.h"
#include "TpToolsPortAdapter.h"
#include "TpToolsViewActionNeighbours.h"

void registerToolsAdapters(TpServiceRegistry& registry)
{
    // The neighbours are installed by address, so they are statics that outlive this call.
    static TpToolsCanvasNeighbours canvas;
    TpCanvasNeighbours::install(&canvas);
    static TpMacToolNeighbours tools;
    TpToolNeighbours::install(&tools);
    static TpToolsViewActionNeighbours actions;
    TpViewActionNeighbours::install(&actions);
    TpMacEyeDropper::install();
    registry.install<ToolsPort>(std::make_unique<TpToolsPortAdapter>());
}

void shutDownTools()
{
    TpDevuroToolManager::instance()->OnAppShutdown();
}
