/*
 * Lays a template's picture over the view and pulls stroke points onto its outline. m_definition
 * holds the shape relative to its centre, and m_center places it on screen, so points are shifted
 * between the two on the way in and out. Handle signals change one or the other; shape changes go
 * through m_renderer to a new picture, while moves only shift the overlay. m_shownImage is the
 * picture the overlay list holds, either the full one or the outline, and has to be kept in step
 * with each swap. Handles, overlay and full picture last from performInit() to performExit(),
 * while template, place and shape outlive them.
 */
#include "TpFrenchCurveTool.h"

#include <cmath>

#include "PaintManager.h"
#include "TpDevuroToolManager.h"
#include "TpPenEvent.h"
#include "TpRazereVivaController.h"
#include "TpToolOverlays.h"
#include "agDispatch.h"
#include "agSplineEdit.h"
#include "ilVQMemoryImg.h"
#include "qoRTBFunction.h"

namespace {

using Point = TpBSplineCurveDefinition::Point;
using HandlePoint = TpManipulator::Point;
constexpr double kPi = 3.14159265358979323846;
constexpr float kStrokeOpacity = 0.3f;

HandlePoint offsetBy(const HandlePoint& c, float dx, float dy)
{
    return HandlePoint(c.x + int(dx + 0.5f), c.y + int(dy + 0.5f));
}

} // namespace

qoString::IString TpFrenchCurveSwitchManipulator::getIconName(EState state) const
{
    // Each template's handle shows the template it switches from.
    static const wchar_t* const kNames[3][2] = {
        {L"tool_French_Curve_Handle2.png", L"tool_French_Curve_Handle2_over.png"},
        {L"tool_French_Curve_Handle1.png", L"tool_French_Curve_Handle1_over.png"},
        {L"tool_French_Curve_Handle3.png", L"tool_French_Curve_Handle3_over.png"},
    };
    if (m_curve < 0 || m_curve > 2)
        return qoString::IString();
    switch (state) {
    case kNormal: return qoString::IString(kNames[m_curve][0]);
    case kOver:
    case kPressed: return qoString::IString(kNames[m_curve][1]);
    }
    return qoString::IString();
}

void TpFrenchCurveSwitchManipulator::setCurve(int c)
{
    // The template already held needs no reload, and an index outside 0 to 2 is ignored as it has
    // no pictures.
    if (c == m_curve || c < 0 || c > 2)
        return;
    m_curve = c;
    reloadImages();
}

void TpFrenchCurveSwitchManipulator::notifyDragEnd(const TpPenEvent& event)
{
    // The click counts only if the pen is lifted on the handle, so sliding off before release
    // cancels the switch.
    if (hitTest(event))
        sigClicked.send();
    TpManipulator::notifyDragEnd(event);
}

TpFrenchCurveTool::TpFrenchCurveTool(TpDevuroToolManager* manager) : TpHandledGuide(manager, kHandleCount, kClose)
{
    m_providers[0] = std::make_unique<TpFrenchCurve1DataProvider>();
    m_providers[1] = std::make_unique<TpFrenchCurve2DataProvider>();
    m_providers[2] = std::make_unique<TpFrenchCurve3DataProvider>();
}

TpFrenchCurveTool::~TpFrenchCurveTool()
{
    // Done in the body because the removal needs m_shownImage, which is released with the other
    // members afterwards.
    removeOverlay();
}

void TpFrenchCurveTool::OnResolutionChanged()
{
    if (!isActiveFlagSet())
        return;
    deleteHandles();
    // Has to come before the pictures are dropped: removeOverlay() finds the overlay through
    // m_shownImage.
    removeOverlay();
    m_curveImage = nullptr;
    m_shownImage = nullptr;
    initCurveImage();
    initManipulators();
    refresh();
}

void TpFrenchCurveTool::snapTo(float& x, float& y, AgSplineRef*)
{
    // The definition works around its own origin. With the centre at (400, 300), a pen at (450,
    // 310) is looked up as (50, 10), and the result is shifted back. If no snap point is found, x
    // and y stay as they came.
    float px = x - float(m_center.x), py = y - float(m_center.y);
    if (m_definition.calculateSnapPoint(px, py, 0)) {
        x = px + float(m_center.x);
        y = py + float(m_center.y);
    }
}

qo::Reference<AgSplineRef> TpFrenchCurveTool::getInterpCurve() const
{
    m_interpCurve = nullptr;
    qo::Reference<AgSplineRef> curve = m_definition.getCurve();
    // The copy is what gets moved to the screen position; translating the definition's own curve
    // would shift it further at each call and spoil snapTo(), which relies on it being centred.
    ag_spline* copy = curve && curve->object() ? ag_bs_copy(curve->object(), nullptr, nullptr) : nullptr;
    if (!copy)
        return nullptr;
    const double by[3] = {double(m_center.x), double(m_center.y), 0};
    ag_translate(copy, by);
    m_interpCurve = qo::Reference<AgSplineRef>(new AgSplineRef(qoAG::AGSharedHandle<ag_spline>(copy)));
    return m_interpCurve;
}

