#include "TpMacToolNeighbours.h"

#include "NetworkPort.h"
#include "TpMacRazereVivaController.h"
#include "TpServiceRegistry.h"

namespace {

// Only the canvas widget's controller treats the synthetic pen; a headless
// view has no pen of its own to hold it against.
TpMacRazereVivaController* canvasController()
{
    return dynamic_cast<TpMacRazereVivaController*>(TpRazereVivaController::currentRazereVivaController());
}

} // namespace

void TpMacToolNeighbours::fakePenDown(const TpPenEvent& event)
{
    if (TpMacRazereVivaController* controller = canvasController())
        controller->onFakePenDown(event);
}

void TpMacToolNeighbours::fakePenUp(const TpPenEvent& event)
{
    if (TpMacRazereVivaController* controller = canvasController())
        controller->onFakePenUp(event);
}

void TpMacToolNeighbours::magnifierShown()
{
    tpPort<NetworkPort>().magnifyingGlassEvent();
}
