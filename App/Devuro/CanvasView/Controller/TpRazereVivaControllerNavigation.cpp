// The navigation half of the canvas view controller: resizing, rotating,
// panning, zooming, fitting, scroll bars and the two-finger free transform.

#include <cmath>
#include <cstdio>

#include "TpCanvasNeighbours.h"
#include "TpDevuroDocument.h"
#include "TpRazereVivaController.h"
#include "TpScrollBarMessage.h"
#include "qoUITimer.h"

namespace {

// Tool numbers handed to isToolActive and isToolFlagActive, so they have to agree with the
// numbering the neighbours use.
const int kBrushResizeTool = 9;
const int kSymmetryTool = 13;
const float kScrollLine = 10;
const float kFitMargin = 0.99f;
// One wheel step scales the view by two percent, and steps compound: 5 steps give 1.02^5, about
// 1.104, and -5 steps about 0.906.
const double kWheelBase = 1.02;
// Smallest difference that counts as a zoom; it is compared with a factor's distance from 1 as
// well as with the difference between two scales.
const float kNoChange = 0.0001f;
const float kAngleTolerance = 1e-6f;

TpCanvasNeighbours& neighbours() { return TpCanvasNeighbours::theOne(); }

// Blocks redraws for a scope and then puts back the state found on entry, not plain "unblocked",
// so a block set by an outer caller survives a nested one. The destructor covers early exits.
class RedrawBlock
{
public:
    explicit RedrawBlock(TpRazereVivaController& controller)
        : m_controller(controller), m_wasBlocked(controller.blockRedraw(true))
    {
    }
    ~RedrawBlock() { restore(); }
    // Called by hand just before the final redrawAllNoDamage, which would otherwise run while the
    // block still holds. The flag turns the destructor's later call into a no-op.
    void restore()
    {
        if (!m_restored)
            m_controller.blockRedraw(m_wasBlocked);
        m_restored = true;
    }

private:
    TpRazereVivaController& m_controller;
    bool m_wasBlocked;
    bool m_restored = false;
};

bool symmetryActive() { return neighbours().isToolFlagActive(kSymmetryTool); }

// Symmetry with its overlays, or else the crop overlay.
void followSymmetryOrCrop()
{
    TpCanvasNeighbours& n = neighbours();
    if (symmetryActive()) {
        n.updateSymmetry(true);
        n.showSymmetryOverlays(true);
    } else if (n.isCropRegionSelected()) {
        n.updateCropOverlay();
    }
}

// Unlike followSymmetryOrCrop, this leaves the symmetry overlays alone and does not touch the
// crop, so callers that need both pair it with followCrop.
void followSymmetry(bool flag)
{
    if (symmetryActive())
        neighbours().updateSymmetry(flag);
}

void followCrop()
{
    if (neighbours().isCropRegionSelected())
        neighbours().updateCropOverlay();
}

float clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }

} // namespace

// Pixels per point: a view 1000 points and 2000 pixels wide gives 2. A view without width gives 1,
// which avoids dividing by zero.
float TpRazereVivaController::viewScale()
{
    const int points = width();
    return points > 0 ? static_cast<float>(widthInPixel()) / points : 1.0f;
}

// Overrides the display filter while the view moves. The timer started here ends in
// onRestoreDisplayFilterTimer, which lifts the override and redraws. Without a timer nothing is
// overridden, since nothing would lift it again.
void TpRazereVivaController::switchDisplayFilter()
{
    TpCanvasNeighbours& n = neighbours();
    if (!m_displayFilterTimer || n.overriddedDisplayFilter())
        return;
    m_displayFilterTimer->stop();
    m_displayFilterTimer->start();
    n.overrideDisplayFilter(true);
}

void TpRazereVivaController::onRestoreDisplayFilterTimer(qoUI::Timer*)
{
    TpCanvasNeighbours& n = neighbours();
    if (n.isDisplayFilterOverridden()) {
        n.overrideDisplayFilter(false);
        redrawAllNoDamage();
    }
    // Stopped whether or not an override was found, so the timer does not go on firing after this
    // call.
    m_displayFilterTimer->stop();
}

void TpRazereVivaController::followScrollBars()
{
    if (*m_useScrollBar)
        updateScrollBars();
    else
        setScrollBars(0, 0, 0, 0);
}

