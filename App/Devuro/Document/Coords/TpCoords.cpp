/*
 * Looks the current stack, its offset and its view transform up in PaintCore at call time and
 * keeps nothing between calls, so a result holds for the stack and view in force at that moment.
 * The integer and box conversions to the screen both run through the float one, so a change there
 * reaches them too. Going the other way, screenToImageCoords first brings the point into the layer
 * stack and then lets the document take it on to its own image. Rotating a point is plain
 * arithmetic and needs no stack.
 */
#include "TpCoords.h"

#include <algorithm>
#include <cmath>

#include "LayerStack.h"
#include "LayerStackTransform.h"
#include "PaintManager.h"
#include "TpDevuroDocument.h"

namespace {

const int kCurrentStack = -2;

} // namespace

// Each goes through the current stack's own conversion, as the paint manager's does.

void TpCoords::convertToScreenCoords(float& x, float& y)
{
    if (const LayerStack* stack = PaintCore.GetLayerStack(kCurrentStack))
        stack->LayerStackToScreenCoords(x, y);
}

void TpCoords::convertToScreenCoords(int& x, int& y)
{
    float fx = float(x), fy = float(y);
    convertToScreenCoords(fx, fy);
    x = int(fx);
    y = int(fy);
}

void TpCoords::convertToScreenCoordsSkipRotate(float& x, float& y)
{
    // The view is looked up before the point is touched, so without one the point keeps its value
    // instead of gaining just the offset.
    const LayerStackTransform* view = PaintCore.GetLayerStackTransform(kCurrentStack);
    if (!view)
        return;
    const LayerStackTransform copy = *view;
    int ox = 0, oy = 0;
    PaintCore.GetLayerStackOffset(ox, oy, kCurrentStack);
    x += float(ox);
    y += float(oy);
    copy.XformCoords(x, y, LayerStackTransform::kDefaultScale, true);
}

void TpCoords::convertToScreenCoords(ilTile& tile)
{
    const LayerStackTransform* view = PaintCore.GetLayerStackTransform(kCurrentStack);
    if (!view)
        return;
    // The far edges are mapped, not the last pixels' origins, and the box is
    // rounded outward, so that at any zoom and origin it covers every screen
    // pixel the tile touches.
    const float x0 = float(tile.x), y0 = float(tile.y);
    const float x1 = float(tile.x + tile.nx), y1 = float(tile.y + tile.ny);
    // Unrotated, two opposite corners bound the box; rotated, all four.
    const bool rotated = view->m_angle != 0;
    // Ordered so that the first two entries are opposite corners, (x0, y0) and (x1, y1); the
    // unrotated case can then stop after two.
    float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y1, y0, y1};
    const int corners = rotated ? 4 : 2;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < corners; ++i) {
        convertToScreenCoords(xs[i], ys[i]);
        // The first corner seeds the bounds; starting from the zeros above would wrongly pull the
        // origin into the box.
        minX = i ? std::min(minX, xs[i]) : xs[i];
        maxX = i ? std::max(maxX, xs[i]) : xs[i];
        minY = i ? std::min(minY, ys[i]) : ys[i];
        maxY = i ? std::max(maxY, ys[i]) : ys[i];
    }
    const int left = int(std::floor(minX)), bottom = int(std::floor(minY));
    tile = ilTile(left, bottom, 0, int(std::ceil(maxX)) - left, int(std::ceil(maxY)) - bottom, 1);
}

void TpCoords::convertToLayerStackCoords(float& x, float& y)
{
    if (const LayerStack* stack = PaintCore.GetLayerStack(kCurrentStack))
        stack->ScreenToLayerStackCoords(x, y);
}

void TpCoords::convertToScreenDistance(float& distance)
{
    // The horizontal scale stands for both axes, as a distance has no direction: 4 at scale 2.5
    // becomes 10.
    if (const LayerStackTransform* view = PaintCore.GetLayerStackTransform(kCurrentStack))
        distance *= view->m_scaleX;
}

void TpCoords::rotatePoint(Point& p, float degrees, Point centre)
{
    // Returning early keeps the point bit for bit, where subtracting and adding the centre could
    // round it.
    if (degrees == 0)
        return;
    const double r = double(degrees) * 0.01745329251994;
    // The negated sine sets the direction: 90 degrees takes (1, 0) to (0, -1), the opposite turn
    // to TpXFormMatrix::rotateMatrix.
    const float s = float(std::sin(-r));
    const float k = float(std::cos(r));
    const float dx = p.x - centre.x, dy = p.y - centre.y;
    p.x = centre.x + dx * k - dy * s;
    p.y = centre.y + dy * k + dx * s;
}

void TpCoords::convertLayerStackToImagePlaneCoords(float& x, float& y)
{
    int ox = 0, oy = 0;
    PaintCore.GetLayerStackOffset(ox, oy, kCurrentStack);
    x += float(ox);
    y += float(oy);
}

void TpCoords::convertImagePlaneToLayerStackCoords(float& x, float& y)
{
    int ox = 0, oy = 0;
    PaintCore.GetLayerStackOffset(ox, oy, kCurrentStack);
    x -= float(ox);
    y -= float(oy);
}

bool TpCoords::screenToImageCoords(TpDevuroDocument* document, float& x, float& y)
{
    if (!document)
        return false;
    // The null check has to come first, since this step already changes the caller's point.
    convertToLayerStackCoords(x, y);
    if (document->isAnimDocument()) {
        Point p(x, y);
        document->LayerStackToVFBCoords(p);
        x = p.x;
        y = p.y;
    } else {
        int ox = 0, oy = 0;
        document->GetLayerStackOffset(ox, oy);
        x += float(ox);
        y += float(oy);
    }
    return true;
}
