/*
 * Keeps the selection as a one-channel mask layer, made on first need, and changes or applies it.
 * A lasso is converted to the mask's coordinates, cut to the canvas, filled as a polygon and
 * handed to SubtractFromSelection, which lowers the mask where the filled image is set.
 * ClearLayerImageBySelMask goes the other way and uses the mask as coverage to blank a layer's
 * pixels. Layer, mask and canvas each have their own origin, so boxes are shifted by the layer
 * offsets before they are combined.
 */
#include "LayerStack.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include "BlenderFactory.h"
#include "LayerImages.h"
#include "LayerSelectionCoverage.h"
#include "PaintOps.h"
#include "PntHost.h"
#include "PolygonClipper.h"
#include "ShapeFillRenderer.h"
#include "ShapeLayer.h"
#include "ilPixel.h"
#include "ilSmartImage.h"
#include "ilZUZImage.h"

namespace {

// A lasso point on a whole, half or quarter pixel would put polygon vertices
// exactly on the filler's sample lines; 1/255 of a pixel moves it off them.
float nudged(float v)
{
    // The fraction is taken without its sign but the shift is always upward: 2.5 becomes about
    // 2.504 and -2.5 about -2.496.
    const float fraction = std::fabs(v - std::trunc(v));
    if (fraction == 0.0f || fraction == 0.25f || fraction == 0.5f || fraction == 0.75f)
        return v + 0.003921569f;
    return v;
}

// Truncated toward zero, beyond the int range clamped (NaN counts as 0).
long long wholePixels(float v)
{
    if (std::isnan(v))
        return 0;
    // Clamped as double because float cannot hold INT_MAX exactly. The wide result lets
    // LassoSelection add margins and take differences without overflow.
    return (long long)std::clamp(double(v), double(INT_MIN), double(INT_MAX));
}

// Half away from zero.
int rounded(float v)
{
    // 2.5 gives 3 and -2.5 gives -3. The clamp comes first so that lround gets a value that fits
    // an int.
    return int(std::lround(std::clamp(double(v), double(INT_MIN), double(INT_MAX))));
}

} // namespace

// Also the place where the mask layer is made: LassoSelection and SubtractFromSelection call this
// when there is none. An existing layer is kept and only its content is cleared.
void LayerStack::ClearSelectionMask()
{
    const std::uint8_t cleared = 0;
    const ilPixel clear(ilUChar, 1, &cleared);
    if (m_selectionMaskLayer) {
        ilImage* mask = m_selectionMaskLayer->GetImage();
        const ilTile box = LayerImages::bounds(mask);
        const std::uint32_t value = 0;
        mask->fillTile3D(box.x, box.y, box.z, box.nx, box.ny, box.nz, &value, nullptr, nullptr);
        // The fill answers for pixels outside the stored ones, so it has to be cleared along with
        // them. The bounds are shrunk last, when stored pixels and fill agree.
        mask->setFill(clear);
        m_selectionMaskLayer->ShrinkBounds(true, false);
    } else {
        qo::Reference<ilImage> mask(new ilSmartImage(clear));
        m_selectionMaskLayer = new Layer(mask.get(), nullptr, true, false, LayerFlag::kNewLayer, 0, 0);
        m_selectionMaskLayer->SetLayerName(qoString::IString(L"Selection"));
        m_selectionMaskLayer->SetMaskDisplayColor(m_selectionDisplayColor);
        m_selectionMaskLayer->SetMaskDisplayOpacity(m_selectionDisplayOpacity);
    }
    if (m_selectionVisible)
        MakeMaskComposite();
    if (m_topLevelCount >= 1)
        MakeAbove();
}

// Does nothing to the mask if there is no mask layer, whereas ClearSelectionMask would make one.
void LayerStack::FillSelectionMask()
{
    if (m_selectionMaskLayer) {
        const std::uint8_t protectedValue = 255;
        ilImage* mask = m_selectionMaskLayer->GetImage();
        const ilTile box = LayerImages::bounds(mask);
        const std::uint32_t value = 0xffffffffu;
        mask->fillTile3D(box.x, box.y, box.z, box.nx, box.ny, box.nz, &value, nullptr, nullptr);
        mask->setFill(ilPixel(ilUChar, 1, &protectedValue));
    }
    if (m_selectionVisible)
        MakeMaskComposite();
}

