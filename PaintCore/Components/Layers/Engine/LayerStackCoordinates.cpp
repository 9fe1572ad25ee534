/*
 * Converts points and boxes between layer, layer stack, screen and frame buffer coordinates, and
 * answers questions about where the canvas lies in them. A point goes outward by adding the layer
 * offset, then the stack offset, then applying m_transform; the inverse conversions undo those
 * steps in reverse order. A box travels as its four corners and comes back as the upright box
 * around them. Every conversion passes the same kStrategy, so that forward and inverse agree on
 * scale. Queries about the canvas call UpdateBrushClippingRect before they read m_canvasTile.
 */
#include "LayerStack.h"

#include <algorithm>
#include <cmath>

#include "LayerImages.h"
#include "PntHost.h"
#include "PolygonClipper.h"
#include "ilVQMemoryImg.h"

namespace {

constexpr LayerStackTransform::ScaleStrategy kStrategy = LayerStackTransform::kDefaultScale;
constexpr int kTileSize = 128;

// The corners of a box in the order every outline here uses.
qo::vector<LayerStack::FloatPoint> cornersOf(const ilTile& box, float dx, float dy)
{
    // A box at (10, 20) of 30 by 40 with dx 5 and dy 0 gives (15, 20), (45, 20), (45, 60), (15,
    // 60): the far edges are exclusive pixel positions, not the last pixel.
    const float x0 = float(box.x) + dx, y0 = float(box.y) + dy;
    const float x1 = float(box.x + box.nx) + dx, y1 = float(box.y + box.ny) + dy;
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

} // namespace

// The changed flag is raised on every call, even when the new transform equals the old one.
void LayerStack::SetTransform(const LayerStackTransform& transform)
{
    m_transform = transform;
    m_transformChanged = true;
}

// An index that resolves to no layer yields a zero offset, so the current-layer conversions then
// give plain layer stack coordinates.
void LayerStack::layerOffsetOf(int index, int& x, int& y) const
{
    x = y = 0;
    if (Layer* layer = resolve(index, true))
        layer->GetOffset(x, y);
}

void LayerStack::LayerStackToScreenCoords(float& x, float& y) const
{
    x += float(m_stackOffsetX);
    y += float(m_stackOffsetY);
    m_transform.XformCoords(x, y, kStrategy, false);
}

void LayerStack::ScreenToLayerStackCoords(float& x, float& y) const
{
    m_transform.InvXformCoords(x, y, kStrategy, false);
    x -= float(m_stackOffsetX);
    y -= float(m_stackOffsetY);
}

void LayerStack::CurrentLayerToScreenCoords(float& x, float& y, int index) const
{
    int offsetX = 0, offsetY = 0;
    layerOffsetOf(index, offsetX, offsetY);
    x += float(offsetX + m_stackOffsetX);
    y += float(offsetY + m_stackOffsetY);
    m_transform.XformCoords(x, y, kStrategy, false);
}

void LayerStack::ScreenToCurrentLayerCoords(float& x, float& y, int index) const
{
    // The transform was applied last on the way out, so it is undone first. If it gives 100 with a
    // stack offset of 10 and a layer offset of 5, the result is 85.
    m_transform.InvXformCoords(x, y, kStrategy, false);
    x -= float(m_stackOffsetX);
    y -= float(m_stackOffsetY);
    int offsetX = 0, offsetY = 0;
    layerOffsetOf(index, offsetX, offsetY);
    x -= float(offsetX);
    y -= float(offsetY);
}

void LayerStack::LayerStackToVFBCoords(float& x, float& y) const
{
    x += float(m_stackOffsetX);
    y += float(m_stackOffsetY);
    // The last argument is true here and false for the screen conversions; the frame buffer origin
    // comes off only after the transform, as it is measured in transformed units.
    m_transform.XformCoords(x, y, kStrategy, true);
    x -= float(m_frameBufferOrigin.x);
    y -= float(m_frameBufferOrigin.y);
}

ilTile LayerStack::screenBox() const
{
    // A supplied frame buffer sets the size; otherwise the display size from the host replaces
    // both values.
    int width = m_frameBufferExtent.x, height = m_frameBufferExtent.y;
    if (!m_frameBufferSupplied)
        PntHost::GetDisplaySize(width, height);
    return ilTile(0, 0, 0, width, height, 1);
}

// Needs at least one point, since the first one seeds the minimum and maximum.
ilTile LayerStack::GetBoundingBox(const qo::vector<FloatPoint>& points)
{
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const FloatPoint& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Adding 0.5 and truncating toward zero: -0.6 and -0.4 both give 0.
    const int x0 = int(minX + 0.5), y0 = int(minY + 0.5);
    // The size is the difference of the rounded edges, not a rounded width: x from 1.4 to 5.6
    // gives edges 1 and 6, so a width of 5.
    return ilTile(x0, y0, 0, int(maxX + 0.5) - x0, int(maxY + 0.5) - y0, 1);
}

// All four corners are converted because a turned canvas can put its extremes at any of them. The
// tile itself is left unchanged.
ilTile LayerStack::ConvertTileToScreenCoords(ilTile& tile) const
{
    qo::vector<FloatPoint> corners = cornersOf(tile, 0, 0);
    for (FloatPoint& p : corners)
        LayerStackToScreenCoords(p.x, p.y);
    return ilTileIntersection(GetBoundingBox(corners), screenBox());
}

ilTile LayerStack::GetCanvasScrnBounds()
{
    UpdateBrushClippingRect();
    return ConvertTileToScreenCoords(m_canvasTile);
}

ilTile LayerStack::GetVisibleTile(FloatPoint& origin)
{
    UpdateBrushClippingRect();
    qo::vector<FloatPoint> corners = cornersOf(m_canvasTile, float(m_stackOffsetX), float(m_stackOffsetY));
    for (FloatPoint& p : corners)
        m_transform.XformCoords(p.x, p.y, kStrategy, true);
    const ilTile box = GetBoundingBox(corners);
    // The origin is taken before the cut to the screen, so it can be negative or lie off screen
    // while the returned tile does not.
    origin = FloatPoint(float(box.x), float(box.y));
    return ilTileIntersection(box, screenBox());
}

// The outline is clipped on screen, where the canvas may be turned, and then
// turned back, so that the proxy display can draw unrotated tiles.
void LayerStack::GetLayerStackClippingBoundary(qo::vector<FloatPoint>& points)
{
    UpdateBrushClippingRect();
    const float stackX = float(m_stackOffsetX), stackY = float(m_stackOffsetY);
    qo::vector<FloatPoint> outline = cornersOf(m_canvasTile, stackX, stackY);
    for (FloatPoint& p : outline)
        m_transform.XformCoords(p.x, p.y, kStrategy, false);
    const ilTile screen = screenBox();
    // The right and bottom limits reach one scaled pixel and a half beyond the screen: a width of
    // 800 at scale 2 clips at 802.5.
    const PCore::PolygonClipper clipper(0, 0, float(screen.nx) + m_transform.m_scaleX + 0.5f,
                                        float(screen.ny) + m_transform.m_scaleY + 0.5f);
    clipper.Clip(outline, points);
    for (FloatPoint& p : points) {
        m_transform.InvXformCoords(p.x, p.y, kStrategy, false);
        m_transform.XformCoords(p.x, p.y, kStrategy, true);
        p.x -= float(m_frameBufferOrigin.x);
        p.y -= float(m_frameBufferOrigin.y);
    }
}

// Appends one flag per tile, row by row, without clearing what flags already holds; an empty frame
// buffer image appends nothing.
void LayerStack::GetProxyImageTileVisibilities(const qo::vector<FloatPoint>& polygon, qo::vector<bool>& flags) const
{
    const IntPair size = frameBufferImageSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    // Rounds up so that a partial tile counts: 300 by 128 pixels give 3 columns and 1 row.
    const int rows = (size.y + kTileSize - 1) / kTileSize;
    const int columns = (size.x + kTileSize - 1) / kTileSize;
    qo::vector<FloatPoint> clipped;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const float x = float(kTileSize * column), y = float(kTileSize * row);
            PCore::PolygonClipper(x, y, x + kTileSize, y + kTileSize).Clip(polygon, clipped);
            flags.push_back(!clipped.empty());
        }
    }
}

