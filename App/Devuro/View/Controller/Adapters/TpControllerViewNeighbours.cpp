/*
 * Answers the view scale and the busy state from the current controller, looked up afresh on each
 * call; without one the scale is 1 and nothing is busy.
 */
#include "TpControllerViewNeighbours.h"

#include "TpRazereVivaController.h"

float TpControllerViewNeighbours::viewScale() const
{
    TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController();
    return controller ? controller->viewScale() : 1.0f;
}

bool TpControllerViewNeighbours::isLayerStackBusy() const
{
    TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController();
    return controller && controller->isLayerStackBusy();
}
