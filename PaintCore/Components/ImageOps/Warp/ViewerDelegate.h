#pragma once

#include "WarpManipTypes.h"
#include "ilTile.h"
#include "ilXY.h"
#include "qoLinearVector.h"

// The view a warp manipulator is shown in.  The manipulator never draws: it
// tells the view where its handles, boundary and centre marker are, and in
// which state, and the view reports the areas it drew them in.  Positions
// handed to the view are in view coordinates.
class ViewerDelegate
{
public:
    virtual ~ViewerDelegate() = default;

    virtual void layerStackToViewCoords(float& x, float& y) = 0;
    virtual void viewToLayerStackCoords(float& x, float& y) = 0;
    // Set while the manipulator redraws the warp during a drag.
    virtual void setUpdating(bool updating) { m_updating = updating; }
    virtual bool isUpdating() { return m_updating; }
    virtual void invalidateTile(ilTile const& tile, bool now) = 0;
    virtual void getWindowRectangle(int& x, int& y, int& width, int& height) = 0;
    virtual void updateCenterManip(bool shown, qoLinear::PointFlt const& centre, bool force) = 0;
    virtual void updateButtonManip(Warp::EManipType type, WarpManipTypes::EState state,
                                   ilXYobj<ilXYstruct<int>, int> const& position, bool visible, bool changed,
                                   bool force, ilTile& drawn) = 0;
    // edgeStates holds the states of edges 10 to 13; box is the corners' bounding box.
    virtual void updateRectManip(Warp::EManipType type, int (&edgeStates)[4], qoLinear::PointFlt leftTop,
                                 qoLinear::PointFlt leftBottom, qoLinear::PointFlt rightBottom,
                                 qoLinear::PointFlt rightTop, bool visible, bool force, ilTile const& box,
                                 ilTile& drawn) = 0;
    virtual void onDestroyRect() = 0;
    // The manipulator passes (false, true); what they mean is the view's affair.
    virtual void onRemoveManip(Warp::EManipType type, bool, bool) = 0;

private:
    bool m_updating = false;
};