void TpRazereVivaController::onResized(int w, int h)
{
    if (m_layerStackBusy || !m_document)
        return;
    // A repeated size is ignored, but a stored width or height of 0 lets the call through even
    // when the new size is the same.
    if (m_viewWidth != 0 && m_viewHeight != 0 && m_viewWidth == w && m_viewHeight == h)
        return;
    m_viewWidth = w;
    m_viewHeight = h;
    RedrawBlock redraw(*this);
    TpCanvasNeighbours& n = neighbours();
    LayerStackTransform transform = m_document->GetLayerStackTransform();
    m_document->SetLayerStackTransform(transform);
    // When the resize arrives while updateScrollBars is running, no further scroll bar update is
    // requested, which would lead back into the one in progress.
    if (!m_updatingScrollBars)
        n.emitUpdateScrollBars();
    n.zaveduUpdatePosition();
    n.polishPadPositions();
    n.emitResize();
    const float scale = viewScale();
    // A negative value means that no scale has been recorded yet. The first one is stored
    // silently; later, resolutionChanged goes out when the ratio differs, for example when it
    // moves from 1 to 2.
    if (m_lastViewScale < 0) {
        m_lastViewScale = scale;
    } else if (scale != m_lastViewScale) {
        m_lastViewScale = scale;
        if (!m_layerStackBusy)
            resolutionChanged.send();
    }
    redraw.restore();
    redrawAllNoDamage();
}

void TpRazereVivaController::onCanvasResized()
{
    if (!m_document)
        return;
    m_document->resetSymmetry(true, true);
    m_document->updateSymmetry();
    // The bars fit the new size now, not at the next zoom.
    followScrollBars();
}

// Resets more than the rotation: centre, scale and offset also return to their neutral values. The
// matrix is regenerated before the transform is handed back to the document.
void TpRazereVivaController::onResetCanvasRotation()
{
    if (!m_document)
        return;
    RedrawBlock redraw(*this);
    LayerStackTransform transform = m_document->GetLayerStackTransform();
    transform.m_angle = 0;
    transform.m_centreX = transform.m_centreY = 0;
    transform.m_scaleX = transform.m_scaleY = 1;
    transform.m_offsetX = transform.m_offsetY = 0;
    transform.RegenMatrix();
    m_document->SetLayerStackTransform(transform);
    if (!m_layerStackBusy)
        followSymmetry(true);
}

// Turns the view by angle relative to its present rotation, left adding and right subtracting.
// Returns false with nothing changed when rotation is not allowed, there is no document, a stroke
// is in progress or the brush resize tool is active.
bool TpRazereVivaController::canvasRotate(bool left, float angle)
{
    TpCanvasNeighbours& n = neighbours();
    if (!n.canRotateCanvas() || !m_document || m_document->InBrushStroke() || n.isToolActive(kBrushResizeTool))
        return false;
    RedrawBlock redraw(*this);
    LayerStackTransform transform = m_document->GetLayerStackTransform();
    transform.m_angle = left ? transform.m_angle + angle : transform.m_angle - angle;
    // A rotated view turns about its middle in whole pixels, so a width of 1001 gives 500. At
    // exactly 0 the centre goes back to the origin, as onResetCanvasRotation and onFitToView also
    // leave it.
    if (transform.m_angle != 0) {
        transform.m_centreX = static_cast<float>(widthInPixel() / 2);
        transform.m_centreY = static_cast<float>(heightInPixel() / 2);
    } else {
        transform.m_centreX = transform.m_centreY = 0;
    }
    transform.RegenMatrix();
    m_document->SetLayerStackTransform(transform);
    followSymmetry(true);
    followCrop();
    n.emitViewChange();
    viewChanged.send();
    redraw.restore();
    switchDisplayFilter();
    redrawAllNoDamage();
    return true;
}

// Adds the distances directly to the offset, without the rotation doPan applies, and sends no
// notification or redraw; those are left to the caller.
void TpRazereVivaController::moveCanvas(float dx, float dy)
{
    if (!m_document)
        return;
    LayerStackTransform transform = m_document->GetLayerStackTransform();
    transform.m_offsetX += dx;
    transform.m_offsetY += dy;
    m_document->SetLayerStackTransform(transform);
}

