/*
 * Runs the ruler, whose two end points in view pixels are the state from which the rest is
 * derived. The handles' signals lead to callbacks that change the ends, then recompute() renews
 * slope and centre, and afterChange() places the handles and redraws the overlay and the HUD. A
 * press that no handle takes starts a snapped stroke, during which a picture without the ruler
 * strip stands in for the full one until strokeEnded(). Overlays are added, swapped and removed by
 * picture pointer, so m_overlayShown and m_strokeOutline have to match what is registered.
 */
#include "TpRulerTool.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "PaintManager.h"
#include "TpCoords.h"
#include "TpDevuroToolManager.h"
#include "TpPenEvent.h"
#include "TpRazereVivaController.h"
#include "TpToolOverlays.h"
#include "ilVQMemoryImg.h"
#include "qoRTBFunction.h"
#include "qoResourceManager.h"

namespace {

using Point = TpRulerTool::Point;
using HandlePoint = TpManipulator::Point;

TpRazereVivaController* controller()
{
    return TpRazereVivaController::currentRazereVivaController();
}

// Leaves rect untouched when there is no view, so a caller that ignores the result keeps the
// values it had.
bool clientRectangle(int rect[4])
{
    TpRazereVivaController* c = controller();
    if (!c)
        return false;
    c->getClientRectangle(rect[0], rect[1], rect[2], rect[3]);
    return true;
}

float length(const Point& a, const Point& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

} // namespace

qoString::IString TpRulerRotateManipulator::getIconName(EState state) const
{
    switch (state) {
    case kNormal: return qoString::IString(L"tool_Ruler_Handle.png");
    case kOver:
    case kPressed: return qoString::IString(L"tool_Ruler_Handle_over.png");
    }
    return qoString::IString();
}

void TpRulerRotateManipulator::notifyDragMove(const TpPenEvent& event)
{
    Point p = getEventPosition(event);
    const FloatPoint centre = getTransformCenter();
    const Size size = getSize();
    const int dx = int(centre.x) - p.x, dy = int(centre.y) - p.y;
    // A pointer within one handle size of the centre on both axes is pushed out to that size on
    // its own side, so the angle does not jump about near the centre. With the centre at (100,
    // 100) and a size of 20, (95, 110) becomes (80, 120).
    if (std::abs(dx) < size.x && std::abs(dy) < size.y) {
        p.x = int(centre.x) + (dx > 0 ? -size.x : size.x);
        p.y = int(centre.y) + (dy > 0 ? -size.y : size.y);
    }
    sigPositionChanged.send(p);
    TpRotateManipulator::notifyDragMove(event);
}

TpRulerTool::TpRulerTool(TpDevuroToolManager* manager) : TpHandledGuide(manager, kHandleCount) {}

TpRulerTool::~TpRulerTool()
{
    if (m_overlayShown)
        TpToolOverlays::theOne().remove(m_overlayImage.get());
}

void TpRulerTool::setEnds(const Point& a, const Point& b)
{
    m_pointA = a;
    m_pointB = b;
    recompute();
    // While the tool is off only the values change; performInit draws them at the next start.
    if (isActiveFlagSet())
        afterChange();
}

void TpRulerTool::recompute()
{
    // Slope and centre are copies of what the ends say, so code that moves an end calls this
    // before anything reads them.
    m_slope = TpRulerLine::slopeOf(m_pointA, m_pointB);
    m_center = Point(std::min(m_pointA.x, m_pointB.x) + std::fabs(m_pointB.x - m_pointA.x) / 2,
                     std::min(m_pointA.y, m_pointB.y) + std::fabs(m_pointB.y - m_pointA.y) / 2);
}

void TpRulerTool::centreInView()
{
    int rect[4];
    if (!clientRectangle(rect))
        return;
    // Both ends get the same shift, which keeps the ruler's length and angle.
    const float dx = float(rect[2] / 2) - m_center.x, dy = float(rect[3] / 2) - m_center.y;
    m_pointA = Point(m_pointA.x + dx, m_pointA.y + dy);
    m_pointB = Point(m_pointB.x + dx, m_pointB.y + dy);
    recompute();
}

void TpRulerTool::snapTo(float& x, float& y, AgSplineRef*)
{
    const Point p = TpRulerLine::project(Point(x, y), m_pointA, m_pointB, m_slope);
    x = p.x;
    y = p.y;
}

void TpRulerTool::performInit()
{
    int rect[4] = {0, 0, 0, 0};
    clientRectangle(rect);
    const bool moved = !std::equal(rect, rect + 4, m_viewRect);
    // The ruler is centred at the first start and when the view's rectangle differs from the last
    // one stored; otherwise it stays where it was left.
    if (m_firstInit || moved) {
        centreInView();
        m_firstInit = false;
    }
    std::copy(rect, rect + 4, m_viewRect);
    // The old picture has the former view's size. It is taken off the overlays while its pointer
    // is still held, then dropped so that createRulerOverlay() makes a new one.
    if (moved && m_overlayShown) {
        TpToolOverlays::theOne().remove(m_overlayImage.get());
        m_overlayShown = false;
    }
    if (moved)
        m_overlayImage = nullptr;
    createRulerOverlay();
    updateHUD();
    // The order matters here: initManipulators() works out m_minLength from the handle sizes, and
    // checkABPointsDistance() then lengthens a ruler that is too short for them.
    initManipulators();
    checkABPointsDistance();
    updateManipulatorsPosition();
    switchedOn();
}

void TpRulerTool::performExit()
{
    switchOff();
    m_outlineOnly = false;
    // The full picture is swapped back before the removal below, which names m_overlayImage;
    // showOutlineOnly() does nothing once m_overlayShown is false.
    showOutlineOnly(false);
    if (m_overlayShown)
        TpToolOverlays::theOne().remove(m_overlayImage.get());
    m_overlayShown = false;
    refresh();
}

void TpRulerTool::initManipulators()
{
    auto move = std::make_unique<TpMoveManipulator>();
    using Pen = qoRTB::FunctionArgMember<const TpPenEvent&, TpRulerTool>;
    using At = qoRTB::FunctionArgMember<const HandlePoint&, TpRulerTool>;
    using Void = qoRTB::FunctionVoidMember<TpRulerTool>;
    move->sigDragBegin.addCallback(new Pen(this, &TpRulerTool::onManipulateBegin), m_signalClient);
    move->sigDragEnd.addCallback(new Pen(this, &TpRulerTool::onManipulateEnd), m_signalClient);
    move->sigMove.addCallback(new At(this, &TpRulerTool::onMove), m_signalClient);
    move->sigResetPosition.addCallback(new Void(this, &TpRulerTool::onResetPosition), m_signalClient);
    setHandle(kCenter, std::move(move));
    for (eRulerObjects end : {kEndA, kEndB}) {
        auto handle = std::make_unique<TpRulerRotateManipulator>();
        handle->sigDragBegin.addCallback(new Pen(this, &TpRulerTool::onManipulateBegin), m_signalClient);
        handle->sigDragEnd.addCallback(new Pen(this, &TpRulerTool::onManipulateEnd), m_signalClient);
        handle->sigPositionChanged.addCallback(new At(this, &TpRulerTool::onRotate), m_signalClient);
        handle->sigResetRotation.addCallback(new Void(this, &TpRulerTool::onResetRotate), m_signalClient);
        setHandle(end, std::move(handle));
    }
    auto close = std::make_unique<TpCloseManipulator>();
    close->sigClose.addCallback(new Void(this, &TpRulerTool::onClose), m_signalClient);
    setHandle(kClose, std::move(close));
    for (int i = 0; i < kHandleCount; ++i)
        handleAt(i)->create();
    const int k = TpGuideOutline::resolutionFactor();
    // Half of this length separates the centre handle from each end handle. With handles 32 pixels
    // wide and a factor of 2 it is 16 + 32 + 32 = 80.
    m_minLength = 8 * k + handleAt(kEndA)->getSize().x + handleAt(kCenter)->getSize().x;
}

void TpRulerTool::checkABPointsDistance()
{
    if (int(length(m_pointA, m_pointB)) >= m_minLength)
        return;
    // The absolute slope makes cosine and sine non-negative, and the comparisons below keep each
    // end on its own side of the centre. With a minimum of 80, ends (100, 100) and (106, 108) have
    // centre (103, 104), cosine 0.6 and sine 0.8, and move to (79, 72) and (127, 136), exactly 80
    // apart.
    const double theta = std::atan(std::fabs(double(m_slope)));
    const float c = float(std::cos(theta)), s = float(std::sin(theta));
    const int half = m_minLength / 2;
    for (Point* end : {&m_pointA, &m_pointB}) {
        end->x = m_center.x > end->x ? m_center.x - c * half : m_center.x + c * half;
        end->y = m_center.y > end->y ? m_center.y - s * half : m_center.y + s * half;
    }
    recompute();
    afterChange();
}

void TpRulerTool::updateManipulatorsPosition()
{
    // setEnds() and a resize can lead here, and before initManipulators() there are no handles to
    // place.
    if (!handleAt(kCenter))
        return;
    const double theta = std::atan(double(m_slope));
    // This is the unit vector across the ruler. A level ruler gives (0, -1), so at factor 1 the
    // end and centre handles have a y 40 less than the line and the close handle 85 less; a
    // vertical one gives (1, 0).
    const double ux = std::sin(theta), uy = -std::cos(theta);
    const int k = TpGuideOutline::resolutionFactor();
    const auto place = [&](eRulerObjects which, const Point& at, int distance) {
        handleAt(which)->setPosition(
            HandlePoint(int(int(at.x) + distance * k * ux), int(int(at.y) + distance * k * uy)));
    };
    place(kEndA, m_pointA, 40);
    place(kEndB, m_pointB, 40);
    place(kCenter, m_center, 40);
    place(kClose, m_center, 85);
}

void TpRulerTool::snapRulerSlope(eRulerObjects which)
{
    const Point kept = which == kEndB ? m_pointB : m_pointA;
    // p and q are copies, so lo and hi may refer to the same coordinates that were passed in. A
    // span shorter than the minimum grows about its middle: 100 and 130 with a minimum of 80
    // become 75 and 155. The smaller value goes to lo, which is end A in both calls.
    const auto stretch = [this](float p, float q, float& lo, float& hi) {
        int low = int(std::min(p, q)), high = int(std::max(p, q));
        if (high - low < m_minLength) {
            const int mid = low + (high - low) / 2;
            low = mid - m_minLength / 2;
            high = mid + m_minLength / 2;
        }
        lo = float(low);
        hi = float(high);
    };
    // The limit is a slope of 0.5, about 27 degrees, not 45: anything steeper turns vertical, and
    // 0.5 itself turns level. The coordinate across the ruler comes from the end whose handle was
    // used.
    if (std::fabs(m_slope) > 0.5f) {
        m_pointA.x = m_pointB.x = kept.x;
        stretch(m_pointA.y, m_pointB.y, m_pointA.y, m_pointB.y);
    } else {
        m_pointA.y = m_pointB.y = kept.y;
        stretch(m_pointA.x, m_pointB.x, m_pointA.x, m_pointB.x);
    }
    recompute();
    updateManipulatorsPosition();
}

void TpRulerTool::createRulerOverlay()
{
    int rect[4];
    if (!clientRectangle(rect) || rect[2] <= 0 || rect[3] <= 0)
        return;
    qo::Reference<ilVQMemoryImg> picture = m_overlayImage;
    if (!picture)
        picture = TpGuideOutline::newPicture(rect[2], rect[3]);

    TpGuideOutline::Points ends;
    TpRulerLine::ends(m_pointA, m_slope, rect[2], rect[3], ends);
    // A failed drawing keeps the picture shown before.
    const TpGuideOutline::Points dots{m_pointA, m_pointB};
    if (!TpGuideOutline::drawPoints(picture.get(), ends, ends, false, false, true, &dots))
        return;
    m_overlayImage = picture;
    // While a handle is dragged the line alone is drawn.
    if (!m_manipulating) {
        // The copy is taken before the strip is painted in, so it holds only the line and its
        // dots; showOutlineOnly() shows it during a stroke.
        m_outlineImage = picture->Replicate();
        transformRulerImage(rect);
        if (m_rotatedStripImage) {
            int dx = 0, dy = 0;
            getRulerImageOffset(dx, dy);
            TpGuideOutline::paintBehind(picture.get(), m_rotatedStripImage.get(),
                                        (picture->getWidth() - m_rotatedStripImage->getWidth()) / 2 + dx,
                                        (picture->getHeight() - m_rotatedStripImage->getHeight()) / 2 + dy);
        }
    }
    TpToolOverlays& overlays = TpToolOverlays::theOne();
    if (!m_overlayShown) {
        overlays.add(m_overlayImage.get(), 0, 0);
        m_overlayShown = true;
    } else {
        // The registered picture was redrawn in place, so it is moved to the position it already
        // has instead of being added again.
        overlays.move(m_overlayImage.get(), 0, 0, true);
    }
}

void TpRulerTool::reloadRulerImage(const int rect[4])
{
    // The rectangle is stored even if loading fails; transformRulerImage() still tries again
    // because the strip is then null.
    std::copy(rect, rect + 4, m_stripRect);
    m_stripImage = nullptr;
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    qo::Reference<ilVQMemoryImg> slice =
        resources ? resources->loadImage(qoString::IString(L"tool_ruler_slice.png"), false) : nullptr;
    if (!slice || !slice->getData() || slice->getNumChans() != 4 || slice->getWidth() <= 0)
        return;
    const int sw = slice->getWidth(), sh = slice->getHeight();
    // The strip has to span the view's diagonal to cover it at any angle. An 800 × 600 view has a
    // diagonal of 1000, so a slice 300 wide is repeated 1000 / 300 + 1 = 4 times.
    const int count = int(std::sqrt(double(rect[2]) * rect[2] + double(rect[3]) * rect[3]) + 0.5) / sw + 1;
    if (!PaintCore.isValidSize(sw * count, sh))
        return;
    m_stripImage = TpGuideOutline::newPicture(sw * count, sh);
    const auto* from = static_cast<const unsigned char*>(slice->getData());
    auto* to = static_cast<unsigned char*>(m_stripImage->getData());
    // Each row of the slice is copied count times side by side, at four bytes a pixel, with rows
    // taken as packed without padding. The offsets are computed in size_t so that large strips do
    // not overflow int.
    for (int row = 0; row < sh; ++row)
        for (int i = 0; i < count; ++i)
            std::copy_n(from + size_t(row) * size_t(sw) * 4, size_t(sw) * 4,
                        to + (size_t(row) * size_t(sw) * size_t(count) + size_t(i) * size_t(sw)) * 4);
}

void TpRulerTool::transformRulerImage(const int rect[4])
{
    // The unrotated strip depends only on the view's rectangle, so a change of angle rotates it
    // again without reloading the slice.
    if (!m_stripImage || !std::equal(rect, rect + 4, m_stripRect))
        reloadRulerImage(rect);
    m_rotatedStripImage =
        TpGuideOutline::transformed(m_stripImage.get(), 1, 1, float(std::atan(double(m_slope)) * 180 / M_PI));
}

void TpRulerTool::getRulerImageOffset(int& dx, int& dy) const
{
    const double theta = std::atan(double(m_slope));
    // The picture's centre is moved 100 pixels across the ruler and projected onto the line; the
    // way from one to the other is the offset. For a level ruler at y = 300 in an 800 × 600
    // picture, (400, 400) projects to (400, 300), so the strip shifts by (0, -100), to the side
    // where the handles are. It moves only across the line, never along it.
    const Point shifted(float(m_overlayImage->getWidth() / 2.0 - 100 * std::sin(theta)),
                        float(m_overlayImage->getHeight() / 2.0 + 100 * std::cos(theta)));
    const Point foot = TpRulerLine::project(shifted, m_pointA, m_pointB, m_slope);
    dx = int(foot.x - shifted.x);
    dy = int(foot.y - shifted.y);
}

void TpRulerTool::showOutlineOnly(bool on)
{
    if (!m_overlayShown)
        return;
    TpToolOverlays& overlays = TpToolOverlays::theOne();
    // A non-null m_strokeOutline means the outline is the registered picture, so repeated calls
    // with the same value do not swap twice.
    if (on && m_outlineImage && !m_strokeOutline) {
        m_strokeOutline = m_outlineImage;
        overlays.swap(m_overlayImage.get(), m_strokeOutline.get());
    } else if (!on && m_strokeOutline) {
        overlays.swap(m_strokeOutline.get(), m_overlayImage.get());
        m_strokeOutline = nullptr;
    }
}

void TpRulerTool::afterChange()
{
    updateManipulatorsPosition();
    createRulerOverlay();
    updateHUD();
    refresh();
}

void TpRulerTool::updateHUD()
{
    // Local copies are converted because m_center has to stay in view pixels. The two escaped
    // bytes in the text are the degree sign in UTF-8.
    float x = m_center.x, y = m_center.y;
    TpCoords::convertToLayerStackCoords(x, y);
    char text[96];
    std::snprintf(text, sizeof text, "x, y: ( %i, %i )    Angle: %.0f\xC2\xB0", int(x), int(y),
                  std::atan(double(m_slope)) * 180 / M_PI);
    setHUDText(text);
}

void TpRulerTool::OnResize()
{
    if (!isActiveFlagSet() || !m_overlayImage)
        return;
    if (m_overlayShown)
        TpToolOverlays::theOne().remove(m_overlayImage.get());
    m_overlayShown = false;
    m_overlayImage = nullptr;
    // Storing the new rectangle keeps the next performInit() from taking this resize for a move
    // and centring the ruler again.
    clientRectangle(m_viewRect);
    afterChange();
}

void TpRulerTool::OnDownAction(const TpPenEvent& event)
{
    if (pressHandle(event)) {
        // onMove() and onRotate() measure the pen's travel from this point, rounded to whole
        // pixels.
        if (isDraggingManip())
            m_dragStart = HandlePoint(int(event.m_x * event.m_viewScale + 0.5f),
                                      int(event.m_y * event.m_viewScale + 0.5f));
        return;
    }
    beginSnapStroke(event);
    setHandlesVisible(false);
    // Set only for strokes, so strokeEnded() does nothing after a press that a handle took.
    m_outlineOnly = true;
    showOutlineOnly(true);
    refresh();
}

void TpRulerTool::strokeEnded()
{
    if (!m_outlineOnly)
        return;
    setHandlesVisible(true);
    m_outlineOnly = false;
    showOutlineOnly(false);
    refresh();
}

void TpRulerTool::onManipulateBegin(const TpPenEvent&)
{
    m_manipulating = true;
    // The dragged end, or the centre for the other handles, is where the travel is added during
    // the drag.
    const Point& reference = m_activeManip == kEndB ? m_pointB : m_activeManip == kEndA ? m_pointA : m_center;
    m_dragReference = HandlePoint(int(reference.x), int(reference.y));
    PaintCore.ClearBrushPreview(true, false);
    if (!PaintCore.IsDisplayFilterOverridden())
        PaintCore.OverrideDisplayFilter(true);
    updateHUD();
}

void TpRulerTool::onManipulateEnd(const TpPenEvent&)
{
    // Cleared before the redraw, so that createRulerOverlay() paints the strip again and renews
    // the outline copy it skipped during the drag.
    m_manipulating = false;
    afterChange();
    if (PaintCore.IsDisplayFilterOverridden())
        PaintCore.OverrideDisplayFilter(false);
    showHUD(false);
}

void TpRulerTool::onMove(const HandlePoint& position)
{
    // The target is the centre at the drag's start plus the whole travel, so rounding does not add
    // up from event to event. From a reference of 400, a drag from 410 to 430 aims at 420; with
    // the centre now at 415, dx is 5.
    const int dx = int(position.x - m_dragStart.x + m_dragReference.x - m_center.x);
    const int dy = int(position.y - m_dragStart.y + m_dragReference.y - m_center.y);
    m_pointA = Point(m_pointA.x + dx, m_pointA.y + dy);
    m_pointB = Point(m_pointB.x + dx, m_pointB.y + dy);
    recompute();
    afterChange();
}

void TpRulerTool::onRotate(const HandlePoint& position)
{
    const Point p(float(position.x - m_dragStart.x + m_dragReference.x),
                  float(position.y - m_dragStart.y + m_dragReference.y));
    const Point a = m_activeManip == kEndA ? p : m_pointA;
    const Point b = m_activeManip == kEndB ? p : m_pointB;
    // A position that would make the ruler too short is ignored, and the ruler keeps its last
    // accepted place until the pen moves far enough away.
    if (int(length(a, b)) < m_minLength)
        return;
    m_pointA = a;
    m_pointB = b;
    recompute();
    afterChange();
}

void TpRulerTool::onResetRotate()
{
    // snapRulerSlope() only updates the values and the handles; the overlay and the HUD follow in
    // afterChange().
    if (m_activeManip == kEndA || m_activeManip == kEndB)
        snapRulerSlope(eRulerObjects(m_activeManip));
    afterChange();
}

void TpRulerTool::onResetPosition()
{
    centreInView();
    afterChange();
}

void TpRulerTool::onClose()
{
    exit();
}
