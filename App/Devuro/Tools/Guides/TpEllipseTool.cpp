/*
 * Runs the ellipse guide on the canvas: five handles reshape, move or close it, and a press
 * elsewhere starts a stroke that is snapped to the ellipse. Handle signals change the definition,
 * after which the picture, its overlay position, the handles and the HUD text are brought into
 * line. During a handle drag the renderer works in fast mode, and the end of the drag triggers one
 * full render if the shape changed. Overlays are identified by their picture, so a picture has to
 * be swapped in the overlay list before the member that holds it is replaced.
 */
#include "TpEllipseTool.h"

#include <cmath>
#include <cstdio>

#include "PaintManager.h"
#include "TpCoords.h"
#include "TpDevuroToolManager.h"
#include "TpPenEvent.h"
#include "TpRazereVivaController.h"
#include "TpRulerLine.h"
#include "TpToolOverlays.h"
#include "ilVQMemoryImg.h"
#include "qoRTBFunction.h"

namespace {

using Point = TpEllipseDefinition::Point;
using HandlePoint = TpManipulator::Point;
constexpr double kPi = 3.14159265358979323846;
constexpr float kStrokeOpacity = 0.3f;

TpRazereVivaController* controller()
{
    return TpRazereVivaController::currentRazereVivaController();
}

HandlePoint rounded(const Point& p)
{
    return HandlePoint(int(p.x + 0.5f), int(p.y + 0.5f));
}

} // namespace

qoString::IString TpEllipseProportionManipulator::getIconName(EState state) const
{
    switch (state) {
    case kNormal: return qoString::IString(L"tool_Ellipse_NP_Handle.png");
    case kOver:
    case kPressed: return qoString::IString(L"tool_Ellipse_NP_Handle_over.png");
    }
    return qoString::IString();
}

void TpEllipseProportionManipulator::notifyDragMove(const TpPenEvent& event)
{
    const FloatPoint c = getTransformCenter();
    const Point start = dragStart();
    // The pen position is multiplied by the view scale before it is compared with the centre. The
    // factor is the ratio of the two distances from the centre: a drag begun 100 away and now 150
    // away sends 1.5, whatever the direction.
    const double px = event.m_x * event.m_viewScale - c.x, py = event.m_y * event.m_viewScale - c.y;
    const double sx = start.x - c.x, sy = start.y - c.y;
    const double base = sx * sx + sy * sy;
    // A drag begun on the centre has no ratio.
    if (base > 0)
        sigProportion.send(float(std::sqrt((px * px + py * py) / base)));
    TpTransformManipulator::notifyDragMove(event);
}

TpEllipseTool::TpEllipseTool(TpDevuroToolManager* manager) : TpHandledGuide(manager, kHandleCount) {}

TpEllipseTool::~TpEllipseTool()
{
    if (m_overlayShown)
        TpToolOverlays::theOne().remove(m_ellipseImage.get());
    removeAxisImage();
}

void TpEllipseTool::snapTo(float& x, float& y, AgSplineRef*)
{
    m_definition.calculateSnapPoint(x, y);
}

void TpEllipseTool::pathBetween(const Point& from, const Point& to, float step, qo::vector<Point>& between) const
{
    m_definition.arcBetween(from, to, step, between);
}

void TpEllipseTool::centerEllipseOnWindow()
{
    TpRazereVivaController* c = controller();
    if (!c)
        return;
    int x = 0, y = 0, w = 0, h = 0;
    c->getClientRectangle(x, y, w, h);
    // Only the position changes; the semi-axes and rotation stay. In a 1600 by 900 window,
    // semi-axes 300 and 100 give a left point of (500, 450) and a bottom point of (800, 550),
    // hence a centre of (800, 450).
    const int a = int(std::fabs(m_definition.getLeftPoint().x - m_definition.getCenter().x));
    const int b = int(std::fabs(m_definition.getBottomPoint().y - m_definition.getCenter().y));
    m_definition.setLeftPoint(Point(float(w / 2 - a), float(h / 2)));
    m_definition.setBottomPoint(Point(float(w / 2), float(h / 2 + b)));
    m_definition.calculateDragHandlePosition();
    m_definition.calculateEllipseOffset();
}

