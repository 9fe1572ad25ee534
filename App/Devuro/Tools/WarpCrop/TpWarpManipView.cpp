/*
 * Shows the warp frame as overlays in the canvas viewer: picture handles, a centre mark and an
 * outline painted at view size. init must run first, since it loads the pictures and fills
 * m_controls, and an update for a type without an entry there does nothing. Each update finds its
 * control, picks or paints the picture, adds the overlay on first use and later only moves, swaps
 * or fades it. Hiding is done by opacity, so a hidden control keeps its overlay until it is
 * removed.
 */
#include "TpWarpManipView.h"

#include <algorithm>
#include <cmath>

#include "BrushParameters.h"
#include "BrushPreset.h"
#include "HDImageUtil.h"
#include "PaintManager.h"
#include "StrokeParameters.h"
#include "TpBrush.h"
#include "TpGuideOutline.h"
#include "TpLSVBase.h"
#include "TpRazereVivaController.h"
#include "ilVQMemoryImg.h"
#include "qoResourceManager.h"

namespace {

// The pictures of the handles by row (0 corners, 1 centre) and state.
const wchar_t* const kImageNames[4][3] = {
    {L"tool_handle.png", L"tool_handle_over.png", L"tool_handle_over.png"},
    {L"warp_center.png", nullptr, nullptr},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
};

// Stands for "no area" in the dirty rectangles; unite skips it, so its 0,0 origin never stretches
// a result.
const ilTile kEmpty(0, 0, 0, 0, 0, 1);

TpRazereVivaController* controller() { return TpRazereVivaController::currentRazereVivaController(); }

// Gives the overlay's bounds as the viewer reports them, or the empty tile when there is no
// viewer, no overlay or no answer.
ilTile boundsOf(TpLSVBase* viewer, void* overlay)
{
    TpLSVBase::Offset offset(0, 0);
    ilTile bounds = kEmpty;
    float opacity = 0;
    int z = 0;
    ilVQMemoryImg* image = nullptr;
    if (!viewer || !overlay || !viewer->getManipOverlayInformation(overlay, &image, offset, bounds, opacity, z))
        return kEmpty;
    return bounds;
}

// Smallest tile around both. For example 5x5 at (10,10) and 4x4 at (20,12) reach to x 24 and y 16,
// which gives 14x6 at (10,10).
ilTile unite(const ilTile& a, const ilTile& b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.nx, b.x + b.nx), y1 = std::max(a.y + a.ny, b.y + b.ny);
    return ilTile(x0, y0, 0, x1 - x0, y1 - y0, 1);
}

// One engine stroke of two points.
void drawLine(const qoLinear::PointFlt& a, const qoLinear::PointFlt& b, float radius, float flow, float squish,
              float angle)
{
    PaintCore.BeginOperation();
    PaintCore.BeginBrushStroke();
    PaintCore.AddStrokePoint(a.x, a.y, radius, flow, squish, angle, true, false, 1.0f);
    PaintCore.AddStrokePoint(b.x, b.y, radius, flow, squish, angle, true, false, 1.0f);
    PaintCore.EndBrushStroke();
    PaintCore.EndOperation(true);
}

qoLinear::PointFlt shifted(const qoLinear::PointFlt& p, float dx, float dy) { return {p.x + dx, p.y + dy, 0.0f}; }

} // namespace

TpWarpManipView::TpWarpManipView() = default;

// Reaches the viewer once more to take the overlays out, so a viewer given to setViewer has to be
// alive still.
TpWarpManipView::~TpWarpManipView() { removeOverlays(); }

// The viewer that was set wins; otherwise the current canvas view is asked on each call, so the
// result can change between calls and is null without a view.
TpLSVBase* TpWarpManipView::viewer() const
{
    if (m_viewer)
        return m_viewer;
    TpRazereVivaController* view = controller();
    return view ? static_cast<TpLSVBase*>(view->getLayerStackViewer()) : nullptr;
}

// The resource manager is shared, so its HD mode is switched to the view's only for this loading
// and then put back. Table cells without a name become null pictures, which the update methods
// treat as "nothing to show".
void TpWarpManipView::loadRes()
{
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    const EHDMode before = resources->mode();
    resources->setHDMode(HDImageUtil::currentRazereVivaMode());
    for (int row = 0; row < 4; ++row)
        for (int state = 0; state < 3; ++state)
            m_images[row][state] =
                kImageNames[row][state] ? resources->loadImage(kImageNames[row][state], false) : nullptr;
    resources->setHDMode(before);
}