void TpFrenchCurveTool::performInit()
{
    // The template is built at first use, once the geometry library is set up.
    if (!m_definition.getCurve())
        m_definition.setDataProvider(m_providers[m_curveIndex].get());
    // The initial (-1, -1) stands for a guide not placed yet. A client area of 1000 by 700 gives
    // (500, 350); without a controller the size stays 0 and the centre becomes (0, 0). Later uses
    // keep the place the user chose.
    if (m_center.x < 0 && m_center.y < 0) {
        int x = 0, y = 0, w = 0, h = 0;
        if (TpRazereVivaController* c = TpRazereVivaController::currentRazereVivaController())
            c->getClientRectangle(x, y, w, h);
        m_center = HandlePoint(w / 2, h / 2);
    }
    m_renderer.reloadCurveImage();
    initCurveImage();
    initManipulators();
    m_resolution.follow(this, &TpFrenchCurveTool::OnResolutionChanged);
    switchedOn();
}

void TpFrenchCurveTool::performExit()
{
    m_resolution.stop();
    switchOff();
    // Leaving the outline mode also drops m_outlineImage; kept, it would be shown again at the
    // next use even if the template, its angle or its scale had changed.
    if (m_outlineOnly)
        toggleOutlineOnlyMode(false);
    removeOverlay();
    m_curveImage = nullptr;
    m_shownImage = nullptr;
    refresh();
}

void TpFrenchCurveTool::removeOverlay()
{
    if (m_overlayShown && m_shownImage)
        TpToolOverlays::theOne().remove(m_shownImage.get());
    m_overlayShown = false;
}

void TpFrenchCurveTool::placeOverlay()
{
    if (!m_shownImage || !m_curveImage)
        return;
    // The corner is taken from the full picture even while the outline is shown, so an outline of
    // another size would sit off centre. A 200 by 100 picture centred at (500, 350) goes to (400,
    // 300).
    const int x = m_center.x - m_curveImage->getWidth() / 2, y = m_center.y - m_curveImage->getHeight() / 2;
    TpToolOverlays& overlays = TpToolOverlays::theOne();
    if (!m_overlayShown) {
        overlays.add(m_shownImage.get(), x, y);
        m_overlayShown = true;
    } else {
        overlays.move(m_shownImage.get(), x, y, true);
    }
}

void TpFrenchCurveTool::initCurveImage()
{
    m_renderer.setFastMode(false);
    if (qo::Reference<ilVQMemoryImg> image = m_renderer.render()) {
        // The old overlay is taken off while m_shownImage still names it, and only once a new
        // picture exists; a failed render changes nothing.
        removeOverlay();
        m_curveImage = image;
        m_shownImage = image;
        placeOverlay();
    }
}

void TpFrenchCurveTool::updateCurveImage()
{
    // During a drag the fast mode is used for each step; onManipulateEnd() draws once more without
    // it.
    m_renderer.setFastMode(m_manipulating);
    qo::Reference<ilVQMemoryImg> image = m_renderer.render();
    // A picture the engine could not make leaves the last one shown.
    if (!image)
        return;
    // Both comparisons need the old m_curveImage, so it is replaced last. While the outline is
    // shown, only the hidden full picture changes, and it appears when the outline mode ends.
    if (m_overlayShown && m_shownImage == m_curveImage)
        TpToolOverlays::theOne().swap(m_curveImage.get(), image.get());
    if (m_shownImage == m_curveImage)
        m_shownImage = image;
    m_curveImage = image;
    placeOverlay();
}