void TpRazereVivaController::doPan(float dx, float dy)
{
    if (m_layerStackBusy || !m_document)
        return;
    switchDisplayFilter();
    LayerStackTransform transform = m_document->GetLayerStackTransform();
    // The movement is turned into the rotated canvas's axes before it is added to the offset. At
    // 90 degrees the cosine is 0 and the sine 1, so a pan of (10, 0) changes the offset by (0,
    // -10); at 0 degrees it is added as it stands.
    const double theta = transform.m_angle * 3.14159265358979323846 / 180.0;
    const float c = static_cast<float>(std::cos(theta)), s = static_cast<float>(std::sin(theta));
    transform.m_offsetX += c * dx + s * dy;
    transform.m_offsetY += c * dy - s * dx;
    m_document->SetLayerStackTransform(transform);
    followSymmetry(false);
    followCrop();
    neighbours().emitViewChange();
    viewChanged.send();
    redrawAllNoDamage();
    followScrollBars();
}

// Multiplies the present scale by factor, with x and y passed on to zoomTransform for the new
// transform. Factors within 0.0001 of 1 are dropped before anything is notified or redrawn.
void TpRazereVivaController::zoomByFactor(float factor, int x, int y)
{
    if (std::fabs(factor - 1) <= kNoChange || !m_document)
        return;
    TpCanvasNeighbours& n = neighbours();
    const LayerStackTransform& current = m_document->GetLayerStackTransform();
    float scale = factor * current.m_scaleX;
    const LayerStackTransform zoomed = n.zoomTransform(current, scale, x, y);
    m_document->SetLayerStackTransform(zoomed);
    n.setZoomLevel(scale);
    n.guideUpdateHUD();
    followSymmetryOrCrop();
    // Listeners move their overlays without each asking for a redraw.
    const bool displayUpdate = m_document->GetDisplayUpdate();
    m_document->SetDisplayUpdate(false);
    n.emitViewChange();
    viewChanged.send();
    // Puts back the value read earlier instead of forcing true, so a caller that had display
    // updates off keeps them off. It comes before the redraw below.
    m_document->SetDisplayUpdate(displayUpdate);
    redrawAllNoDamage();
    followScrollBars();
}

void TpRazereVivaController::zoomByMouseWheel(int x, int y, int steps)
{
    if (!m_document)
        return;
    TpCanvasNeighbours& n = neighbours();
    const float factor = static_cast<float>(std::pow(kWheelBase, steps));
    const float current = m_document->GetLayerStackTransform().m_scaleX;
    float scale = factor * current;
    // The clamped scale serves as a test here: at a zoom limit it equals the current scale, and
    // the wheel then does nothing, not even a filter switch. The unclamped factor is what goes on
    // to zoomByFactor.
    n.clampScale(scale);
    if (std::fabs(current - scale) < kNoChange)
        return;
    switchDisplayFilter();
    n.emitViewChange();
    viewChanged.send();
    zoomByFactor(factor, x, y);
}

void TpRazereVivaController::doZoom(float amount, int x, int y)
{
    TpCanvasNeighbours& n = neighbours();
    if (m_layerStackBusy || !isViewChangeAllowed() || !m_document || m_document->InBrushStroke() ||
        n.isToolActive(kBrushResizeTool))
        return;
    n.emitViewChange();
    // The amount is cut towards zero to whole wheel steps, so 0.7 becomes 0 steps and the scale
    // stays as it is, although the view change above has already been emitted.
    zoomByMouseWheel(x, y, static_cast<int>(amount));
}