void TpWarpManipView::removeOverlays()
{
    TpLSVBase* v = viewer();
    for (auto& entry : m_controls)
        if (v && entry.second.overlay)
            v->removeManipOverlay(entry.second.overlay, false, true);
    // Dropped only after the overlays are removed, because the controls hold references to the
    // pictures those overlays show.
    m_controls.clear();
}

void TpWarpManipView::init()
{
    // The overlays of the controls before go with them, so that none is
    // left in the viewer.
    removeOverlays();
    loadRes();
    for (int type : {int(Warp::kManipLeftBottom), int(Warp::kManipLeftTop), int(Warp::kManipRightBottom),
                     int(Warp::kManipRightTop), int(Warp::kManipBias)})
        m_controls[type].row = 0;
    // Row -1 marks the outline, which has no picture in the table: updateButtonManip turns it away
    // and updateRectManip paints it.
    m_controls[Warp::kManipBoundary].row = -1;
    Control& centre = m_controls[Warp::kManipCenter];
    centre.row = 1;
    // The centre needs its picture from the start, as updateCenterManip returns early without one.
    // The handles start without, which is how updateButtonManip recognises their first showing.
    centre.current = m_images[1][0];
}

void TpWarpManipView::layerStackToViewCoords(float& x, float& y) { PaintCore.LayerStackToScreenCoords(x, y, -2); }

void TpWarpManipView::viewToLayerStackCoords(float& x, float& y) { PaintCore.ScreenToLayerStackCoords(x, y, -2); }

// The tile is ignored and the whole view redrawn.
void TpWarpManipView::invalidateTile(ilTile const&, bool)
{
    if (TpRazereVivaController* view = controller())
        view->redrawAll();
}

void TpWarpManipView::getWindowRectangle(int& x, int& y, int& width, int& height)
{
    x = y = width = height = 0;
    if (TpRazereVivaController* view = controller())
        view->getWindowRectangle(x, y, width, height);
}

void TpWarpManipView::getClientRectangle(int& x, int& y, int& width, int& height)
{
    // Zeroed first, so without a view the size is 0 and generateBoundary stops there.
    x = y = width = height = 0;
    if (TpRazereVivaController* view = controller())
        view->getClientRectangle(x, y, width, height);
}

void TpWarpManipView::addOverlay(Control& control, int x, int y, bool redraw)
{
    TpLSVBase* v = viewer();
    if (!v || !control.current)
        return;
    control.overlay = v->addManipOverlay(control.current.get(), TpLSVBase::Offset(x, y), redraw, 1.0f, true);
    // A z of 0 means that no place in the stack is known yet, so the one the viewer assigned is
    // read back and kept. onRemoveManip leaves z alone, so a control that is removed and added
    // again returns to its former place among the others.
    if (control.overlay && control.z == 0) {
        TpLSVBase::Offset offset(0, 0);
        ilTile bounds = kEmpty;
        float opacity = 0;
        ilVQMemoryImg* image = nullptr;
        v->getManipOverlayInformation(control.overlay, &image, offset, bounds, opacity, control.z);
    }
    if (control.overlay)
        v->setManipOverlayZPosition(control.overlay, control.z, redraw);
}

void TpWarpManipView::updateCenterManip(bool visible, qoLinear::PointFlt const& centre, bool redraw)
{
    auto found = m_controls.find(Warp::kManipCenter);
    TpLSVBase* v = viewer();
    if (found == m_controls.end() || !v)
        return;
    Control& control = found->second;
    if (!control.current)
        return;
    // Rounds the centre to a pixel and steps back half the picture. With centre.x 100.6 and a
    // width of 21 this is 101 - 10 = 91.
    const int x = int(centre.x + 0.5f) - control.current->getWidth() / 2;
    const int y = int(centre.y + 0.5f) - control.current->getHeight() / 2;
    if (control.overlay)
        v->setManipOverlayOffset(control.overlay, TpLSVBase::Offset(x, y), redraw);
    else
        addOverlay(control, x, y, redraw);
    if (control.overlay)
        v->setManipOverlayOpacity(control.overlay, visible ? 1.0f : 0.0f, redraw);
}

