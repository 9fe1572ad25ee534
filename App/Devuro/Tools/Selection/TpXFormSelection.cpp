/*
 * Turns one pen drag into a move, scale, turn or resize of the owner's outline. Construction takes
 * the owner's matrix and inverse as the start, OnDown records where the pen began, OnDrag changes
 * the outline, and generateUndoCommand combines the whole change with the start matrix. Scale,
 * turn and resize rebuild the outline from the copy setPivot saves, so they need it before a drag;
 * a move shifts the owner's points step by step.
 */
#include "TpXFormSelection.h"

#include <algorithm>
#include <cmath>

#include "LayerStackTransform.h"
#include "PaintManager.h"
#include "TpDrawImage.h"
#include "TpLSVBase.h"
#include "TpRazereVivaController.h"
#include "TpCanvasNeighbours.h"
#include "TpCoords.h"
#include "TpSelect.h"
#include "TpSelectState.h"
#include "TpXFormSelectionCommand.h"
#include "qoResourceManager.h"

namespace {

LayerStackTransform viewTransform()
{
    const LayerStackTransform* view = PaintCore.GetLayerStackTransform(-2);
    return view ? *view : LayerStackTransform();
}

void stackOffset(float& x, float& y)
{
    int ox = 0, oy = 0;
    PaintCore.GetLayerStackOffset(ox, oy, -2);
    x = float(ox);
    y = float(oy);
}

// A view vector turned so that it runs along the canvas.
TpTool::Point alongCanvas(float x, float y)
{
    // The turn is about the origin, so callers use only the difference between two results, not a
    // single position.
    TpTool::Point p{x, y};
    TpCoords::rotatePoint(p, viewTransform().m_angle, TpTool::Point{0, 0});
    return p;
}

void toLayerStack(float& x, float& y) { TpCoords::convertToLayerStackCoords(x, y); }

TpLSVBase* currentViewer()
{
    TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController();
    return view ? static_cast<TpLSVBase*>(view->getLayerStackViewer()) : nullptr;
}

// The pivot's marker: a white disc outlined in black with a black dot, inside
// a white ring and a black one, so that it shows on any picture.
qo::Reference<TpDrawImage> drawPivotMarker()
{
    qo::Reference<TpDrawImage> image = TpDrawImage::Create(16, 16);
    if (!image)
        return image;
    const PaintColor black(0, 0, 0, 1), white(1, 1, 1, 1);
    image->fillTile(0, 0, 16, 16, PaintColor(0, 0, 0, 0));
    image->BeginDrawing();
    image->Circle(8, 8, 3, 1, 1, 0, &black, &white, 1, nullptr, 0);
    image->Circle(8, 8, 1.5f, 1, 1, 0, nullptr, &black, 1, nullptr, 0);
    image->Circle(8, 8, 5.5f, 1, 1, 0, &white, nullptr, 1, nullptr, 0);
    image->Circle(8, 8, 7, 1, 1, 0, &black, nullptr, 1, nullptr, 0);
    image->EndDrawing();
    return image;
}

// The last matrix a scale previewed, shared by every scale gesture: a drag
// that leaves it as it is does not redo the preview.
TpXFormMatrix sLastScalePreview;

} // namespace

// ---- the base -----------------------------------------------------------------------

TpXFormSelection::TpXFormSelection(TpSelect* owner) : m_owner(owner)
{
    // Previews and undo steps build on this pair, so the gesture must be created after the
    // previous step has reached the owner.
    m_owner->getXForm(m_startXform, m_startXformInverse);
}

// A gesture dropped before its pen up takes its marker with it.
TpXFormSelection::~TpXFormSelection() { showPivotPoint(false); }

void TpXFormSelection::OnDown(float, float) {}
bool TpXFormSelection::OnDrag(float, float) { return false; }
void TpXFormSelection::OnUp(float, float) {}
void TpXFormSelection::generateUndoCommand(qoUndo::Group*) {}

