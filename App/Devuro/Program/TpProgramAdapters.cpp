/*
 * Fills the service registry with the program's adapters in one fixed sequence, then puts in the
 * objects that answer for other parts on behalf of the canvas and the tools. Ports go to the
 * registry as owned objects, while the two neighbour objects are function statics installed by
 * address, so they outlive this call. Main runs this before it makes the QApplication, so nothing
 * constructed here can rely on one.
 */
#include "TpProgramAdapters.h"

#include <memory>

#include "TpActionsAdapter.h"
#include "TpBrushesAdapters.h"
#include "TpCanvasViewAdapter.h"
#include "TpColourPortAdapter.h"
#include "TpDocumentsAdapter.h"
#include "TpMacDevuroWindowController.h"
#include "TpNetworkAdapter.h"
#include "TpNetworkPanesAdapter.h"
#include "TpOnCanvasAdapters.h"
#include "TpPanesAdapter.h"
#include "TpPreferencesAdapters.h"
#include "TpProgramCanvasNeighbours.h"
#include "TpProgramCanvasViewAdapter.h"
#include "TpProgramEngineAdapter.h"
#include "TpProgramToolNeighbours.h"
#include "TpServiceRegistry.h"
#include "TpToolsAdapters.h"
#include "TpWindowsPortAdapter.h"

void registerProgramAdapters(TpServiceRegistry& registry)
{
    // The network's first: it sets up its library before any thread starts.
    registerServicesAdapters(registry);
    registerServicesPanesAdapters(registry);
    registerEngineAdapters(registry);
    // Placed after registerEngineAdapters, so that the program's own engine port is installed
    // later than whatever that call puts in.
    registry.install<EnginePort>(std::make_unique<TpProgramEngineAdapter>());
    registerActionsAdapters(registry);
    registerDocumentAdapters(registry);
    registerCanvasViewAdapters(registry);
    registerToolsAdapters(registry);
    registerOnCanvasAdapters(registry);
    registerDialogsAdapters(registry);
    registerColourAdapters(registry);
    registerBrushesAdapters(registry);
    registerPanesAdapters(registry);
    registerPreferencesAdapters(registry);
    // Last: the neighbours of every part that has come up, with the
    // program's own answers.
    static TpProgramCanvasNeighbours sCanvasNeighbours;
    TpCanvasNeighbours::install(&sCanvasNeighbours);
    // Made without a palette, so the palette is looked up at each call and not here, where the
    // application does not exist yet.
    static TpProgramToolNeighbours sToolNeighbours;
    TpToolNeighbours::install(&sToolNeighbours);
    registry.install<CanvasViewPort>(std::make_unique<TpProgramCanvasViewAdapter>());
    registry.install<WindowControllerPort>(std::make_unique<TpMacDevuroWindowControllerPort>());
}