// Scales the canvas to 99 percent of the tighter view dimension, centres it and clears the
// rotation. Equal sizes, or a zero in one of them, keep scale 1 and offset 0 before clamping.
void TpRazereVivaController::onFitToView()
{
    if (!m_document)
        return;
    RedrawBlock redraw(*this);
    TpCanvasNeighbours& n = neighbours();
    int vw = 0, vh = 0, cw = 0, ch = 0;
    getViewSizeNoScrollBars(vw, vh);
    getCanvasSize(cw, ch);
    float g = 1;
    int x = 0, y = 0;
    if ((vw != cw || vh != ch) && cw > 0 && ch > 0 && vw > 0 && vh > 0) {
        // A canvas taller in proportion than the view is limited by height. For a 1000 × 2000
        // canvas in a 1000 × 1000 view, g is 0.495, x is 252 and y is 5, which become offsets of
        // -252 and -5.
        if (static_cast<float>(ch) / cw > static_cast<float>(vh) / vw) {
            g = static_cast<float>(vh) / ch * kFitMargin;
            x = static_cast<int>((vw - cw * g) / 2);
            y = static_cast<int>((vh - ch * g) / 2);
            const int ring = n.zaveduWidth();
            // The canvas is shifted clear of the ring when the centred margin is too narrow but
            // both side margins together are wide enough. With x = 252 and a ring of 300, the left
            // margin becomes 300, or 504 - 300 = 204 for the left-handed layout, which leaves the
            // wider gap on the right.
            if (x < ring && ring < 2 * x)
                x = n.zaveduIsLeftHanded() ? static_cast<int>(2 * x - ring) : ring;
        } else {
            g = static_cast<float>(vw) / cw * kFitMargin;
            x = static_cast<int>((vw - cw * g) / 2);
            y = static_cast<int>((vh - ch * g) / 2);
            const int ring = n.zaveduHeight();
            if (y < ring && ring < 2 * y)
                y = ring;
        }
    }
    n.clampScale(g);
    LayerStackTransform transform = m_document->GetLayerStackTransform();
    transform.m_angle = 0;
    transform.m_centreX = transform.m_centreY = 0;
    transform.RegenMatrix();
    transform.m_scaleX = transform.m_scaleY = g;
    transform.RegenMatrix();
    // Offsets are the negated margins: the offset says how far the view has scrolled into the
    // canvas, so blank space before the canvas makes it negative.
    transform.m_offsetX = static_cast<float>(-x);
    transform.m_offsetY = static_cast<float>(-y);
    m_document->SetLayerStackTransform(transform);
    followScrollBars();
    n.setZoomLevel(g);
    followSymmetry(false);
    followCrop();
    viewChanged.send();
    redraw.restore();
    redrawAllNoDamage();
}

// Shows the canvas at scale 1 and keeps its rotation. A dimension smaller than the view is
// centred; a larger one starts at offset 0, except that alignTop shows the upper end.
void TpRazereVivaController::onActualSize(bool alignTop)
{
    if (!m_document)
        return;
    RedrawBlock redraw(*this);
    TpCanvasNeighbours& n = neighbours();
    LayerStackTransform transform = m_document->GetLayerStackTransform();
    transform.m_scaleX = transform.m_scaleY = 1;
    transform.RegenMatrix();
    m_document->SetLayerStackTransform(transform);
    n.setZoomLevel(1);
    followScrollBars();
    const int vw = widthInPixel(), vh = heightInPixel();
    int cw = 0, ch = 0;
    getCanvasSize(cw, ch);
    const int x = vw < cw ? 0 : (vw - cw) / 2;
    int y;
    // View y grows upwards, so the top is the largest offset. A canvas 1500 high in a view of 1000
    // gives y = -500 and offset 500 with alignTop, and offset 0, the lower end, without it.
    if (vh < ch)
        y = alignTop ? vh - ch : 0;
    else
        y = (vh - ch) / 2;
    transform = m_document->GetLayerStackTransform();
    transform.m_offsetX = static_cast<float>(-x);
    transform.m_offsetY = static_cast<float>(-y);
    m_document->SetLayerStackTransform(transform);
    followScrollBars();
    followCrop();
    viewChanged.send();
    redraw.restore();
    redrawAllNoDamage();
    followSymmetry(true);
}

// Passes the message on to the neighbours without moving anything; doScrollBar is what turns a
// message into a new offset.
void TpRazereVivaController::onScrollBar(const TpScrollBarMessage& message)
{
    if (!m_layerStackBusy)
        neighbours().emitScrollBar(message);
}