// Copies the owner's selection, then derives the region's sides and the pivot from it. For a
// region starting at 20 and 40 wide the centre is 40, which replaces a stored pivot of 35. An axis
// whose centre is not strictly inside the region, as with a side of 0, keeps the stored value. The
// result goes back to the owner.
void TpXFormSelection::setPivot()
{
    m_savedCopy = m_owner->getSelectState();
    m_savedCopy->calculateBoundingRegion();
    const ilTile& r = m_savedCopy->region();
    m_regionWidth = float(r.nx);
    m_regionHeight = float(r.ny);
    const float cx = float(r.x) + float(r.nx) * 0.5f, cy = float(r.y) + float(r.ny) * 0.5f;
    float px = 0, py = 0;
    if (!m_owner->pivot(px, py)) {
        m_pivotX = cx;
        m_pivotY = cy;
        m_owner->setPivot(cx, cy);
        return;
    }
    m_pivotX = px;
    m_pivotY = py;
    bool changed = false;
    if (cx != px && float(r.x) < cx && cx < float(r.x + r.nx)) {
        m_pivotX = cx;
        changed = true;
    }
    if (cy != py && float(r.y) < cy && cy < float(r.y + r.ny)) {
        m_pivotY = cy;
        changed = true;
    }
    m_owner->setPivot(changed ? m_pivotX : px, changed ? m_pivotY : py);
}

void TpXFormSelection::addCommand(qoUndo::Group* group, const char* name, const TpXFormMatrix& current,
                                  const TpXFormMatrix& inverse, bool refreshProxy)
{
    // Without a group the matrices change at once and no undo step is made.
    if (!group) {
        m_owner->setXForm(current, inverse);
        return;
    }
    TpXFormSelectionCommand* command = new TpXFormSelectionCommand(group, name, m_startXform, m_startXformInverse,
                                                                   current, inverse, m_owner, refreshProxy);
    // The command holds the start pair and the new pair; running it here is what applies the
    // change.
    command->commandDoIt();
}

void TpXFormSelection::showReadout(bool show)
{
    if (!show) {
        TpCanvasNeighbours::theOne().hideHUDText();
        return;
    }
    const qoString::IString text = readout();
    if (!text.isEmpty())
        TpCanvasNeighbours::theOne().showHUDText(text);
}

void TpXFormSelection::showPivotPoint(bool show)
{
    TpLSVBase* viewer = currentViewer();
    if (!show) {
        // The overlay is removed only from the viewer it was added to. The handles are dropped
        // either way, so a second hide, from the destructor after OnUp, finds nothing to remove.
        if (m_pivotOverlay && viewer && viewer == m_pivotViewer)
            viewer->removeManipOverlay(m_pivotOverlay, true, true);
        m_pivotOverlay = nullptr;
        m_pivotViewer = nullptr;
        m_pivotImage = nullptr;
        return;
    }
    if (!m_pivotImage)
        m_pivotImage = drawPivotMarker();
    if (!m_pivotImage || !viewer)
        return;
    float x = m_pivotX, y = m_pivotY;
    TpCoords::convertToScreenCoords(x, y);
    // Half the picture's size centres it: a pivot at screen 75.5 gives int(74.5) - 8 = 66.
    const TpLSVBase::Offset at(int(x - 1) - m_pivotImage->getWidth() / 2, int(y - 1) - m_pivotImage->getHeight() / 2);
    if (m_pivotOverlay && viewer == m_pivotViewer) {
        viewer->setManipOverlayOffset(m_pivotOverlay, at, true);
        return;
    }
    m_pivotOverlay = viewer->addManipOverlay(m_pivotImage.get(), at, true, 1.0f, true);
    m_pivotViewer = viewer;
}

// The scale matrix stands to the right of the start matrix and so acts before it; its centre must
// be given in the space before that matrix. If the start doubles about the origin, a centre at 80
// becomes 40.
void TpXFormSelection::startCentre(float& x, float& y) const
{
    float ox = 0, oy = 0;
    stackOffset(ox, oy);
    x = m_pivotX + ox;
    y = m_pivotY + oy;
    const TpXFormMatrix& m = m_startXformInverse;
    const float mx = m.a * x + m.b * y + m.tx, my = m.c * x + m.d * y + m.ty;
    x = mx;
    y = my;
}

// ---- move ---------------------------------------------------------------------------

void TpXFormMoveSelection::OnDown(float x, float y)
{
    m_lastX = x;
    m_lastY = y;
    m_moveX = m_moveY = 0;
}