void TpEllipseTool::performInit()
{
    // Later activations keep the ellipse as the user left it.
    if (m_firstInit) {
        m_definition.init();
        centerEllipseOnWindow();
        m_firstInit = false;
    }
    // A full render is needed here, as it also produces the bare outline that strokes show.
    m_renderer.setFastMode(false);
    if (qo::Reference<ilVQMemoryImg> image = m_renderer.render())
        m_ellipseImage = image;
    // Has to follow the render, which stores the picture size that the offset is computed from.
    m_definition.calculateEllipseOffset();
    placeOverlay();
    updateHUD();
    initManipulators();
    switchedOn();
}

void TpEllipseTool::performExit()
{
    removeAxisImage();
    switchOff();
    // Puts the full picture back in the overlay list, if a stroke had replaced it, so that the
    // removal below names the picture actually listed.
    showOutlineOnly(false);
    if (m_overlayShown)
        TpToolOverlays::theOne().remove(m_ellipseImage.get());
    m_overlayShown = false;
    refresh();
}

void TpEllipseTool::initManipulators()
{
    using Pen = qoRTB::FunctionArgMember<const TpPenEvent&, TpEllipseTool>;
    using Factor = qoRTB::FunctionArgMember<float, TpEllipseTool>;
    using Void = qoRTB::FunctionVoidMember<TpEllipseTool>;
    // Shared by the four transform handles. The close handle is left out, so pressing it starts no
    // fast-mode drag and shows no HUD.
    const auto dragging = [this](TpManipulator& handle) {
        handle.sigDragBegin.addCallback(new Pen(this, &TpEllipseTool::onManipulateBegin), m_signalClient);
        handle.sigDragEnd.addCallback(new Pen(this, &TpEllipseTool::onManipulateEnd), m_signalClient);
    };
    auto move = std::make_unique<TpMoveManipulator>();
    dragging(*move);
    move->sigMove.addCallback(new qoRTB::FunctionArgMember<const HandlePoint&, TpEllipseTool>(this, &TpEllipseTool::onMove),
                              m_signalClient);
    move->sigResetPosition.addCallback(new Void(this, &TpEllipseTool::onResetPosition), m_signalClient);
    auto rotate = std::make_unique<TpRotateManipulator>();
    dragging(*rotate);
    rotate->sigRotate.addCallback(new Factor(this, &TpEllipseTool::onRotate), m_signalClient);
    rotate->sigResetRotation.addCallback(new Void(this, &TpEllipseTool::onResetRotate), m_signalClient);
    auto scale = std::make_unique<TpScaleManipulator>();
    dragging(*scale);
    scale->sigScale.addCallback(new Factor(this, &TpEllipseTool::onScale), m_signalClient);
    scale->sigResetScale.addCallback(new Void(this, &TpEllipseTool::onResetScale), m_signalClient);
    auto proportion = std::make_unique<TpEllipseProportionManipulator>();
    dragging(*proportion);
    proportion->sigProportion.addCallback(new Factor(this, &TpEllipseTool::onNonProportionChange), m_signalClient);
    proportion->sigReset.addCallback(new Void(this, &TpEllipseTool::onResetNonProportion), m_signalClient);
    auto close = std::make_unique<TpCloseManipulator>();
    close->sigClose.addCallback(new Void(this, &TpEllipseTool::onClose), m_signalClient);
    setHandle(kMove, std::move(move));
    setHandle(kRotate, std::move(rotate));
    setHandle(kScale, std::move(scale));
    setHandle(kProportion, std::move(proportion));
    setHandle(kClose, std::move(close));
    for (int i = 0; i < kHandleCount; ++i)
        handleAt(i)->create();
    // Comes last because it moves all five handles, which must be set by then.
    updateManipulatorsPosition();
}

void TpEllipseTool::updateManipulatorsPosition()
{
    // The move handle stands for all five, since initManipulators() sets them together.
    if (!handleAt(kMove))
        return;
    // The gap grows with the resolution factor: 42 pixels at 1, 84 at 2.
    const int margin = 42 * TpGuideOutline::resolutionFactor();
    Point below, left, right, above;
    m_definition.getBounds(margin, below, left, right, above);
    const Point& c = m_definition.getCenter();
    handleAt(kMove)->setPosition(HandlePoint(int(c.x), int(c.y)));
    handleAt(kRotate)->setPosition(rounded(right));
    handleAt(kScale)->setPosition(rounded(left));
    handleAt(kProportion)->setPosition(rounded(below));
    handleAt(kClose)->setPosition(rounded(above));
    handleAt(kProportion)->setRotation(m_definition.getRotation());
    // The transform handles measure from the centre.
    for (int i : {kMove, kRotate, kScale, kProportion})
        static_cast<TpTransformManipulator*>(handleAt(i))->setTransformCenter(c);
}