// Only the canvas can be selected, so the polygon's box is cut to it before
// anything is allocated: points far off the canvas cost nothing.
void LayerStack::LassoSelection(const float* points, int count)
{
    if (!m_selectionMaskLayer)
        ClearSelectionMask();
    // The selection mask is addressed by the index just past all counted layers. It is made and
    // activated before the points are looked at, so a call without points still leaves an active
    // mask.
    const int maskIndex = GetLayerCount(true) + 1;
    m_selectionMaskLayer->SetMaskActive(true);
    SetLayerActive(maskIndex, true, kLayerActiveUser);
    if (!points || count < 1)
        return;

    std::unique_ptr<LineSeg[]> segments(new LineSeg[size_t(count)]);
    for (int i = 0; i < count; ++i) {
        float x = points[2 * i], y = points[2 * i + 1];
        ScreenToCurrentLayerCoords(x, y, maskIndex);
        segments[size_t(i)].x = nudged(x);
        segments[size_t(i)].y = nudged(y);
    }
    long long minX = LLONG_MAX, minY = LLONG_MAX, maxX = LLONG_MIN, maxY = LLONG_MIN;
    for (int i = 0; i < count; ++i) {
        LineSeg& s = segments[size_t(i)];
        // The modulo closes the outline: the last point's edge runs back to the first.
        const LineSeg& next = segments[size_t((i + 1) % count)];
        s.dx = next.x - s.x;
        s.dy = next.y - s.y;
        minX = std::min(minX, wholePixels(s.x));
        maxX = std::max(maxX, wholePixels(s.x));
        minY = std::min(minY, wholePixels(s.y));
        maxY = std::max(maxY, wholePixels(s.y));
    }
    // Four pixels of room on each side: x from 10 to 20 gives a box that starts at 6 and is 18
    // wide, ending at 24.
    const long long boxX = minX - 4, boxY = minY - 4;
    const long long boxWidth = maxX - minX + 8, boxHeight = maxY - minY + 8;

    UpdateBrushClippingRect();
    int maskX = 0, maskY = 0;
    m_selectionMaskLayer->GetOffset(maskX, maskY);
    // The points are in the mask's coordinates, so the canvas is moved into them before the two
    // boxes are intersected.
    const long long canvasX = (long long)m_canvasTile.x - maskX, canvasY = (long long)m_canvasTile.y - maskY;
    const long long x0 = std::max(boxX, canvasX), y0 = std::max(boxY, canvasY);
    const long long x1 = std::min(boxX + boxWidth, canvasX + m_canvasTile.nx);
    const long long y1 = std::min(boxY + boxHeight, canvasY + m_canvasTile.ny);
    // A lasso wholly off the canvas ends here, with the mask's pixels unchanged.
    if (x1 <= x0 || y1 <= y0)
        return;
    ilTile box(int(x0), int(y0), 0, int(x1 - x0), int(y1 - y0), 1);

    // Edges from points far off lose the precision of their crossings with
    // the box's lines: the polygon is clipped to just around the box first,
    // which keeps the parity of every point in the box.
    const float margin = 2.3f;
    const PCore::PolygonClipper clipper(float(x0) - margin, float(y0) - margin, float(x1) + margin,
                                        float(y1) + margin);
    qo::vector<PCore::PolygonClipper::Point> polygon, clipped;
    for (int i = 0; i < count; ++i)
        polygon.append(PCore::PolygonClipper::Point(segments[size_t(i)].x, segments[size_t(i)].y));
    clipper.Clip(polygon, clipped);
    const int kept = int(clipped.size());
    // Fewer than three points enclose no area. Otherwise the edges are built afresh, since
    // clipping may have moved, added or dropped points.
    if (kept < 3)
        return;
    segments.reset(new LineSeg[size_t(kept)]);
    for (int i = 0; i < kept; ++i) {
        const PCore::PolygonClipper::Point& p = clipped[i];
        const PCore::PolygonClipper::Point& next = clipped[(i + 1) % kept];
        segments[size_t(i)] = {p.x, p.y, next.x - p.x, next.y - p.y};
    }
    // The segments are moved into the renderer and must not be used after this line. The resulting
    // image already lies in the mask's coordinates, hence the zero shift when it is subtracted.
    ShapeFillRenderer renderer(std::move(segments), kept, box);
    const qo::Reference<ilSmartImage> cut = renderer.m_mask;
    if (cut)
        SubtractFromSelection(cut.get(), 0, 0);
}