// The region may go no further than touching an edge from outside. On a canvas 200 wide, a region
// at 180 asked for 30 gets 20; one at 0 and 40 wide asked for -50 gets -40.
void TpXFormMoveSelection::clipDeltas(float& dx, float& dy) const
{
    int cx = 0, cy = 0, cw = 0, ch = 0;
    PaintCore.GetCanvasBounds(cx, cy, cw, ch, -2);
    float ox = 0, oy = 0;
    stackOffset(ox, oy);
    const ilTile& r = m_owner->region();
    const float x = float(r.x) + ox, y = float(r.y) + oy;
    if (x + dx > float(cw))
        dx = float(cw) - x;
    if (dx + x + float(r.nx) < 0)
        dx = -(x + float(r.nx));
    if (y + dy > float(ch))
        dy = float(ch) - y;
    if (dy + y + float(r.ny) < 0)
        dy = -(y + float(r.ny));
}

bool TpXFormMoveSelection::OnDrag(float x, float y)
{
    const TpTool::Point last = alongCanvas(m_lastX, m_lastY), now = alongCanvas(x, y);
    // Stored before the clipping, so travel lost at a canvas edge is forgotten and the selection
    // moves as soon as the pen turns back.
    m_lastX = x;
    m_lastY = y;
    if (last.x == now.x && last.y == now.y)
        return false;
    const LayerStackTransform view = viewTransform();
    float dx = (now.x - last.x) * view.m_inverseScaleX, dy = (now.y - last.y) * view.m_inverseScaleY;
    clipDeltas(dx, dy);
    if (dx == 0 && dy == 0)
        return false;
    // The translation acts before the start matrix, so the step is first taken back through the
    // inverse: under a start scale of 2, a step of 10 adds 5, which the matrix makes 10 again.
    // Without lift mode the sums stay 0 and only the outline moves.
    if (m_owner->liftMode()) {
        float vx = dx, vy = dy;
        m_startXformInverse.xFormVector(vx, vy);
        m_moveX += vx;
        m_moveY += vy;
        m_owner->updateProxyImage(m_startXform * TpXFormMatrix::translateMatrix(m_moveX, m_moveY));
    }
    m_owner->OffsetSelectionPoints(dx, dy);
    return true;
}

void TpXFormMoveSelection::generateUndoCommand(qoUndo::Group* group)
{
    addCommand(group, "XFormSelectionMove", m_startXform * TpXFormMatrix::translateMatrix(m_moveX, m_moveY),
               TpXFormMatrix::translateMatrix(-m_moveX, -m_moveY) * m_startXformInverse, m_owner->liftMode());
}

// ---- scale --------------------------------------------------------------------------

TpXFormScaleSelection::TpXFormScaleSelection(TpSelect* owner, int action)
    : TpXFormSelection(owner), m_currentAction(action)
{
}

void TpXFormScaleSelection::OnDown(float x, float y)
{
    setPivot();
    m_scaleX = m_scaleY = 1;
    // These stay at the pen-down point throughout the drag, so the factor follows the total
    // travel, not the last step.
    m_lastX = x;
    m_lastY = y;
    m_axisLock = 0;
    showReadout(true);
    // Clears an earlier gesture's matrix, which OnDrag could otherwise find equal and skip the
    // preview.
    sLastScalePreview.identity();
}