void TpEllipseTool::placeOverlay()
{
    if (!m_ellipseImage)
        return;
    const TpEllipseDefinition::Size at = m_definition.getEllipseOffset();
    TpToolOverlays& overlays = TpToolOverlays::theOne();
    // The flag decides between adding and moving, so the picture is listed once however often this
    // runs.
    if (!m_overlayShown) {
        overlays.add(m_ellipseImage.get(), at.x, at.y);
        m_overlayShown = true;
    } else {
        overlays.move(m_ellipseImage.get(), at.x, at.y, true);
    }
}

void TpEllipseTool::updateEllipseImage()
{
    // Steps within a drag get the quick outline, everything else the full picture.
    m_renderer.setFastMode(m_manipulating);
    qo::Reference<ilVQMemoryImg> image = m_renderer.render();
    if (image) {
        // The swap needs the old picture as its key, so it comes before the assignment. If nothing
        // was rendered, the old picture stays on display.
        if (m_overlayShown)
            TpToolOverlays::theOne().swap(m_ellipseImage.get(), image.get());
        m_ellipseImage = image;
    }
    // The new shape may have changed the picture size, so the corner is computed again to keep the
    // centre in place.
    m_definition.calculateEllipseOffset();
    placeOverlay();
    updateHUD();
}

void TpEllipseTool::updateHUD()
{
    const Point& c = m_definition.getCenter();
    float x = c.x, y = c.y;
    TpCoords::convertToLayerStackCoords(x, y);
    const float leftOffset = m_definition.getLeftPoint().x - c.x;
    // The degree is the angle at which a circle would be seen as this ellipse, from semi-axes cut
    // to whole pixels. For 300 and 100 the arcsine is 70.5 degrees, cut to 70, so 20 is shown; a
    // circle gives 90.
    const int ia = int(std::fabs(leftOffset)), ib = int(std::fabs(m_definition.getBottomPoint().y - c.y));
    const int big = std::max(ia, ib), small = std::min(ia, ib);
    // A larger semi-axis below a pixel counts as a circle.
    int degree = 90;
    if (big > 0)
        degree = 90 - int(std::asin(std::sqrt(double(big) * big - double(small) * small) / big) * 180 / kPi);
    // A first axis whose left point lies right of the centre is shown with a minus sign.
    if (leftOffset > 0)
        degree = -degree;
    const float rotation = m_definition.getRotation();
    // The stored rotation is negative for clockwise turns, while the HUD counts clockwise from 0:
    // -30 shows as 30, and 30 as 330.
    const double shown = rotation <= 0 ? std::fabs(rotation) : 360 - rotation;
    char text[128];
    std::snprintf(text, sizeof text, "x, y: ( %i, %i )    Ellipse: %i\xC2\xB0    Rotation: %.0f\xC2\xB0", int(x),
                  int(y), degree, shown);
    setHUDText(text);
}

void TpEllipseTool::OnResize()
{
    if (!isActiveFlagSet())
        return;
    updateEllipseImage();
    updateManipulatorsPosition();
}