// A null image is allowed: the mask layer is still made if absent, and the composites are still
// refreshed.
void LayerStack::SubtractFromSelection(ilZUZImage* image, float dx, float dy)
{
    if (!m_selectionMaskLayer)
        ClearSelectionMask();
    if (image) {
        // Zero for the image, one minus the image for the mask: where the
        // image is 255 the mask becomes 0.
        qo::Reference<PaintOps> painter(new PaintOps(m_selectionMaskLayer->GetImage(), 1));
        // Partial values cut in proportion: a mask value of 200 under an image value of 51 keeps
        // four fifths and becomes 160.
        painter->blend_func(kBlendZero, kBlendOneMinusSrcAlpha);
        const ilTile box = LayerImages::bounds(image);
        painter->rect_copy(box.x + rounded(dx), box.y + rounded(dy), box.nx, box.ny, image, box.x, box.y, nullptr, 1.0f,
                           1.0f);
    }
    if (m_selectionVisible)
        MakeMaskComposite();
    MakeAbove();
}

bool LayerStack::ExistsSelection() const
{
    if (!m_selectionMaskLayer || !m_selectionMaskLayer->IsMaskActive() || !m_selectionMaskLayer->GetImage())
        return false;
    // An active mask with empty bounds counts as no selection, and ClearLayerImageBySelMask then
    // clears the whole layer.
    return !LayerImages::bounds(m_selectionMaskLayer->GetImage()).isEmpty();
}

ilImage* LayerStack::GetSelMaskImg() const
{
    if (!m_selectionMaskLayer || !m_selectionMaskLayer->IsMaskActive())
        return nullptr;
    return m_selectionMaskLayer->GetImage();
}

void LayerStack::SetSelectionMaskActive(bool active)
{
    if (!m_selectionMaskLayer)
        return;
    m_selectionMaskLayer->SetMaskActive(active);
    SetLayerActive(GetLayerCount(true) + 1, active, kLayerActiveUser);
}

void LayerStack::SetMaskActive(bool active, int index)
{
    Layer* layer = resolve(index, true);
    if (!layer || layer->IsMaskActive() == active)
        return;
    layer->SetMaskActive(active);
    MakeMaskComposite();
    // For another layer's mask the new mask composite is enough here; the selection mask also
    // needs the image above remade and the canvas redrawn.
    if (layer != m_selectionMaskLayer.get())
        return;
    MakeAbove();
    UpdateBrushClippingRect();
    appendCanvasToUpdate();
    pushScreen();
}

bool LayerStack::isMaskActive(int index) const
{
    const Layer* layer = resolve(index, true);
    return layer && layer->IsMaskActive();
}

void LayerStack::SetSelectionDefaultDisplayOpacity(float opacity)
{
    // Remembered even without a mask layer, because ClearSelectionMask gives this opacity to the
    // one it makes later. Only an active mask layer takes it at once and causes a redraw.
    m_selectionDisplayOpacity = opacity;
    if (!m_selectionMaskLayer || !m_selectionMaskLayer->IsActive())
        return;
    m_selectionMaskLayer->SetMaskDisplayOpacity(opacity);
    GetCurrentLayerPainter();
    UpdateBrushClippingRect();
    appendCanvasToUpdate();
    MakeAbove();
    ForceUpdate();
}

void LayerStack::ClearInvertedMaskImage()
{
    m_invertedMaskImage.reset();
}