bool TpXFormScaleSelection::OnDrag(float x, float y)
{
    const TpTool::Point start = alongCanvas(m_lastX, m_lastY), now = alongCanvas(x, y);
    const float dx = now.x - start.x, dy = now.y - start.y;
    float g = 0;
    if (m_axisLock == 1) {
        g = dx;
    } else if (m_axisLock == 2) {
        g = dy;
    } else {
        // Both components count until their sizes add up to more than 10 view pixels for a uniform
        // scale, or 2 for an axis scale. Then the larger one, x on a tie, is locked until the next
        // pen down.
        g = dx + dy;
        if (std::fabs(dx) + std::fabs(dy) > (m_currentAction == kUniformScale ? 10.0f : 2.0f)) {
            m_axisLock = std::fabs(dy) <= std::fabs(dx) ? 1 : 2;
            g = m_axisLock == 1 ? dx : dy;
        }
    }
    // Travel of 100 gives about 1.647 and -100 about 0.607, so shrinking does not turn the factor
    // negative.
    const float factor = float(std::pow(double(1.005f), double(g)));
    if (m_currentAction == kUniformScale) {
        m_scaleX = m_scaleY = factor;
    } else {
        m_scaleX = m_axisLock == 1 ? factor : 1;
        m_scaleY = m_axisLock == 2 ? factor : 1;
    }
    clipScale();
    float cx = 0, cy = 0;
    startCentre(cx, cy);
    if (m_owner->liftMode()) {
        const TpXFormMatrix preview = m_startXform * TpXFormMatrix::scaleMatrix(cx, cy, m_scaleX, m_scaleY);
        if (!preview.equals(sLastScalePreview)) {
            m_owner->updateProxyImage(preview);
            sLastScalePreview = preview;
        }
    }
    // The saved outline taken back to where the pixels were lifted, scaled
    // there about the pivot, and brought forward again.
    std::unique_ptr<TpSelectState> copy = m_savedCopy->clone();
    copy->applyMatrix(m_startXformInverse);
    float px = m_pivotX, py = m_pivotY;
    {
        const TpXFormMatrix& m = m_startXformInverse;
        const float mx = m.a * px + m.b * py + m.tx, my = m.c * px + m.d * py + m.ty;
        px = mx;
        py = my;
    }
    copy->scalePoints(px, py, m_scaleX, m_scaleY);
    copy->applyMatrix(m_startXform);
    m_owner->setSelectState(*copy);
    showReadout(true);
    return true;
}

// Needs the sides setPivot stored. A region of 2000 by 1000 stops at 6400 / 2000 = 3.2. The
// percentage is limited afterwards: a start scale of 2 and a factor of 3 make 600%, so 400 / 600
// brings the factor down to 2. Coming second, the 10% floor outranks the size limit.
void TpXFormScaleSelection::clipScale()
{
    const float longest = std::min(6400.0f / m_regionHeight, 6400.0f / m_regionWidth);
    const LayerStackTransform start = m_startXform.asLayerStackTransform();
    if (m_currentAction == kUniformScale) {
        if (m_scaleX > longest || m_scaleY > longest)
            m_scaleX = m_scaleY = longest;
        const float p = (start.m_scaleX * m_scaleX + start.m_scaleY * m_scaleY) * 0.5f * 100;
        if (p > 400) {
            m_scaleX *= 400 / p;
            m_scaleY *= 400 / p;
        } else if (p < 10) {
            m_scaleX *= 10 / p;
            m_scaleY *= 10 / p;
        }
    } else {
        float& locked = m_axisLock == 1 ? m_scaleX : m_scaleY;
        if (m_scaleX > longest || m_scaleY > longest)
            locked = longest;
        const float p = (m_axisLock == 1 ? start.m_scaleX * m_scaleX : start.m_scaleY * m_scaleY) * 100;
        if (p > 400)
            locked *= 400 / p;
        else if (p < 10)
            locked *= 10 / p;
    }
    m_scaleX = std::max(0.0f, m_scaleX);
    m_scaleY = std::max(0.0f, m_scaleY);
}

qoString::IString TpXFormScaleSelection::readout() const
{
    const LayerStackTransform start = m_startXform.asLayerStackTransform();
    // A uniform scale is rounded and an axis scale cut off: from a start scale of 1, a factor of
    // 1.647 reads 165% or 164%.
    const int percent = m_currentAction == kUniformScale
                            ? int((start.m_scaleX * m_scaleX + start.m_scaleY * m_scaleY) * 0.5f * 100 + 0.5f)
                            : int((m_axisLock == 1 ? start.m_scaleX * m_scaleX : start.m_scaleY * m_scaleY) * 100);
    qoString::IString text;
    text.format(L"%d%%", percent);
    return text;
}

void TpXFormScaleSelection::OnUp(float, float)
{
    // OnDrag needs this copy, so no drag may follow. The factors and pivot remain for
    // generateUndoCommand.
    m_savedCopy.reset();
    showReadout(false);
    sLastScalePreview.identity();
}

