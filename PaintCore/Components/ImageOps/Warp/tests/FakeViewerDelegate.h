#pragma once

#include "ViewerDelegate.h"

#include <map>
#include <string>
#include <vector>

// A view that records what the warp manipulator tells it.  View coordinates
// are layer-stack coordinates scaled, shifted and flipped upside down, as on
// a screen: vx = s * x + ox, vy = oy - s * y.
namespace warptest {

class FakeViewerDelegate : public ViewerDelegate
{
public:
    struct Handle {
        WarpManipTypes::EState state = WarpManipTypes::kStateNormal;
        int x = 0, y = 0;  // view coordinates
        bool visible = false;
        int updates = 0;
    };

    void layerStackToViewCoords(float& x, float& y) override;
    void viewToLayerStackCoords(float& x, float& y) override;
    void invalidateTile(ilTile const& tile, bool now) override;
    void getWindowRectangle(int& x, int& y, int& width, int& height) override;
    void updateCenterManip(bool shown, qoLinear::PointFlt const& centre, bool force) override;
    void updateButtonManip(Warp::EManipType type, WarpManipTypes::EState state,
                           ilXYobj<ilXYstruct<int>, int> const& position, bool visible, bool changed, bool force,
                           ilTile& drawn) override;
    void updateRectManip(Warp::EManipType type, int (&edgeStates)[4], qoLinear::PointFlt leftTop,
                         qoLinear::PointFlt leftBottom, qoLinear::PointFlt rightBottom, qoLinear::PointFlt rightTop,
                         bool visible, bool force, ilTile const& box, ilTile& drawn) override;
    void onDestroyRect() override;
    void onRemoveManip(Warp::EManipType type, bool, bool) override;

    float scale = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 1000.0f;

    std::map<int, Handle> handles;
    bool rectVisible = false;
    qoLinear::PointFlt rectCorners[4];  // leftTop, leftBottom, rightBottom, rightTop, view coordinates
    int edgeStates[4] = {0, 0, 0, 0};
    ilTile rectBox;
    bool centreShown = false;
    qoLinear::PointFlt centre;
    std::vector<ilTile> invalidated;
    std::vector<int> removed;
    int rectsDestroyed = 0;
};

} // namespace warptest