// Shows a handle in the picture for its state, centred on position. A new position alone does not
// move an existing overlay: it moves when the picture changes or when force is set. On the early
// returns dirty is left as the caller passed it.
void TpWarpManipView::updateButtonManip(Warp::EManipType type, WarpManipTypes::EState state,
                                        ilXYobj<ilXYstruct<int>, int> const& position, bool visible, bool force,
                                        bool redraw, ilTile& dirty)
{
    auto found = m_controls.find(type);
    TpLSVBase* v = viewer();
    if (found == m_controls.end() || found->second.row < 0 || !v)
        return;
    Control& control = found->second;
    // The state is the column of the picture table, clamped to its three columns. A cell without a
    // picture leaves the handle as it is.
    ilVQMemoryImg* image = m_images[control.row][std::clamp(int(state), 0, 2)].get();
    if (!image)
        return;
    // Read before anything moves, so that dirty covers both the place the handle leaves and the
    // one it goes to.
    const ilTile before = boundsOf(v, control.overlay);
    const TpLSVBase::Offset offset(position.x - (image->getWidth() >> 1), position.y - (image->getHeight() >> 1));
    if (!control.current) {
        control.current = image;
        addOverlay(control, offset.x, offset.y, redraw);
    } else if (image != control.current.get()) {
        v->swapManipOverlayImages(control.overlay, image, redraw);
        control.current = image;
        v->setManipOverlayOffset(control.overlay, offset, redraw);
    } else if (force) {
        v->setManipOverlayOffset(control.overlay, offset, redraw);
    }
    if (control.overlay)
        v->setManipOverlayOpacity(control.overlay, visible ? 1.0f : 0.0f, redraw);
    dirty = unite(boundsOf(v, control.overlay), before);
}

// Repaints the outline and shows it. The picture covers the whole client area, so its overlay
// stays at 0,0 and only the override bounds follow the frame. When the overlay exists but bounds
// has no area, neither dirty nor the override is changed.
void TpWarpManipView::updateRectManip(Warp::EManipType type, int (&edgeStates)[4], qoLinear::PointFlt p0,
                                      qoLinear::PointFlt p1, qoLinear::PointFlt p2, qoLinear::PointFlt p3,
                                      bool visible, bool redraw, ilTile const& bounds, ilTile& dirty)
{
    auto found = m_controls.find(type);
    TpLSVBase* v = viewer();
    if (found == m_controls.end() || !v)
        return;
    Control& control = found->second;
    // Kept only to compare addresses, never to read through: generateBoundary may replace the
    // picture and drop the control's reference to this one.
    ilVQMemoryImg* before = control.current.get();
    generateBoundary(p0, p1, p2, p3, edgeStates, control.current, &control.painted);
    if (control.overlay && control.current.get() != before)
        v->swapManipOverlayImages(control.overlay, control.current.get(), redraw);
    // Also reached when nothing could be painted for want of a client area; then there is no
    // picture and addOverlay does nothing. A first showing reports an empty dirty tile.
    if (!control.overlay) {
        addOverlay(control, 0, 0, redraw);
        dirty = kEmpty;
    } else if (bounds.nx > 0 && bounds.ny > 0) {
        // Joined before the override is changed, so the bounds the overlay had until now are still
        // included.
        dirty = unite(bounds, boundsOf(v, control.overlay));
        v->setManipOverlayOverrideBounds(control.overlay, bounds, redraw);
    }
    if (control.overlay)
        v->setManipOverlayOpacity(control.overlay, visible ? 1.0f : 0.0f, redraw);
}

void TpWarpManipView::onRemoveManip(Warp::EManipType type, bool, bool redraw)
{
    auto found = m_controls.find(type);
    TpLSVBase* v = viewer();
    if (found == m_controls.end() || !found->second.overlay || !v)
        return;
    v->removeManipOverlay(found->second.overlay, redraw, true);
    found->second.overlay = nullptr;
    // The control stays in the map, ready to be shown again. The centre gets its picture back
    // because its update needs one; a handle goes to null so that its next update adds an overlay,
    // and the outline so that a new picture is made.
    found->second.current = found->second.row == 1 ? m_images[1][0] : nullptr;
}