void TpRazereVivaController::doScrollBar(const TpScrollBarMessage& message)
{
    if (m_layerStackBusy || !isViewChangeAllowed() || !m_document)
        return;
    const bool horizontal = message.m_orientation == TpScrollBar::kHorizontal;
    if (!horizontal && message.m_orientation != TpScrollBar::kVertical)
        return;
    int cw = 0, ch = 0;
    getCanvasSize(cw, ch);
    LayerStackTransform transform = m_document->GetLayerStackTransform();
    const float o = horizontal ? transform.m_offsetX : transform.m_offsetY;
    const float s = horizontal ? transform.m_scaleX : transform.m_scaleY;
    const float v = static_cast<float>(horizontal ? width() : height());
    // The scroll range, the scaled canvas size less the view: 2000 at scale 1 in a view of 1000
    // gives 1000. It is negative when the canvas is smaller than the view.
    const float r = std::ceil((horizontal ? cw : ch) * s) - v;
    float result;
    // An offset already outside the range is first brought back to an end of it, whatever part of
    // the bar was hit. Steps and knob positions apply once it lies between 0 and r, which also
    // means that r is not negative there.
    if (o < 0) {
        result = r < 0 ? r : 0;
    } else if (o > r) {
        result = r < 0 ? 0 : r;
    } else {
        // View y grows upwards, so the vertical bar runs the other way.
        const float sign = horizontal ? 1.0f : -1.0f;
        switch (message.m_hitPart) {
        case TpScrollBar::kLineBack: result = o - sign * kScrollLine; break;
        case TpScrollBar::kLineForward: result = o + sign * kScrollLine; break;
        case TpScrollBar::kPageBack: result = o - sign * v; break;
        case TpScrollBar::kPageForward: result = o + sign * v; break;
        case TpScrollBar::kKnob:
        case TpScrollBar::kKnobSlot:
            // The knob's value is a fraction of the range, inverted for the vertical bar: 0.75
            // with a range of 1000 gives offset 250. This must stay the inverse of the positions
            // computed in updateScrollBars.
            result = horizontal ? message.m_value * r : (1 - message.m_value) * r;
            break;
        default: result = o; break;
        }
        if (result < 0)
            result = 0;
        if (result > r)
            result = r;
    }
    if (horizontal)
        transform.m_offsetX = result;
    else
        transform.m_offsetY = result;
    m_document->SetLayerStackTransform(transform);
    neighbours().guideUpdateHUD();
    followSymmetryOrCrop();
    viewChanged.send();
    redrawAllNoDamage();
    followScrollBars();
}

void TpRazereVivaController::showScrollBars(bool show)
{
    if (show)
        updateScrollBars();
    else
        setScrollBars(0, 0, 0, 0);
}

void TpRazereVivaController::showScrollBarsIfOn() { showScrollBars(*m_useScrollBar); }

// Works out position and knob size for both bars as fractions from 0 to 1. The flag keeps a nested
// call from starting over and has to be cleared on the way out, or later updates would be ignored.
void TpRazereVivaController::updateScrollBars()
{
    if (m_updatingScrollBars || !m_document)
        return;
    m_updatingScrollBars = true;
    int vw = 0, vh = 0, cw = 0, ch = 0;
    getViewSizeNoScrollBars(vw, vh);
    getCanvasSize(cw, ch);
    const LayerStackTransform& transform = m_document->GetLayerStackTransform();
    const float W = cw * transform.m_scaleX, H = ch * transform.m_scaleX;
    const float ox = transform.m_offsetX, oy = transform.m_offsetY;
    if (vw >= W && vh >= H) {
        setScrollBars(0, 0, 0, 0);
    } else {
        int bw = 0, bh = 0;
        getScrollBarSizes(bw, bh);
        float hp = 0, hs = 0, vp = 0, vs = 0;
        // A bar takes room from the other direction, so the fit is tested again without its
        // thickness. A 990 × 2000 canvas in a 1000 × 1000 view with bars of 15 needs both: 985 is
        // less than 990. The order of the tests also keeps the divisors below positive.
        if (vw - bw >= W) {
            // Inverted because y grows upwards: offset 250 with a height of 2000 in a view of 1000
            // gives position 0.75 and a knob size of 0.5.
            vp = clamp01(1 - oy / (H - vh));
            vs = vh / H;
        } else if (vh - bh >= H) {
            hp = clamp01(ox / (W - vw));
            hs = vw / W;
        } else {
            hp = clamp01(ox / (W - (vw - bw)));
            hs = (vw - bw) / W;
            vp = clamp01(1 - oy / (H - (vh - bh)));
            vs = (vh - bh) / H;
        }
        setScrollBars(hp, hs, vp, vs);
    }
    m_updatingScrollBars = false;
}