void TpXFormScaleSelection::generateUndoCommand(qoUndo::Group* group)
{
    float cx = 0, cy = 0;
    startCentre(cx, cy);
    addCommand(group, "XFormSelectionScale", m_startXform * TpXFormMatrix::scaleMatrix(cx, cy, m_scaleX, m_scaleY),
               TpXFormMatrix::scaleMatrix(cx, cy, 1 / m_scaleX, 1 / m_scaleY) * m_startXformInverse,
               m_owner->liftMode());
}

// ---- rotate -------------------------------------------------------------------------

void TpXFormRotateSelection::OnDown(float x, float y)
{
    setPivot();
    // The start's angle counts in the readout and the final wrap; m_angle holds this gesture's
    // turn alone.
    m_baseAngle = m_startXform.asLayerStackTransform().m_angle;
    toLayerStack(x, y);
    m_lastX = m_downX = x;
    m_lastY = m_downY = y;
    m_angle = 0;
    showReadout(true);
    showPivotPoint(true);
}

// With atan2(u, v) a pen straight below the pivot is at 0. Moving from there to 50 left of the
// pivot gives atan2(-50, 0) = -90, and 0 - (-90) is a turn of 90.
void TpXFormRotateSelection::calcNewAngle(float x, float y)
{
    const double zoom = viewTransform().m_scaleX;
    const auto angleOf = [&](float px, float py) {
        const double u = double(px) - m_pivotX, v = double(py) - m_pivotY;
        // The scale converts the distance to view pixels, so at zoom 2 the limit is 2.5 canvas
        // units.
        if (zoom * std::sqrt(u * u + v * v) < 5)
            return 0.0;
        return std::atan2(u, v) * 180 / 3.14159265358979323846;
    };
    m_angle = float(angleOf(m_downX, m_downY) - angleOf(x, y));
    // Brings the turn above 0 and up to 360: -90 becomes 270, and 0 becomes 360.
    while (m_angle >= 360)
        m_angle -= 360;
    while (m_angle <= 0)
        m_angle += 360;
    for (float snap : {0.0f, 90.0f, 180.0f, 270.0f, 360.0f})
        if (std::fabs(m_angle - snap) < 1) {
            m_angle = snap;
            break;
        }
    // Keeps the total within one full turn either way: a start angle of 200 and a turn of 270 make
    // 470, so the turn becomes -90.
    while (m_baseAngle + m_angle < -360)
        m_angle += 360;
    while (m_baseAngle + m_angle > 360)
        m_angle -= 360;
}

bool TpXFormRotateSelection::OnDrag(float x, float y)
{
    toLayerStack(x, y);
    calcNewAngle(x, y);
    float ox = 0, oy = 0;
    stackOffset(ox, oy);
    // This matrix stands on the left and acts after the start, so the pivot needs only the stack's
    // offset and not startCentre's way back.
    if (m_owner->liftMode())
        m_owner->updateProxyImage(TpXFormMatrix::rotateMatrix(m_pivotX + ox, m_pivotY + oy, m_angle) * m_startXform);
    std::unique_ptr<TpSelectState> copy = m_savedCopy->clone();
    copy->rotatePoints(m_pivotX, m_pivotY, m_angle);
    m_owner->setSelectState(*copy);
    showReadout(true);
    return true;
}

qoString::IString TpXFormRotateSelection::readout() const
{
    const int n = int(m_angle + m_baseAngle + 0.5f);
    // The readout has the opposite sign, wrapped to half a turn either way: 90 reads -90 and 270
    // reads 90. A total of 180 becomes -180, which the first branch turns into 180.
    int shown = -n;
    if (n <= 180) {
        while (shown < -179)
            shown += 360;
        while (shown > 180)
            shown -= 360;
    } else {
        while (shown < -180)
            shown += 360;
        while (shown > 179)
            shown -= 360;
    }
    qoString::IString text;
    text.format(L"%d\u00b0", shown);
    return text;
}

void TpXFormRotateSelection::OnUp(float, float)
{
    m_savedCopy.reset();
    showPivotPoint(false);
    showReadout(false);
}