void TpFrenchCurveTool::initManipulators()
{
    using Pen = qoRTB::FunctionArgMember<const TpPenEvent&, TpFrenchCurveTool>;
    using Factor = qoRTB::FunctionArgMember<float, TpFrenchCurveTool>;
    using Void = qoRTB::FunctionVoidMember<TpFrenchCurveTool>;
    // Only the move, rotate and scale handles get these callbacks; switch, flip and close act at
    // once and have no drag state to set up.
    const auto dragging = [this](TpManipulator& handle) {
        handle.sigDragBegin.addCallback(new Pen(this, &TpFrenchCurveTool::onManipulateBegin), m_signalClient);
        handle.sigDragEnd.addCallback(new Pen(this, &TpFrenchCurveTool::onManipulateEnd), m_signalClient);
    };
    auto move = std::make_unique<TpMoveManipulator>();
    move->create();
    move->setMargin(move->getSize().x / 2 + 6);
    dragging(*move);
    move->sigMove.addCallback(
        new qoRTB::FunctionArgMember<const HandlePoint&, TpFrenchCurveTool>(this, &TpFrenchCurveTool::onMove),
        m_signalClient);
    move->sigMoveBegin.addCallback(new Void(this, &TpFrenchCurveTool::onMoveBegin), m_signalClient);
    move->sigMoveEnd.addCallback(new Void(this, &TpFrenchCurveTool::onMoveEnd), m_signalClient);
    auto rotate = std::make_unique<TpRotateManipulator>();
    rotate->create();
    dragging(*rotate);
    rotate->sigRotate.addCallback(new Factor(this, &TpFrenchCurveTool::onRotate), m_signalClient);
    rotate->sigResetRotation.addCallback(new Void(this, &TpFrenchCurveTool::onResetRotate), m_signalClient);
    auto scale = std::make_unique<TpScaleManipulator>();
    scale->create();
    dragging(*scale);
    scale->sigScale.addCallback(new Factor(this, &TpFrenchCurveTool::onScale), m_signalClient);
    scale->sigResetScale.addCallback(new Void(this, &TpFrenchCurveTool::onResetScale), m_signalClient);
    auto change = std::make_unique<TpFrenchCurveSwitchManipulator>();
    change->create();
    change->setCurve(m_curveIndex);
    change->sigClicked.addCallback(new Void(this, &TpFrenchCurveTool::onSwitchCurve), m_signalClient);
    auto flip = std::make_unique<TpFlipManipulator>();
    flip->create();
    flip->setMargin(flip->getSize().x / 2 - 6);
    flip->sigFlip.addCallback(new Void(this, &TpFrenchCurveTool::onFlip), m_signalClient);
    auto close = std::make_unique<TpCloseManipulator>();
    close->create();
    close->setMargin(flip->getSize().x / 2 - 6);
    close->sigClose.addCallback(new Void(this, &TpFrenchCurveTool::onClose), m_signalClient);
    setHandle(kMove, std::move(move));
    setHandle(kRotate, std::move(rotate));
    setHandle(kScale, std::move(scale));
    setHandle(kSwitch, std::move(change));
    setHandle(kFlip, std::move(flip));
    setHandle(kClose, std::move(close));
    updateManipulatorsPosition();
}

void TpFrenchCurveTool::updateManipulatorsPosition()
{
    // The handles are set together, so the move handle stands for them all; a resize while there
    // are none does nothing.
    if (!handleAt(kMove))
        return;
    const int k = TpGuideOutline::resolutionFactor();
    const float r = m_definition.getRotate();
    Point p1, p2, p3, p4;
    m_definition.getBounds(20 * k, p1, p2, p3, p4);
    handleAt(kMove)->setPosition(m_center);
    handleAt(kRotate)->setPosition(offsetBy(m_center, p3.x, p3.y));
    handleAt(kScale)->setPosition(offsetBy(m_center, p2.x, p2.y));
    handleAt(kFlip)->setPosition(offsetBy(m_center, p1.x, p1.y));
    // The shape's angle is in radians and the handle's in degrees with the opposite sign: a
    // rotation of pi / 6 sets -30.
    handleAt(kFlip)->setRotation(float(-r * 180 / kPi));
    // The switch handle lies a quarter turn on from the shape's angle, beyond the corner distance.
    // With p1 at (30, 40), k of 1 and no rotation, out is 50 + 40 = 90 and the offset is (0, 90).
    const float out = std::hypot(p1.x, p1.y) + float(40 * k);
    const float a = r + float(kPi / 2);
    handleAt(kSwitch)->setPosition(offsetBy(m_center, out * std::cos(a), out * std::sin(a)));
    handleAt(kClose)->setPosition(offsetBy(m_center, p4.x, p4.y));
}

void TpFrenchCurveTool::toggleOutlineOnlyMode(bool on)
{
    if (on) {
        // The outline is rendered once and reused until the mode is switched off, so calling this
        // again while on costs no new render.
        if (!m_outlineImage)
            m_outlineImage = m_renderer.renderOutline();
        if (m_curveImage && m_outlineImage && m_shownImage != m_outlineImage) {
            if (m_overlayShown)
                TpToolOverlays::theOne().swap(m_shownImage.get(), m_outlineImage.get());
            m_shownImage = m_outlineImage;
        }
    } else {
        if (m_curveImage && m_outlineImage && m_shownImage != m_curveImage) {
            if (m_overlayShown)
                TpToolOverlays::theOne().swap(m_shownImage.get(), m_curveImage.get());
            m_shownImage = m_curveImage;
        }
        // Released only after the swap above, which still needs the outline's pointer to find the
        // overlay.
        m_outlineImage = nullptr;
    }
    // Set even when no outline could be made and the full picture stayed, since strokeEnded()
    // relies on it to bring the handles back.
    m_outlineOnly = on;
}

