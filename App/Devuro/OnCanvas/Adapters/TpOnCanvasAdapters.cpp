/*
 * Connects the on-canvas controls to the shell, canvas view, tools, recorded actions and
 * documents, and takes them down again.
 */
#include "TpOnCanvasAdapters.h"

#include <memory>

#include "TpColorPad.h"
#include "TpOnCanvasCanvasNeighbours.h"
#include "TpOnCanvasPortAdapter.h"
#include "TpOnCanvasRing.h"
#include "TpOnCanvasToolNeighbours.h"
#include "TpOnCanvasViewActionNeighbours.h"
#include "TpServiceRegistry.h"
#include "TpZaveduLink.h"

void registerOnCanvasAdapters(TpServiceRegistry& registry)
{
    // Static because install is handed only an address, which must stay valid after this function
    // returns.
    static TpOnCanvasCanvasNeighbours canvas;
    TpCanvasNeighbours::install(&canvas);
    static TpOnCanvasToolNeighbours tools;
    TpToolNeighbours::install(&tools);
    static TpOnCanvasViewActionNeighbours actions;
    TpViewActionNeighbours::install(&actions);
    TpZaveduLink::install(&TpOnCanvasRing::link());
    registry.install<OnCanvasPort>(std::make_unique<TpOnCanvasPortAdapter>());
}

void shutDownOnCanvas()
{
    // Cleared first, so that the link no longer names the ring when the ring is released.
    TpZaveduLink::install(nullptr);
    TpOnCanvasRing::release();
    TpColorPad::destroyInstance();
}