void TpXFormRotateSelection::generateUndoCommand(qoUndo::Group* group)
{
    float ox = 0, oy = 0;
    stackOffset(ox, oy);
    const float px = m_pivotX + ox, py = m_pivotY + oy;
    addCommand(group, "XFormSelectionRotate", TpXFormMatrix::rotateMatrix(px, py, m_angle) * m_startXform,
               m_startXformInverse * TpXFormMatrix::rotateMatrix(px, py, -m_angle), m_owner->liftMode());
}

// ---- resize -------------------------------------------------------------------------

TpXFormResizeSelection::TpXFormResizeSelection(TpSelect* owner, int action)
    : TpXFormSelection(owner), m_currentAction(action)
{
}

void TpXFormResizeSelection::OnDown(float x, float y)
{
    // A start already taken by a caller's setPivot is kept, and OnUp does not drop it.
    if (!m_savedCopy)
        setPivot();
    toLayerStack(x, y);
    m_lastX = x;
    m_lastY = y;
    m_moveX = m_moveY = 0;
    showReadout(true);
}

// The pivot moves to the middle of the edge opposite the dragged one, which holds that edge still.
// On a region 50 wide, the right edge moved by 25 gives 75 / 50 = 1.5, the left edge 25 / 50 =
// 0.5. Moving the right edge by -80 gives -0.6, a mirrored outline.
void TpXFormResizeSelection::clipScale()
{
    const ilTile& r = m_savedCopy->region();
    const float x = float(r.x), y = float(r.y), w = float(r.nx), h = float(r.ny);
    m_scaleX = m_scaleY = 1;
    switch (m_currentAction) {
    case kResizeBottom:
        m_pivotX = x + w * 0.5f;
        m_pivotY = y;
        m_scaleY = (m_moveY + h) / h;
        break;
    case kResizeTop:
        m_pivotX = x + w * 0.5f;
        m_pivotY = y + h;
        m_scaleY = (h - m_moveY) / h;
        break;
    case kResizeLeft:
        m_pivotX = x + w;
        m_pivotY = y + h * 0.5f;
        m_scaleX = (w - m_moveX) / w;
        break;
    default:
        m_pivotX = x;
        m_pivotY = y + h * 0.5f;
        m_scaleX = (m_moveX + w) / w;
        break;
    }
    // An edge dragged onto the opposite one would leave a factor of 0,
    // whose inverse the undo step cannot hold: the selection keeps at least
    // one pixel (mirrored edges are kept).
    const auto keepSize = [](float& factor, float side) {
        // A side of 50 gives 0.02. Counting the side as at least 1 keeps this at 1 or below, so
        // the undragged axis keeps its factor of 1.
        const float least = 1 / std::max(side, 1.0f);
        if (std::fabs(factor) < least)
            factor = std::signbit(factor) ? -least : least;
    };
    keepSize(m_scaleX, w);
    keepSize(m_scaleY, h);
}

bool TpXFormResizeSelection::OnDrag(float x, float y)
{
    toLayerStack(x, y);
    m_moveX = x - m_lastX;
    m_moveY = y - m_lastY;
    clipScale();
    std::unique_ptr<TpSelectState> copy = m_savedCopy->clone();
    copy->scalePoints(m_pivotX, m_pivotY, m_scaleX, m_scaleY);
    m_owner->setSelectState(*copy);
    // The text reads the owner's region, so it must follow setSelectState.
    showReadout(true);
    return true;
}

qoString::IString TpXFormResizeSelection::readout() const
{
    const qoString::IString format =
        qoResourceManager::makeMeTheOne()->localizedString(L" Width: %5d  Height: %5d");
    qoString::IString text;
    text.format(&format, m_owner->region().nx, m_owner->region().ny);
    return text;
}

void TpXFormResizeSelection::OnUp(float, float) { showReadout(false); }

void TpXFormResizeSelection::generateUndoCommand(qoUndo::Group* group)
{
    float cx = 0, cy = 0;
    startCentre(cx, cy);
    // The last argument is false because a resize does not touch the preview.
    addCommand(group, "XFormSelectionResize", m_startXform * TpXFormMatrix::scaleMatrix(cx, cy, m_scaleX, m_scaleY),
               TpXFormMatrix::scaleMatrix(cx, cy, 1 / m_scaleX, 1 / m_scaleY) * m_startXformInverse, false);
}
