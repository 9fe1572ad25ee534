/*
 * Gives tests a view with a working coordinate transform and no painting. The update calls keep
 * their latest arguments, handles by type with a count of updates, so a test can see whether a
 * call came and what it carried. The drawn tiles are made up here, and are empty for hidden items.
 */
#include "FakeViewerDelegate.h"

namespace warptest {

void FakeViewerDelegate::layerStackToViewCoords(float& x, float& y)
{
    x = scale * x + offsetX;
    y = offsetY - scale * y;
}

void FakeViewerDelegate::viewToLayerStackCoords(float& x, float& y)
{
    // Inverts layerStackToViewCoords, so scale must not be zero. With scale 2 and offsets 10 and
    // 1000, (5, 30) goes to (20, 940) and back.
    x = (x - offsetX) / scale;
    y = (offsetY - y) / scale;
}

void FakeViewerDelegate::invalidateTile(ilTile const& tile, bool)
{
    invalidated.push_back(tile);
}

void FakeViewerDelegate::getWindowRectangle(int& x, int& y, int& width, int& height)
{
    x = y = 0;
    width = height = 1000;
}

void FakeViewerDelegate::updateCenterManip(bool shown, qoLinear::PointFlt const& at, bool)
{
    centreShown = shown;
    centre = at;
}

void FakeViewerDelegate::updateButtonManip(Warp::EManipType type, WarpManipTypes::EState state,
                                           ilXYobj<ilXYstruct<int>, int> const& position, bool visible, bool,
                                           bool, ilTile& drawn)
{
    // The first update of a type creates its entry; after onRemoveManip the count starts again
    // from one.
    Handle& h = handles[type];
    h.state = state;
    h.x = position.x;
    h.y = position.y;
    h.visible = visible;
    ++h.updates;
    // 17 pixels centred on the handle: position 100 covers 92 to 108.
    drawn = visible ? ilTile(position.x - 8, position.y - 8, 0, 17, 17, 1) : ilTile();
}

void FakeViewerDelegate::updateRectManip(Warp::EManipType, int (&states)[4], qoLinear::PointFlt leftTop,
                                         qoLinear::PointFlt leftBottom, qoLinear::PointFlt rightBottom,
                                         qoLinear::PointFlt rightTop, bool visible, bool, ilTile const& box,
                                         ilTile& drawn)
{
    rectVisible = visible;
    rectCorners[0] = leftTop;
    rectCorners[1] = leftBottom;
    rectCorners[2] = rightBottom;
    rectCorners[3] = rightTop;
    for (int i = 0; i < 4; ++i)
        edgeStates[i] = states[i];
    rectBox = box;
    drawn = visible ? box : ilTile();
}

void FakeViewerDelegate::onDestroyRect()
{
    ++rectsDestroyed;
}

void FakeViewerDelegate::onRemoveManip(Warp::EManipType type, bool, bool)
{
    removed.push_back(type);
    handles.erase(type);
}

} // namespace warptest
