#pragma once

#include "ViewerDelegate.h"

// The view of the crop tool's frame.  The canvas view draws the crop frame
// itself, from the tool's answers, and the handles have no pictures: they
// are hit-tested by the manipulator and shown by the cursor only.  So this
// view converts coordinates and redraws the canvas view, and puts nothing
// over the canvas.  Main thread only.
class CropManipViewer : public ViewerDelegate
{
public:
    void layerStackToViewCoords(float& x, float& y) override;
    void viewToLayerStackCoords(float& x, float& y) override;
    // Redraws the whole current canvas view.
    void invalidateTile(ilTile const& tile, bool now) override;
    void getWindowRectangle(int& x, int& y, int& width, int& height) override;
    void updateCenterManip(bool, qoLinear::PointFlt const&, bool) override {}
    void updateButtonManip(Warp::EManipType, WarpManipTypes::EState, ilXYobj<ilXYstruct<int>, int> const&, bool,
                           bool, bool, ilTile& drawn) override;
    void updateRectManip(Warp::EManipType, int (&)[4], qoLinear::PointFlt, qoLinear::PointFlt, qoLinear::PointFlt,
                         qoLinear::PointFlt, bool, bool, ilTile const&, ilTile& drawn) override;
    void onDestroyRect() override {}
    void onRemoveManip(Warp::EManipType, bool, bool) override {}
};
