/*
 * Answers the view's questions from two sources. Scale and the busy mark come from the controller
 * current at the call, while flipbook playback and thumbnail updates go to the panes port, which
 * has to be registered before they are used.
 */
#include "TpControllerViewNeighbours.h"

#include "PanesPort.h"
#include "TpRazereVivaController.h"

float TpControllerViewNeighbours::viewScale() const
{
    TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController();
    return controller ? controller->viewScale() : 1.0f;
}

void TpControllerViewNeighbours::updateTimelineThumbnail() { tpPort<PanesPort>().updateTimelineThumbnail(); }

void TpControllerViewNeighbours::updateLayerPaneThumbnail() { tpPort<PanesPort>().updateLayerPaneThumbnail(); }

bool TpControllerViewNeighbours::isPlayingFlipbook() const { return tpPort<PanesPort>().isTimelinePlaying(); }

bool TpControllerViewNeighbours::isLayerStackBusy() const
{
    TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController();
    return controller && controller->isLayerStackBusy();
}
