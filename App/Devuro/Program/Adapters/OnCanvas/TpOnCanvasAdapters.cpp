/*
 * Installs the on-canvas objects at start-up and takes the ring and the colour pad down at
 * shutdown, through a hook on the application's signal.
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
#include "TpToolsAdapters.h"
#include "TpZaveduLink.h"
#include "qoRTBFunction.h"
#include "qoRTBSignal.h"

namespace {

// The receiver of the shutdown signal; its connection goes with the signal.
struct ShutdownHook
{
    void onShutdown()
    {
        // The ring refers to the tools: it goes first.
        shutDownOnCanvas();
        shutDownTools();
    }
    qoRTB::SignalClient client;
};

} // namespace

void registerOnCanvasAdapters(TpServiceRegistry& registry)
{
    // The neighbours are static because install is given bare pointers; the port adapter below
    // belongs to the registry instead.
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
    // The documents' link goes first, so that they cannot reach the ring through it while it is
    // released.
    TpZaveduLink::install(nullptr);
    TpOnCanvasRing::release();
    TpColorPad::destroyInstance();
}

void shutDownOnCanvasAndToolsAt(qoRTB::SignalVoid& shutdown)
{
    // Static because the callback keeps the hook's address until the signal fires, long after this
    // function returns.
    static ShutdownHook hook;
    shutdown.addCallback(new qoRTB::FunctionVoidMember<ShutdownHook>(&hook, &ShutdownHook::onShutdown), hook.client);
}