void TpEllipseTool::updateAxisImage()
{
    TpRazereVivaController* c = controller();
    // onRotate() calls this on each step, but the line belongs only to a drag of the rotate
    // handle.
    if (!c || m_activeManip != kRotate)
        return;
    int x = 0, y = 0, w = 0, h = 0;
    c->getClientRectangle(x, y, w, h);
    if (w <= 0 || h <= 0)
        return;
    // The shown angle, turned a quarter when the first axis is the longer:
    // the line marks the minor axis.
    const float rotation = m_definition.getRotation();
    double angle = rotation <= 0 ? std::fabs(rotation) : 360 - rotation;
    const Point& centre = m_definition.getCenter();
    if (std::fabs(m_definition.getLeftPoint().x - centre.x) > std::fabs(m_definition.getBottomPoint().y - centre.y)) {
        angle += 90;
        // Wraps the whole degrees and keeps the fraction: 300.5 + 90 = 390.5 becomes 30.5.
        angle = std::fmod(std::floor(angle), 360.0) + (angle - std::floor(angle));
    }
    const double slope = std::tan(angle * kPi / 180);
    // Near 90 and 270 degrees the tangent becomes huge, so a steep enough line is passed on as the
    // ruler's special vertical slope.
    const float lineSlope = std::fabs(slope) > 1e7 ? TpRulerLine::verticalSlope() : float(slope);
    TpGuideOutline::Points ends;
    TpRulerLine::ends(centre, lineSlope, w, h, ends);
    qo::Reference<ilVQMemoryImg> image = TpGuideOutline::newPicture(w, h);
    if (!TpGuideOutline::drawPoints(image.get(), ends, ends, false, false))
        return;
    TpToolOverlays& overlays = TpToolOverlays::theOne();
    // The first step of a drag adds the line and later ones replace it. If the drawing fails, the
    // previous line stays.
    if (m_axisImage)
        overlays.swap(m_axisImage.get(), image.get());
    else
        overlays.add(image.get(), 0, 0);
    m_axisImage = image;
}

void TpEllipseTool::removeAxisImage()
{
    if (m_axisImage)
        TpToolOverlays::theOne().remove(m_axisImage.get());
    m_axisImage = nullptr;
}

void TpEllipseTool::OnDownAction(const TpPenEvent& event)
{
    // Handles take the press first; only a press that hits none of them starts a stroke.
    if (pressHandle(event)) {
        if (m_activeManip == kRotate && isDraggingManip()) {
            // While the ellipse turns, only the move and rotate handles stay visible beside the
            // axis line. releasingHandle() shows the others again.
            for (int i : {kScale, kProportion, kClose})
                handleAt(i)->setVisibility(false);
            removeAxisImage();
            updateAxisImage();
            refresh();
        }
        return;
    }
    setHandlesVisible(false);
    showOutlineOnly(true);
    refresh();
    beginSnapStroke(event);
}

void TpEllipseTool::showOutlineOnly(bool on)
{
    if (!m_overlayShown)
        return;
    TpToolOverlays& overlays = TpToolOverlays::theOne();
    if (on) {
        // Held in a member of its own because the renderer replaces its outline on the next full
        // render, while the overlay must be swapped back by this same picture.
        m_strokeOutline = m_renderer.renderOutline();
        if (m_strokeOutline)
            overlays.swap(m_ellipseImage.get(), m_strokeOutline.get());
    } else if (m_strokeOutline) {
        // The full picture takes its place again. Without a preceding swap there is nothing to
        // undo and only the opacity is restored.
        overlays.swap(m_strokeOutline.get(), m_ellipseImage.get());
        m_strokeOutline = nullptr;
    }
    // The outline shows faintly while a stroke follows it.
    overlays.setOpacity(shownImage(), on ? kStrokeOpacity : 1.0f);
}

void TpEllipseTool::OnDragAction(const TpPenEvent& event)
{
    // A step that spoils the ellipse goes back to the shape before it.
    if (isDraggingManip())
        m_definition.recordLastPointsInfo();
    TpHandledGuide::OnDragAction(event);
}

void TpEllipseTool::releasingHandle(int index)
{
    if (index != kRotate)
        return;
    for (int i : {kScale, kProportion, kClose})
        handleAt(i)->setVisibility(true);
    removeAxisImage();
}

void TpEllipseTool::handleReleased()
{
    // Makes the shape just reached the base of the next drag, whose factors start again at 1.
    // After a drag from 300 to 600, a factor of 1.5 then gives 900; with the old base the ellipse
    // would jump to 450.
    const Point& c = m_definition.getCenter();
    m_definition.setScaleBaseX(c.x - m_definition.getLeftPoint().x);
    m_definition.setScaleBaseY(c.y - m_definition.getBottomPoint().y);
}

void TpEllipseTool::strokeEnded()
{
    setHandlesVisible(true);
    showOutlineOnly(false);
    refresh();
}

void TpEllipseTool::onManipulateBegin(const TpPenEvent&)
{
    m_manipulating = true;
    PaintCore.ClearBrushPreview(true, false);
    if (!PaintCore.IsDisplayFilterOverridden())
        PaintCore.OverrideDisplayFilter(true);
    showHUD(true);
}