bool TpWarpManipView::generateBoundary(qoLinear::PointFlt p0, qoLinear::PointFlt p1, qoLinear::PointFlt p2,
                                       qoLinear::PointFlt p3, int (&edgeStates)[4],
                                       qo::Reference<ilVQMemoryImg>& image, std::vector<ilTile>* painted)
{
    int x = 0, y = 0, w = 0, h = 0;
    getClientRectangle(x, y, w, h);
    // No client area, as without a view: image and painted stay as they were.
    if (w <= 0 || h <= 0)
        return false;
    // A view of another size (resized, or another resolution) gets a new
    // picture, transparent; the strokes are painted into the one it is given
    // each time.
    if (!image || image->getWidth() != w || image->getHeight() != h) {
        image = TpGuideOutline::newPicture(w, h);
        if (painted)
            painted->clear();
    }
    const float viewScale = controller() ? controller()->viewScale() : 1.0f;
    // While the engine is in its proxy no strokes are made. The picture is wiped whole, four bytes
    // a pixel, so that no old outline stays visible, and painted is emptied to match.
    if (PaintCore.InProxy(-2)) {
        std::fill_n(static_cast<unsigned char*>(image->getData()), size_t(w) * size_t(h) * 4, 0);
        if (painted)
            painted->clear();
        return false;
    }
    // The strokes run inside the callback, with the picture as their target. The order in it
    // matters: all dark or tinted lines first, then the white ones on top.
    return TpGuideOutline::drawOnPicture(image.get(), [&] {
        const BrushPreset& pencil = BrushPreset::s_PENCIL_HB();
        BrushParameters brush;
        StrokeParameters stroke;
        TpBrush::GetParmsFromPreset(pencil, true, brush, stroke);
        // Saved because use() overwrites stroke.spacingBias, and the tinted edges need the
        // preset's own value again.
        const float presetSpacing = stroke.spacingBias;
        // Two points a line: straight between them.
        stroke.interpolationType = StrokeParameters::eInterpolateStraight;
        // Scaled with the view, since the outline is painted in view pixels.
        const float radius = pencil.getRadius().maximum * viewScale;
        const float flow = pencil.getFlow().maximum, squish = pencil.getSquish(), angle = pencil.getAngle();
        auto use = [&](const PaintColor& colour, float spacing) {
            brush.color = colour;
            stroke.spacingBias = spacing;
            PaintCore.SetBrushParameters(brush, false);
            PaintCore.SetStrokeParameters(stroke);
        };
        const qoLinear::PointFlt* const ends[4][2] = {{&p0, &p1}, {&p1, &p2}, {&p2, &p3}, {&p3, &p0}};
        // The corners run left, bottom, right, top, but edgeStates is ordered left, top, right,
        // bottom. So edge 1, the bottom from p1 to p2, reads entry 3, and edge 3, the top from p3
        // to p0, reads entry 1. Both loops must use the same table, or the white line would land
        // beside the wrong edge.
        const int entries[4] = {0, 3, 2, 1};
        for (int edge = 0; edge < 4; ++edge) {
            const int s = edgeStates[entries[edge]];
            if (s == 0)
                use(PaintColor(0.1f, 0.1f, 0.1f, 1), 8);
            else if (s == 1)
                use(PaintColor(0.4f, 0.6f, 0.6f, 1), presetSpacing);
            else
                use(PaintColor(0.5f, 0.7f, 0.7f, 1), presetSpacing);
            drawLine(*ends[edge][0], *ends[edge][1], radius, flow, squish, angle);
        }
        // The white line beside each edge in its normal state, across the
        // edge (moved along it, it would cover the dark line).
        use(PaintColor(1, 1, 1, 1), 8);
        for (int edge = 0; edge < 4; ++edge) {
            if (edgeStates[entries[edge]] != 0)
                continue;
            // Edges 0 and 2 are the left and right ones, which run along y in an upright frame and
            // so shift in x. A left edge from (10,10) to (10,90) gets its white line from
            // (11.5,10) to (11.5,90).
            const bool alongY = edge == 0 || edge == 2;
            const float dx = alongY ? 1.5f : 0.0f, dy = alongY ? 0.0f : 1.5f;
            drawLine(shifted(*ends[edge][0], dx, dy), shifted(*ends[edge][1], dx, dy), radius, flow, squish, angle);
        }
    }, false, painted);
}

// Counts overlays that exist, including those hidden by an opacity of 0.
int TpWarpManipView::overlayCount() const
{
    int count = 0;
    for (const auto& entry : m_controls)
        count += entry.second.overlay ? 1 : 0;
    return count;
}

// Null for an unknown type or a control without an overlay, even if it holds a picture. The
// pointer is borrowed from the control.
ilVQMemoryImg* TpWarpManipView::shownImage(int type) const
{
    auto found = m_controls.find(type);
    return found == m_controls.end() || !found->second.overlay ? nullptr : found->second.current.get();
}