// Composites at once, without regard to the deferred setting that ForceUpdate obeys. The damage
// boxes are dropped only after the plane is up to date, and then the host redraws.
void LayerStack::pushScreen()
{
    UpdateImagePlaneBits();
    if (PaintOps* painter = GetCurrentLayerPainter())
        painter->reset_tile_modified();
    m_updateRegion = ilTile(0, 0, 0, 0, 0, 0);
    m_updateFrameBufferRegion = ilTile(0, 0, 0, 0, 0, 0);
    PntHost::RedrawAll();
}

// The layer the handle names is cleared, whichever layer is current.  Its
// stencil is baked into its pixels first: made blank alone, it would bring to
// light what it hid outside the selection.
void LayerStack::ClearLayerImageBySelMask(void* handle, bool updateScreen)
{
    Layer* layer = resolveHandle(handle);
    if (!layer || ShapeLayer::As_ShapeLayer(layer) || !layer->GetImage())
        return;
    if (InProxy())
        EndProxy();
    layer->CollapseStencil();
    PaintOps* painter = layer == m_currentLayer.get() ? GetCurrentLayerPainter() : nullptr;
    if (!painter)
        painter = layer->GetPainter();
    // Its low-order bytes would no longer match the cleared pixels.
    if (painter)
        painter->SetLowOrderBitImage(nullptr);
    // Fetched after the proxy has ended and the stencil is collapsed, so the bounds are those of
    // the pixels about to be cleared.
    ilImage* image = layer->GetImage();
    const ilTile content = LayerImages::bounds(image);
    int layerX = 0, layerY = 0;
    layer->GetOffset(layerX, layerY);

    if (ExistsSelection()) {
        // Everything in the layer's own coordinates: its content, the
        // selection's stored content and the canvas.
        UpdateBrushClippingRect();
        int maskX = 0, maskY = 0;
        m_selectionMaskLayer->GetOffset(maskX, maskY);
        ilImage* mask = m_selectionMaskLayer->GetImage();
        ilTile maskBox = LayerImages::bounds(mask);
        // With the mask offset at 30 and the layer's at 10, the mask's box moves by 20 into layer
        // coordinates; inMask below takes the same 20 off again.
        maskBox.x += maskX - layerX;
        maskBox.y += maskY - layerY;
        ilTile canvas = m_canvasTile;
        canvas.x -= layerX;
        canvas.y -= layerY;
        // The union reaches past the mask's stored box, so coverage is also asked for where the
        // mask has no pixels of its own.
        const ilTile region = ilTileUnion(content, ilTileUnion(maskBox, canvas));
        ilTile inMask = region;
        inMask.x -= maskX - layerX;
        inMask.y -= maskY - layerY;
        const qo::Reference<ilSmartImage> coverage = LayerSelectionCoverage::coverageImage(mask, inMask);
        // Replacing the pixels by nothing, weighted by the coverage.
        std::shared_ptr<npc::GenericBlender> replace = npc::createGenericBlender(npc::eBlendReplace);
        replace->setOutputImage(image, 0, 0);
        replace->setInputImage(new ilSmartImage(ilPixel(ilUChar, 4)), 0, 0, false);
        // The coverage was made in mask coordinates and needs the same shift to lie over the
        // layer.
        replace->setMaskImage(coverage.get(), maskX - layerX, maskY - layerY, false);
        replace->blend(region);
    } else {
        qo::Reference<PaintOps> eraser(new PaintOps(image, 1));
        // With factors one and zero the source overwrites the target. Blended by its alpha, a
        // transparent black would leave the pixels as they are.
        eraser->blend_func(kBlendOne, kBlendZero);
        std::uint8_t zero[4] = {0, 0, 0, 0};
        eraser->rect_fill(content.x, content.y, content.nx, content.ny, zero, nullptr);
        // The fill is cleared as well, or the area outside the stored pixels would keep its old
        // value. The array holds four bytes, enough for up to four channels.
        image->setFill(ilPixel(ilUChar, image->getNumChans(), zero));
    }

    // The images above and below the current layer are rebuilt only when some other layer was
    // cleared.
    if (layer != m_currentLayer.get()) {
        MakeAbove();
        MakeBelow();
    }
    UpdateBrushClippingRect();
    appendCanvasToUpdate();
    layerChanged(layer, true);
    if (updateScreen)
        ForceUpdate();
}
