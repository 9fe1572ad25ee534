#pragma once

#include "TpViewNeighbours.h"

// The view's neighbours as the canvas view controller answers them: the view
// scale is the current controller's, so that pictures load in the density of
// the view that shows them; the engine's busy test is its layer-stack mark,
// so that idle work waits while the stack is busy; the flipbook's playback
// and thumbnails are the timeline's, and the layer pane's thumbnails its
// own, through the shell's panes.  The other
// answers stay those of TpViewNeighbours until their parts come up.
class TpControllerViewNeighbours : public TpViewNeighbours
{
public:
    // 1 without a current controller.
    float viewScale() const override;
    void updateTimelineThumbnail() override;
    void updateLayerPaneThumbnail() override;
    bool isPlayingFlipbook() const override;
    // False without a current controller.
    bool isLayerStackBusy() const override;
};