// Leaves the arguments untouched when there is no document, so callers should set them beforehand.
void TpRazereVivaController::getXFormState(float& scale, float& rotation, float& centreX, float& centreY,
                                           float& offsetX, float& offsetY)
{
    if (!m_document)
        return;
    const LayerStackTransform& t = m_document->GetLayerStackTransform();
    scale = t.m_scaleX;
    rotation = t.m_angle;
    centreX = t.m_centreX;
    centreY = t.m_centreY;
    offsetX = t.m_offsetX;
    offsetY = t.m_offsetY;
}

// Opens a free transform: onFreeTransform ignores its calls until the flag set here is on, and
// onFreeTransformEnd closes the sequence. The two -1 values make the HUD show the document's
// present scale and rotation.
void TpRazereVivaController::onFreeTransformStart()
{
    if (!m_document)
        return;
    TpCanvasNeighbours& n = neighbours();
    n.guideShowHUD(false);
    n.emitViewChange();
    beginViewChange.send();
    _updateZoomAndRotateHUD(-1, -1);
    m_document->InteractivePanZoom(true);
    m_freeTransformActive = true;
}

// Takes absolute values, not changes since the last call, and replaces the document's scale,
// offset and rotation with them.
void TpRazereVivaController::onFreeTransform(float scale, float offsetX, float offsetY, float rotation, float centreX,
                                             float centreY)
{
    if (!m_document || m_layerStackBusy || !m_freeTransformActive)
        return;
    TpCanvasNeighbours& n = neighbours();
    LayerStackTransform transform = m_document->GetLayerStackTransform();
    // The centre is replaced only together with the angle; a plain pinch or drag keeps the old
    // one, whatever centre is passed. A rotation back to about 0 clears it.
    if (std::fabs(rotation - transform.m_angle) >= kAngleTolerance) {
        if (std::fabs(rotation) < kAngleTolerance) {
            transform.m_centreX = transform.m_centreY = 0;
        } else {
            transform.m_centreX = centreX;
            transform.m_centreY = centreY;
        }
        transform.m_angle = rotation;
        transform.RegenMatrix();
    }
    transform.m_offsetX = offsetX;
    transform.m_offsetY = offsetY;
    transform.m_scaleX = transform.m_scaleY = scale;
    transform.RegenMatrix();
    m_document->SetLayerStackTransform(transform);
    n.setZoomLevel(scale);
    followSymmetryOrCrop();
    viewChanged.send();
    _updateZoomAndRotateHUD(scale, rotation);
    const bool displayUpdate = m_document->GetDisplayUpdate();
    m_document->SetDisplayUpdate(false);
    n.emitViewChange();
    m_document->SetDisplayUpdate(displayUpdate);
    redrawAllNoDamage();
    followScrollBars();
}

// The flag is cleared first, so a free transform arriving during the calls below is ignored. With
// redraw false, repainting is left to the caller.
void TpRazereVivaController::onFreeTransformEnd(bool redraw)
{
    if (!m_document)
        return;
    m_freeTransformActive = false;
    m_document->InteractivePanZoom(false);
    neighbours().hideHUDText();
    endViewChange.send();
    if (redraw)
        redrawAllNoDamage();
}

// Converts the point in place; without a document x and y stay as they were.
void TpRazereVivaController::InvXformCoords(float& x, float& y)
{
    if (m_document)
        m_document->GetLayerStackTransform().InvXformCoords(x, y, LayerStackTransform::kDefaultScale, false);
}

// A scale of 0.333 and a rotation of -10.2 read "Zoom: 33%  Angle: -10" followed by the degree
// sign.
qoString::IString TpRazereVivaController::zoomAndRotateText(float scale, float rotation)
{
    // Half away from zero, so that −10.2° reads −10 and not −9.
    const int zoom = static_cast<int>(std::lround(scale * 100));
    const int angle = static_cast<int>(std::lround(rotation));
    qoString::IString text;
    text.format(L"Zoom: %d%%  Angle: %d", zoom, angle);
    text.append(L'\u00B0');
    return text;
}

void TpRazereVivaController::_updateZoomAndRotateHUD(float scale, float rotation)
{
    if (!m_document)
        return;
    // One negative argument replaces both with the document's values. Rotations such as -10 take
    // this path too, so onFreeTransform has to store its transform before it calls here.
    if (scale < 0 || rotation < 0) {
        const LayerStackTransform& t = m_document->GetLayerStackTransform();
        scale = t.m_scaleX;
        rotation = t.m_angle;
    }
    neighbours().showHUDText(zoomAndRotateText(scale, rotation));
}
