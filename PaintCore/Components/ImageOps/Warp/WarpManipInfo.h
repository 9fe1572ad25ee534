#pragma once

#include "WarpManipTypes.h"
#include "ilTile.h"
#include "qoLinearVector.h"

class ViewerDelegate;

// One handle as shown: a corner, the bias handle or a button.  Positions are
// in layer-stack coordinates; the view is told again only when the record
// needs it (or is forced).
struct ButtonManipInfo
{
    ButtonManipInfo() = default;
    ButtonManipInfo(int type, int hotspot, ViewerDelegate* view, bool visible);

    // Tells the view, when forced or when the record needs an update.
    void refresh(bool force);
    // Whether a view position falls in the handle's hit box.
    bool hitTest(float x, float y) const;
    qoLinear::PointFlt viewPosition() const;

    int type = Warp::kManipNone;  // -1 once the view was told to remove it
    ViewerDelegate* view = nullptr;
    WarpManipTypes::EState state = WarpManipTypes::kStateNormal;
    int hotspot = 10;  // half size of the hit box
    qoLinear::PointFlt position{-1.0f, -1.0f, -1.0f};
    ilTile drawn;  // where the view last drew it
    bool visible = true;
    bool needsUpdate = true;
    bool changed = true;  // position, visibility or state, since the view was told
};

// The boundary as shown: four corners in layer-stack coordinates, the edge
// states and the rotation centre.
struct RectBoundaryManipInfo
{
    enum { kEdgeCount = 4 };

    // Stores the corners unless they equal the stored ones; a change makes the record dirty.
    void setPoints(const qoLinear::PointFlt& lt, const qoLinear::PointFlt& lb, const qoLinear::PointFlt& rb,
                   const qoLinear::PointFlt& rt);
    // Tells the view the boundary and the centre marker, when dirty or forced.
    void update(bool force);
    // The corners' bounding box, bounds rounded to the nearest integer.
    ilTile boundary(bool inView) const;
    // The edge within 20 view pixels of the point, between its end points.
    bool hitTest(float x, float y, int& id) const;
    // Whether a view position lies strictly inside the boundary.
    bool inside(float x, float y) const;

    int type = Warp::kManipBoundary;
    int centreType = Warp::kManipCenter;
    ViewerDelegate* view = nullptr;
    qoLinear::PointFlt leftTop, leftBottom, rightBottom, rightTop;
    qoLinear::PointFlt centre{-1.0f, -1.0f, -1.0f};
    int edgeStates[kEdgeCount] = {0, 0, 0, 0};  // edges 10 to 13
    ilTile drawn;
    bool dirty = true;
    bool centreShown = false;
    bool visible = true;

private:
    qoLinear::PointFlt toView(const qoLinear::PointFlt& p) const;
};