void TpFrenchCurveTool::OnResize()
{
    updateManipulatorsPosition();
}

void TpFrenchCurveTool::OnDownAction(const TpPenEvent& event)
{
    if (pressHandle(event))
        return;
    beginSnapStroke(event);
    setHandlesVisible(false);
    toggleOutlineOnlyMode(true);
    // Comes after the toggle so that the fading applies to the picture now in the overlay list.
    if (m_overlayShown && m_shownImage)
        TpToolOverlays::theOne().setOpacity(m_shownImage.get(), kStrokeOpacity);
    refresh();
}

void TpFrenchCurveTool::strokeEnded()
{
    // The flag set at pen down tells that a snapped stroke hid the handles; without it there is
    // nothing to restore.
    if (!m_outlineOnly)
        return;
    setHandlesVisible(true);
    toggleOutlineOnlyMode(false);
    if (m_overlayShown && m_shownImage)
        TpToolOverlays::theOne().setOpacity(m_shownImage.get(), 1.0f);
    refresh();
}

void TpFrenchCurveTool::onManipulateBegin(const TpPenEvent&)
{
    m_manipulating = true;
    PaintCore.ClearBrushPreview(true, false);
    if (!PaintCore.IsDisplayFilterOverridden())
        PaintCore.OverrideDisplayFilter(true);
    // The index test guards the cast: the switch handle, for one, is a plain TpManipulator and has
    // no transform centre.
    if (m_activeManip == kMove || m_activeManip == kRotate || m_activeManip == kScale)
        static_cast<TpTransformManipulator*>(handleAt(m_activeManip))
            ->setTransformCenter(TpTransformManipulator::FloatPoint(float(m_center.x), float(m_center.y)));
    // Ratios are measured from the start of the drag, so they must not compound: from a scale of
    // 2, steps of 1.1 and 1.2 give 2.2 and 2.4.
    if (m_activeManip == kScale)
        m_scaleAtDragStart = m_definition.getScale();
}

void TpFrenchCurveTool::onManipulateEnd(const TpPenEvent&)
{
    // Cleared before the redraw, or updateCurveImage() would pick the fast mode again and leave
    // the coarse picture standing.
    m_manipulating = false;
    if (m_curveChanged) {
        updateCurveImage();
        refresh();
        m_curveChanged = false;
    }
    if (PaintCore.IsDisplayFilterOverridden())
        PaintCore.OverrideDisplayFilter(false);
}

void TpFrenchCurveTool::onMoveBegin()
{
    toggleOutlineOnlyMode(true);
    refresh();
}

void TpFrenchCurveTool::onMoveEnd()
{
    toggleOutlineOnlyMode(false);
    refresh();
}

void TpFrenchCurveTool::onMove(const HandlePoint& position)
{
    // The shape is relative to the centre, so a move needs no render, only new places for the
    // handles and the overlay.
    m_center = position;
    updateManipulatorsPosition();
    placeOverlay();
    refresh();
}

void TpFrenchCurveTool::afterChange()
{
    updateManipulatorsPosition();
    updateCurveImage();
    refresh();
}

void TpFrenchCurveTool::onRotate(float angle)
{
    // A false result ends the step here, without a redraw and without marking the curve for the
    // final one.
    if (!m_definition.setRotate(angle))
        return;
    m_curveChanged = true;
    afterChange();
}

void TpFrenchCurveTool::onResetRotate()
{
    if (m_definition.resetRotate())
        afterChange();
}

void TpFrenchCurveTool::onScale(float ratio)
{
    if (!m_definition.setScale(ratio * m_scaleAtDragStart))
        return;
    m_curveChanged = true;
    afterChange();
}

void TpFrenchCurveTool::onResetScale()
{
    if (m_definition.resetScale())
        afterChange();
}

void TpFrenchCurveTool::onSwitchCurve()
{
    // Steps round the three templates: from the first one shown, 1, to 2, then 0, then 1 again.
    m_curveIndex = (m_curveIndex + 1) % 3;
    // The definition gets a bare pointer. The providers belong to the tool and are declared before
    // the definition, so they outlive it, and each keeps its own flip across switches.
    m_definition.setDataProvider(m_providers[m_curveIndex].get());
    updateManipulatorsPosition();
    static_cast<TpFrenchCurveSwitchManipulator*>(handleAt(kSwitch))->setCurve(m_curveIndex);
    // The renderer has to reload before the update below, which renders with what it holds.
    m_renderer.reloadCurveImage();
    updateCurveImage();
    refresh();
}

void TpFrenchCurveTool::onFlip()
{
    // Only the picture is drawn again; the handles stay where they are.
    m_definition.mirror();
    updateCurveImage();
    refresh();
}

void TpFrenchCurveTool::onClose()
{
    exit();
}