ilTile LayerStack::GetLayerStackBndInLayerCoord(void* handle) const
{
    Layer* layer = resolveHandle(handle);
    if (!layer)
        return ilTile();
    int offsetX = 0, offsetY = 0;
    layer->GetOffset(offsetX, offsetY);
    // The image plane's bounds are in stack coordinates with the stack offset applied, so both
    // offsets come off to reach the layer's own pixels.
    ilTile box = LayerImages::bounds(m_imagePlane.get());
    box.x -= offsetX + m_stackOffsetX;
    box.y -= offsetY + m_stackOffsetY;
    return box;
}

void LayerStack::GetSelMaskOffset(int& x, int& y) const
{
    x = y = 0;
    if (m_selectionMaskLayer)
        m_selectionMaskLayer->GetOffset(x, y);
}

// Each layer takes its share of the stack offset in whole pixels; its
// fractional offset is dropped on the way.
void LayerStack::NormalizeLayerStackOffset()
{
    if (m_stackOffsetX == 0 && m_stackOffsetY == 0)
        return;
    const int count = GetLayerCount(true);
    for (int index = 1; index <= count; ++index) {
        Layer* layer = GetLayerFromIndex(index, true);
        if (!layer)
            continue;
        int offsetX = 0, offsetY = 0;
        layer->GetOffset(offsetX, offsetY);
        // The layer keeps its place because the stack offset is cleared after the loop: layer 5
        // plus stack 10 becomes layer 15 plus stack 0.
        layer->SetOffset(float(offsetX + m_stackOffsetX), float(offsetY + m_stackOffsetY));
        layerChanged(layer, false);
        layer->ClearMipmapImages();
    }
    m_stackOffsetX = m_stackOffsetY = 0;
}