void TpEllipseTool::onManipulateEnd(const TpPenEvent&)
{
    // Cleared before the update below, which would otherwise render in fast mode again and leave
    // out the decoration and the new stroke outline.
    m_manipulating = false;
    // Set by shape steps only: a plain move leaves the picture as it is and needs no render.
    if (m_ellipseChanged) {
        updateEllipseImage();
        refresh();
        m_ellipseChanged = false;
    }
    if (PaintCore.IsDisplayFilterOverridden())
        PaintCore.OverrideDisplayFilter(false);
    showHUD(false);
}

void TpEllipseTool::onMove(const HandlePoint& position)
{
    const Point& c = m_definition.getCenter();
    // Both defining points shift by the handle's distance from the old centre, so the semi-axes
    // stay the same. The existing picture is moved and not drawn again, which keeps this step
    // cheap.
    const float dx = position.x - c.x, dy = position.y - c.y;
    const Point l = m_definition.getLeftPoint(), b = m_definition.getBottomPoint();
    m_definition.setLeftPoint(Point(l.x + dx, l.y + dy));
    m_definition.setBottomPoint(Point(b.x + dx, b.y + dy));
    m_definition.calculateDragHandlePosition();
    updateManipulatorsPosition();
    updateHUD();
    m_definition.calculateEllipseOffset();
    placeOverlay();
    refresh();
}

void TpEllipseTool::onResetPosition()
{
    centerEllipseOnWindow();
    afterReset();
}

void TpEllipseTool::afterShapeStep()
{
    // A step that spoils the ellipse is undone at once.
    if (!m_definition.isValid()) {
        // Returns to the points OnDragAction() recorded before this step. Picture and handles were
        // not touched yet and still match them, so nothing needs redrawing.
        m_definition.recoverPointsInfo();
        return;
    }
    m_ellipseChanged = true;
    // The centre and opposite vertices must be current before the picture and the handles are
    // derived from them.
    m_definition.calculateDragHandlePosition();
    updateEllipseImage();
    updateManipulatorsPosition();
    refresh();
}

void TpEllipseTool::afterReset()
{
    m_definition.calculateDragHandlePosition();
    updateManipulatorsPosition();
    // Outside a drag m_manipulating is false, so a reset gets the full picture at once and needs
    // no change flag.
    updateEllipseImage();
    refresh();
}

void TpEllipseTool::onRotate(float angle)
{
    // The handle reports radians and the definition keeps degrees of opposite sign: pi / 6 is
    // stored as -30, which the HUD shows as 30.
    m_definition.setRotation(float(-angle * 180 / kPi));
    afterShapeStep();
    // Drawn after the step was accepted or undone, so the line follows the rotation actually kept.
    updateAxisImage();
}

void TpEllipseTool::onResetRotate()
{
    m_definition.setRotation(0);
    afterReset();
}

void TpEllipseTool::onScale(float factor)
{
    m_definition.onScale(factor);
    afterShapeStep();
}

void TpEllipseTool::onResetScale()
{
    const Point l = m_definition.getLeftPoint(), b = m_definition.getBottomPoint();
    // Makes a circle with the first semi-axis as radius: a left point of (400, 500) and a bottom x
    // of 700 put the bottom point at y 800. The y base becomes 400 - 700 = -300, the same centre
    // minus vertex that handleReleased() stores, so the next drag starts from the circle.
    m_definition.setBottomPoint(Point(b.x, l.y + (b.x - l.x)));
    m_definition.setScaleBaseY(l.x - b.x);
    afterReset();
}

void TpEllipseTool::onNonProportionChange(float factor)
{
    m_definition.onNonProportionChange(factor);
    afterShapeStep();
}

void TpEllipseTool::onResetNonProportion()
{
    const Point l = m_definition.getLeftPoint(), b = m_definition.getBottomPoint();
    // The counterpart of onResetScale(): the second semi-axis becomes the radius. A bottom point
    // of (700, 600) and a left y of 500 move the left point to x 600 and set the x base to 100.
    m_definition.setLeftPoint(Point(b.x - (b.y - l.y), l.y));
    m_definition.setScaleBaseX(b.y - l.y);
    afterReset();
}

void TpEllipseTool::onClose()
{
    exit();
}
