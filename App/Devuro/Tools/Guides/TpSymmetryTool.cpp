/*
 * Runs mirror and radial symmetry, with handles that move the centre, turn the sectors and close
 * the tool. Starting, stopping and moving the centre are recorded as a TpSymmetryAction; the
 * perform and set methods then change the engine, the document and the tool's flags. Turning the
 * sectors writes to the document directly during the drag. After a change updateSymmetry() brings
 * handles, lines, canvas and options bar into step. The rotate handle's place is kept in
 * image-plane points, but the overlay lines in screen points, so they must be rebuilt when the
 * view changes.
 */
#include "TpSymmetryTool.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "HDImageUtil.h"
#include "LayerStackTransform.h"
#include "PaintManager.h"
#include "Symmetry.h"
#include "TpCanvasNeighbours.h"
#include "TpCoords.h"
#include "TpDevuroDocument.h"
#include "TpDevuroToolManager.h"
#include "TpDocumentManager.h"
#include "TpLocalizedTexts.h"
#include "TpManipulatorHandles.h"
#include "TpPenEvent.h"
#include "TpRazereVivaController.h"
#include "TpShapeToolsEntry.h"
#include "TpSymmetryAction.h"
#include "TpSymmetryOptionsController.h"
#include "qoLinearQueries.h"
#include "qoPlaybackManager.h"
#include "qoRTBFunction.h"
#include "qoUserPreferenceTypes.h"

namespace {

const int kCurrentStack = -2;
const int kMinSections = 2, kMaxSections = 16, kDefaultSections = 6;
const float kRadiansPerDegree = 0.017453292f;
const float kTwoPi = 6.2831855f;
const double kPi = 3.14159265358979323846;
const double kHalfPi = kPi / 2;
// Reset types that include the tool's preference.
const unsigned kResetToolPreferences = 8;

using Point = TpTool::Point;
using Params = TpSymmetryAction::SymmetryActionParms;

TpDevuroDocument* document()
{
    return TpDocumentManager::theOne()->currentDevuroDocument();
}

TpRazereVivaController* view()
{
    return TpRazereVivaController::currentRazereVivaController();
}

void record(const Params& parms)
{
    qoPlaybackManager::instance()->addAction(new TpSymmetryAction(parms), true);
}

Symmetry& engine()
{
    return *PaintCore.GetSymmetry();
}

// The document keeps its angle in degrees; the result is in radians, so 90 gives about 1.571.
// Without a document the view counts as unrotated.
float viewRotation()
{
    TpDevuroDocument* d = document();
    return d ? d->GetLayerStackTransform().m_angle * kRadiansPerDegree : 0.0f;
}

// Into [0, 2π] by one turn at most.
float wrapped(float a)
{
    if (a < 0)
        a += kTwoPi;
    else if (a > kTwoPi)
        a -= kTwoPi;
    // Exactly 2π stays 2π, so code that looks for the horizontal must test for both 0 and 2π. The
    // input must lie within one turn of the range: 7 becomes about 0.717, but 13 only falls to
    // about 6.717.
    return a;
}

// A proxy running on the stack ends, and the view draws everything anew.
void redrawCanvas()
{
    if (PaintCore.InProxy(kCurrentStack))
        PaintCore.EndProxy(kCurrentStack);
    if (TpRazereVivaController* v = view())
        v->redrawAllNoDamage();
}

int margin()
{
    return HDImageUtil::isRazereVivaHD() ? 100 : 50;
}

// Goes through layer-stack coordinates as the middle step; screenToImagePlane() takes the same two
// steps backwards.
Point imagePlaneToScreen(Point p)
{
    TpCoords::convertImagePlaneToLayerStackCoords(p.x, p.y);
    TpCoords::convertToScreenCoords(p.x, p.y);
    return p;
}

Point screenToImagePlane(Point p)
{
    TpCoords::convertToLayerStackCoords(p.x, p.y);
    TpCoords::convertLayerStackToImagePlaneCoords(p.x, p.y);
    return p;
}

Point engineCentre()
{
    const qoLinear::Point2Flt& c = engine().getSymmetryCenter();
    return Point(c.x, c.y);
}

// The direction of the first sector line, in radians and without the view's rotation; code that
// works on the screen adds viewRotation(). Without a document it is a quarter turn.
float orientation()
{
    TpDevuroDocument* d = document();
    return d ? d->getRadialSymmetryOrientation() : float(kHalfPi);
}

int clampedSections(int n)
{
    return std::clamp(n, kMinSections, kMaxSections);
}

// Returned by reference, so an assignment to the result changes the preference itself.
bool& stopAtCenterPreference()
{
    static bool* stop = qoUserPreferenceBool::sCreate(L"Default symmetry stop at center", false, 0);
    return *stop;
}

void showHud(const char* text)
{
    TpCanvasNeighbours::theOne().showHUDText(qoString::IString(text, qoString::UTF8));
}

TpManipulator::Point pixel(Point p)
{
    return TpManipulator::Point(int(p.x), int(p.y));
}

} // namespace

// The section count is clamped before the engine sees it: a stored 40 becomes 16. The reset
// handler registered here is revoked in the destructor, as it holds a plain pointer to this tool.
TpSymmetryTool::TpSymmetryTool(TpDevuroToolManager* manager)
    : TpTool(manager, true),
      m_optionsController(std::make_unique<TpSymmetryOptionsController>(this)),
      m_sectionsPreference(qoUserPreferenceInt::sCreate(L"Radial Symmetry Sections", int32_t(kDefaultSections), 0)),
      m_rotateManipPos(FLT_MAX, FLT_MAX)
{
    // A stored count out of range reaches neither the tool nor the engine.
    *m_sectionsPreference = clampedSections(*m_sectionsPreference);
    engine().setRadialSections(*m_sectionsPreference);
    m_resolution.follow(this, &TpSymmetryTool::OnResolutionChanged);
    qoPersistentData::registerResetHandler(this);
}

TpSymmetryTool::~TpSymmetryTool()
{
    qoPersistentData::revokeResetHandler(this);
    connectSignals(false);
}

// Only records the start; performInit() does the work. The action type is a set of bits, the start
// plus one for each mode that was on, and the fields carry the same modes as values.
bool TpSymmetryTool::init()
{
    Params p;
    p.actionType = TpSymmetryAction::kInit | (m_xSymmetry ? TpSymmetryAction::kXSymmetry : 0) |
                   (m_ySymmetry ? TpSymmetryAction::kYSymmetry : 0) |
                   (m_radialSymmetry ? TpSymmetryAction::kRadialSymmetry : 0);
    p.xSymmetry = m_xSymmetry;
    p.ySymmetry = m_ySymmetry;
    p.radialSymmetry = m_radialSymmetry;
    record(p);
    return true;
}

bool TpSymmetryTool::exit()
{
    Params p;
    p.actionType = TpSymmetryAction::kExit;
    record(p);
    return true;
}

// m_connected keeps a second connect from adding the handlers twice, which would run each of them
// twice per signal. Without a manager nothing changes, the flag included.
void TpSymmetryTool::connectSignals(bool connect)
{
    TpDevuroToolManager* manager = TpDevuroToolManager::existing();
    if (!manager || connect == m_connected)
        return;
    if (connect) {
        using Handler = qoRTB::FunctionArgMember<const TpPenEvent&, TpSymmetryTool>;
        manager->sigPenUp.addCallback(new Handler(this, &TpSymmetryTool::OnPenUp), m_signalClient);
        manager->sigPenMoveInAir.addCallback(new Handler(this, &TpSymmetryTool::OnPenMoveInAir), m_signalClient);
        manager->sigViewResized.addCallback(
            new qoRTB::FunctionVoidMember<TpSymmetryTool>(this, &TpSymmetryTool::OnResize), m_signalClient);
    } else {
        for (qoRTB::SignalBase* signal : std::initializer_list<qoRTB::SignalBase*>{
                 &manager->sigPenUp, &manager->sigPenMoveInAir, &manager->sigViewResized})
            signal->disconnectInstance(this);
    }
    m_connected = connect;
}

// A running tool is stopped and started again, because performExit() deletes the handles and
// performInit() creates them anew with sizes and minimum distance measured afresh.
void TpSymmetryTool::OnResolutionChanged()
{
    if (!isActiveFlagSet())
        return;
    exit();
    init();
}

void TpSymmetryTool::performInit()
{
    // The view may have come after the tool, or be another: the start
    // listens to the current one.
    m_resolution.follow(this, &TpSymmetryTool::OnResolutionChanged);
    m_overlayOpacity = 1.0f;
    // The engine gets the remembered modes first, since createSymmetryOverlay() asks the engine,
    // and not the members, which lines to build.
    engine().setXSymmetry(m_xSymmetry);
    engine().setYSymmetry(m_ySymmetry);
    engine().setRadialSymmetry(m_radialSymmetry);
    createSymmetryOverlay();
    connectSignals(true);
    initManipulator();
    setActive();
    redrawCanvas();
    activeToolPaletteIcon(true);
    m_optionsController->syncMode();
    m_optionsController->activateOptionsPanel();
    showOrHideManipulators(true);
}

void TpSymmetryTool::performExit()
{
    connectSignals(false);
    // The modes are read back before the engine is switched off. In the other order the members
    // would all become false, and the next start would have no symmetry to restore.
    m_xSymmetry = engine().getXSymmetry();
    m_ySymmetry = engine().getYSymmetry();
    m_radialSymmetry = engine().getRadialSymmetry();
    engine().setXSymmetry(false);
    engine().setYSymmetry(false);
    engine().setRadialSymmetry(false);
    deleteManipulators();
    setInActive();
    if (TpRazereVivaController* v = view())
        v->redrawAllNoDamage();
    activeToolPaletteIcon(false);
    m_optionsController->deactivateOptionsPanel();
    m_xLine.clear();
    m_yLine.clear();
    m_radialLines.clear();
}

// Asks the engine and not the member: after performExit() this is false, although m_xSymmetry
// still remembers the mode for the next start. The next two methods do the same.
bool TpSymmetryTool::isXSymmetry() const
{
    return engine().getXSymmetry();
}

bool TpSymmetryTool::isYSymmetry() const
{
    return engine().getYSymmetry();
}

bool TpSymmetryTool::isRadialSymmetry() const
{
    return engine().getRadialSymmetry();
}

// False without a document, whatever the preference holds.
bool TpSymmetryTool::stopAtCenter() const
{
    return document() && stopAtCenterPreference();
}

int TpSymmetryTool::getRadialSymmetrySections() const
{
    return engine().getRadialSections();
}

// The count from the preference, which the options bar shows; setRadialSymmetrySections() writes
// the same number here and to the engine.
int TpSymmetryTool::getLastRadialSymmetrySections() const
{
    return *m_sectionsPreference;
}

// The tool keeps ownership. The result is null before initManipulator() and after
// deleteManipulators(), so callers test it.
TpManipulator* TpSymmetryTool::handle(Handle which) const
{
    switch (which) {
    case kCenter:
        return m_centerHandle.get();
    case kRotate:
        return m_rotateHandle.get();
    case kClose:
        return m_closeHandle.get();
    default:
        return nullptr;
    }
}

// Creates all three handles together, so elsewhere a test of m_centerHandle stands for the three.
// Existing handles are kept, which also avoids connecting their signals again.
void TpSymmetryTool::initManipulator()
{
    if (m_centerHandle)
        return;
    using PenHandler = qoRTB::FunctionArgMember<const TpPenEvent&, TpSymmetryTool>;
    using VoidHandler = qoRTB::FunctionVoidMember<TpSymmetryTool>;
    m_centerHandle = std::make_unique<TpCenterManipulator>();
    m_centerHandle->create();
    m_centerHandle->setAdjustOffset(false);
    m_centerHandle->sigDragBegin.addCallback(new PenHandler(this, &TpSymmetryTool::onManipulatorDragBegin),
                                             m_signalClient);
    m_centerHandle->sigDragMove.addCallback(new PenHandler(this, &TpSymmetryTool::onManipulatorDragMove),
                                            m_signalClient);
    m_centerHandle->sigResetPosition.addCallback(new VoidHandler(this, &TpSymmetryTool::setDefaultCenter),
                                                 m_signalClient);
    m_rotateHandle = std::make_unique<TpRotateManipulator>();
    m_rotateHandle->setUseSmallIcons(true);
    m_rotateHandle->create();
    m_rotateHandle->setAdjustOffset(false);
    m_rotateHandle->sigDragBegin.addCallback(new PenHandler(this, &TpSymmetryTool::onManipulatorDragBegin),
                                             m_signalClient);
    m_rotateHandle->sigDragMove.addCallback(new PenHandler(this, &TpSymmetryTool::onManipulatorDragMove),
                                            m_signalClient);
    m_rotateHandle->sigRotate.addCallback(
        new qoRTB::FunctionArgMember<float, TpSymmetryTool>(this, &TpSymmetryTool::onRotate), m_signalClient);
    m_rotateHandle->sigResetRotation.addCallback(new VoidHandler(this, &TpSymmetryTool::onResetRotation),
                                                 m_signalClient);
    m_closeHandle = std::make_unique<TpCloseManipulator>();
    m_closeHandle->create();
    m_closeHandle->sigClose.addCallback(new VoidHandler(this, &TpSymmetryTool::onManipulatorClose), m_signalClient);
    const TpManipulator::Size c = m_centerHandle->getSize(), r = m_rotateHandle->getSize();
    const double w = (c.x + r.x) / 2.0, h = (c.y + r.y) / 2.0;
    // Half the diagonal of the two handles' average size, as the least distance between their
    // positions. Two handles of 40 by 40 give w = h = 40 and a distance of about 28.3.
    m_rotateManipMinDistance = float(0.5 * std::sqrt(w * w + h * h));
    updateManipulatorsPosition();
}

void TpSymmetryTool::deleteManipulators()
{
    m_activeManip = -1;
    m_centerHandle.reset();
    m_rotateHandle.reset();
    m_closeHandle.reset();
}

// Handles show only while the symmetry is visible and unlocked. The centre handle also needs some
// mode to be on and the rotate handle radial mode; the close handle needs neither.
void TpSymmetryTool::showOrHideManipulators(bool show)
{
    if (!m_centerHandle)
        return;
    const bool shown = m_visible && !m_locked && show;
    m_centerHandle->setVisibility(shown && (m_xSymmetry || m_ySymmetry || m_radialSymmetry));
    m_rotateHandle->setVisibility(shown && m_radialSymmetry);
    m_closeHandle->setVisibility(shown);
}

void TpSymmetryTool::updateManipulatorsPosition()
{
    TpRazereVivaController* v = view();
    if (!v || !document() || !m_centerHandle)
        return;
    const int W = v->widthInPixel(), H = v->heightInPixel(), m = margin();
    // The close handle sits in the corner at the view's full width and height, moved in by the
    // margin: 50 pixels, or 100 in HD.
    m_closeHandle->setPosition(TpManipulator::Point(W - m, H - m));
    const Point centre = engineCentre();
    const Point screen = imagePlaneToScreen(centre);
    m_centerHandle->setPosition(pixel(screen));
    if (!m_radialSymmetry)
        return;
    // FLT_MAX in x marks a rotate handle that has no place yet. Its first place is a quarter of
    // the view's shorter side from the centre, 150 pixels in a view of 800 by 600.
    if (m_rotateManipPos.x == FLT_MAX) {
        updateRotateManipPositionByOrientation(screen, 0.25f * float(std::min(W, H)));
    } else {
        // A handle already placed keeps its distance from the centre, but its direction is taken
        // anew from the document's orientation. This is how it follows a rotation.
        const double d = std::hypot(double(m_rotateManipPos.x) - centre.x, double(m_rotateManipPos.y) - centre.y);
        const double a = orientation();
        m_rotateManipPos = Point(float(centre.x + d * std::cos(a)), float(centre.y + d * std::sin(a)));
    }
    m_rotateHandle->setPosition(pixel(imagePlaneToScreen(m_rotateManipPos)));
}

// The distance is in screen pixels. A negative one means "keep the present distance", or a quarter
// of the shorter view side when the handle has no place yet; without a view there is then nothing
// to measure and the handle stays unplaced.
void TpSymmetryTool::updateRotateManipPositionByOrientation(Point screenCentre, float distance)
{
    TpRazereVivaController* v = view();
    if (distance < 0) {
        if (m_rotateManipPos.x != FLT_MAX) {
            const Point placed = imagePlaneToScreen(m_rotateManipPos);
            distance = std::hypot(placed.x - screenCentre.x, placed.y - screenCentre.y);
        } else if (v) {
            distance = 0.25f * float(std::min(v->widthInPixel(), v->heightInPixel()));
        } else {
            return;
        }
    }
    const double d = std::max(m_rotateManipMinDistance, distance);
    const double angle = wrapped(orientation() + viewRotation());
    Point pos(float(screenCentre.x + d * std::cos(angle)), float(screenCentre.y + d * std::sin(angle)));
    // The view's edge is applied on the screen, where it is known; the result is stored in
    // image-plane points so that it holds when the view moves.
    adjustRotateManipPos(screenCentre, pos, true);
    m_rotateManipPos = screenToImagePlane(pos);
}

// Pulls the handle inside the view along the line through the centre at the present orientation.
// With the centre at (400, 300), a 45 degree line and a 50 pixel margin in a view of 800 by 600,
// (700, 600) has its y cut to 550, and x becomes 250 / 1 + 400 = 650.
void TpSymmetryTool::adjustRotateManipPos(Point centre, Point& pos, bool withMargin) const
{
    TpRazereVivaController* v = view();
    if (!v)
        return;
    const double angle = wrapped(orientation() + viewRotation());
    const float c = float((withMargin ? 50 : 0) * (HDImageUtil::isRazereVivaHD() ? 2 : 1));
    const float W = float(v->widthInPixel()), H = float(v->heightInPixel());
    const auto near = [angle](double value) { return std::fabs(angle - value) < 1e-6; };
    if (pos.x < c || pos.x > W - c) {
        pos.x = std::clamp(pos.x, c, W - c);
        // On a vertical line tan has no usable value, so y stays as it is.
        if (!near(kHalfPi) && !near(3 * kHalfPi))
            pos.y = float((pos.x - centre.x) * std::tan(angle) + centre.y);
    }
    if (pos.y < c || pos.y > H - c) {
        pos.y = std::clamp(pos.y, c, H - c);
        // Along the horizontal, tan is 0: the x stays.
        if (!near(0) && !near(kPi) && !near(2 * kPi))
            pos.x = float((pos.y - centre.y) / std::tan(angle) + centre.x);
    }
    // Puts the point exactly on the line, using only its distance from the centre. The minimum
    // distance is applied last and so takes precedence over the view's edge.
    const double d = std::max(double(m_rotateManipMinDistance), double(std::hypot(pos.x - centre.x, pos.y - centre.y)));
    pos = Point(float(centre.x + d * std::cos(angle)), float(centre.y + d * std::sin(angle)));
}

// The first visible handle hit takes the pen, in the order centre, rotate, close, which decides
// where they overlap. True claims the event, and the handle's own work follows in
// onHandleDeferPenDown().
bool TpSymmetryTool::OnPenDown(const TpPenEvent& event)
{
    const std::array<TpManipulator*, kHandleCount> handles{m_centerHandle.get(), m_rotateHandle.get(),
                                                            m_closeHandle.get()};
    for (int i = 0; i < kHandleCount; ++i)
        if (handles[i] && handles[i]->isVisible() && handles[i]->hitTest(event)) {
            m_activeManip = i;
            deferPenDown(event);
            return true;
        }
    m_activeManip = -1;
    if (m_visible) {
        if (TpRazereVivaController* v = view()) {
            // The pen went down beside the handles, so the lines fade to half while it is down;
            // OnPenUp() restores them. The false below leaves the event to others.
            m_overlayOpacity = 0.5f;
            v->redrawAllNoDamage();
        }
    }
    return false;
}

// Claims the drag only when the pen went down on a handle.
bool TpSymmetryTool::OnPenDrag(const TpPenEvent& event)
{
    if (m_activeManip < 0)
        return false;
    deferPenDrag(event);
    return true;
}

void TpSymmetryTool::OnPenUp(const TpPenEvent& event)
{
    if (m_visible) {
        if (TpRazereVivaController* v = view()) {
            m_overlayOpacity = 1.0f;
            v->redrawAllNoDamage();
        }
    }
    deferPenUp(event);
    m_activeManip = -1;
}

void TpSymmetryTool::onHandleDeferPenDown(const TpPenEvent& event)
{
    PaintCore.ClearBrushPreview(true, false);
    m_lastDragPos = Point(event.m_x * event.m_viewScale, event.m_y * event.m_viewScale);
    TpManipulator* active = m_activeManip >= 0 ? handle(Handle(m_activeManip)) : nullptr;
    if (!active)
        return;
    // The active index is cleared only after doubleClick(), because onResetRotation() ignores a
    // reset that arrives while the rotate handle is not the active one. A double click starts no
    // drag.
    if (checkDoubleClick(true)) {
        active->doubleClick();
        m_activeManip = -1;
    } else {
        active->beginDrag(event);
    }
}

void TpSymmetryTool::onHandleDeferPenDrag(const TpPenEvent& event)
{
    if (TpManipulator* active = m_activeManip >= 0 ? handle(Handle(m_activeManip)) : nullptr)
        active->doDrag(event);
}

void TpSymmetryTool::onHandleDeferPenUp(const TpPenEvent& event)
{
    // A double click began no drag, so there is none to end.
    if (m_isDoubleClick)
        return;
    if (TpManipulator* active = m_activeManip >= 0 ? handle(Handle(m_activeManip)) : nullptr)
        active->endDrag(event);
    m_activeManip = -1;
    TpCanvasNeighbours::theOne().hideHUDText();
}

// Highlights the handle under a hovering pen and returns the others to normal.
void TpSymmetryTool::OnPenMoveInAir(const TpPenEvent& event)
{
    for (TpManipulator* h : {handle(kCenter), handle(kRotate), handle(kClose)})
        if (h)
            h->updateState(h->hitTest(event) ? TpManipulator::kOver : TpManipulator::kNormal);
}

// Lines and handle positions depend on the view's size, so an active tool works them all out
// again.
void TpSymmetryTool::OnResize()
{
    if (isActiveFlagSet())
        updateSymmetry(true);
    if (m_visible)
        m_overlayOpacity = 1.0f;
}

// The handle being dragged is given the symmetry centre in screen points as its fixed point; the
// drag itself then reports relative to the tool's present centre.
void TpSymmetryTool::onManipulatorDragBegin(const TpPenEvent&)
{
    const Point screen = imagePlaneToScreen(engineCentre());
    if (m_activeManip == kCenter)
        m_centerHandle->setTransformCenter(screen);
    else if (m_activeManip == kRotate)
        m_rotateHandle->setTransformCenter(screen);
}

void TpSymmetryTool::onManipulatorDragMove(const TpPenEvent& event)
{
    const Point p(event.m_x * event.m_viewScale, event.m_y * event.m_viewScale);
    // Moves of less than a pixel on both axes are dropped without updating m_lastDragPos, so slow
    // movement adds up: after two steps of 0.6 pixel the distance is 1.2 and the move counts.
    if (std::fabs(p.x - m_lastDragPos.x) < 1 && std::fabs(p.y - m_lastDragPos.y) < 1)
        return;
    m_lastDragPos = p;
    if (m_activeManip == kRotate)
        moveRotateManipPos(p);
    else if (m_activeManip == kCenter)
        moveCenter(p);
}

// Turns the handle's screen angle into the document's orientation. The view's rotation is taken
// off, then a quarter turn, so that snapping works on the angle from the default direction; the
// quarter turn is added back before storing.
void TpSymmetryTool::onRotate(float radians)
{
    TpDevuroDocument* d = document();
    if (!d || m_activeManip != kRotate)
        return;
    float a = wrapped(radians - viewRotation());
    a = wrapped(a - float(kHalfPi));
    const double degrees = 57.29578 * a;
    // The signed distance to the nearest multiple of 90 degrees. Within 2 degrees the angle snaps
    // to it: 91.5 leaves 1.5 and becomes 90.
    const double right = std::remainder(degrees, 90.0);
    if (std::fabs(right) <= 2) {
        a = float((degrees - right) * kRadiansPerDegree);
    } else {
        const int n = engine().getRadialSections();
        // Otherwise it snaps to a half of the angle between sector lines, or a quarter when there
        // are fewer than 4. Six sectors give steps of 30 degrees, so 61 becomes 60; three sectors
        // also give 30.
        const double step = n < 4 ? 360.0 / (4 * n) : 360.0 / (2 * n);
        const double off = std::remainder(degrees, step);
        if (std::fabs(off) <= 2)
            a = float((degrees - off) * kRadiansPerDegree);
    }
    const float oriented = wrapped(a + float(kHalfPi));
    const double e = double(oriented) - kHalfPi;
    // The shown angle has the opposite sign and stays above -180 and up to 180: an offset of 90
    // degrees shows as -90.0, one of 200 as 160.0. The tests below avoid a "-0.0" and show -180 as
    // 180.
    double shown = e < kPi ? -e * 180 / kPi : (2 * kPi - e) * 180 / kPi;
    if (std::fabs(shown) < 1e-6)
        shown = 0;
    else if (std::fabs(shown + 180) < 1e-6)
        shown = 180;
    char text[96];
    std::snprintf(text, sizeof text, (std::string(tpLocalized(L"Rotation: %.1f").asUTF8()) + "\u00b0").c_str(), shown);
    showHud(text);
    d->setRadialSymmetryOrientation(oriented);
    updateSymmetry(true);
}

void TpSymmetryTool::onResetRotation()
{
    TpDevuroDocument* d = document();
    if (!d || m_activeManip != kRotate)
        return;
    d->resetRadialSymmetryOrientation();
    // The distance -1 keeps the handle as far from the centre as it was; only its direction
    // returns to the default.
    updateRotateManipPositionByOrientation(imagePlaneToScreen(engineCentre()), -1);
    updateSymmetry(true);
}

// The action carries no coordinates, only the request for the default centre.
void TpSymmetryTool::setDefaultCenter()
{
    Params p;
    p.actionType = TpSymmetryAction::kCenter;
    p.centerByDefault = true;
    record(p);
}

// Once the stop is requested, the options bar is offered to the shape tools' entry, if the manager
// has one.
void TpSymmetryTool::onManipulatorClose()
{
    exit();
    TpDevuroToolManager* manager = TpDevuroToolManager::instance();
    if (auto* entry = dynamic_cast<TpShapeToolsEntry*>(manager->getTool(TpShapeToolsEntry::kToolId)))
        entry->activateToolOptionsPanel();
}

// Shows the new centre and records it as an action; setCenter() is what moves it. The HUD shows
// image-plane points cut to whole numbers, while the action takes layer-stack coordinates, hence
// the conversion after the text is made.
void TpSymmetryTool::moveCenter(Point p)
{
    int x = 0, y = 0, w = 0, h = 0;
    PaintCore.GetCanvasBounds(x, y, w, h, kCurrentStack);
    if (m_radialSymmetry) {
        // A radial centre may lie off the canvas, but is kept within the view less the margin, so
        // that its handle can still be reached.
        if (TpRazereVivaController* v = view()) {
            const float m = float(margin());
            p.x = std::clamp(p.x, m, float(v->widthInPixel()) - m);
            p.y = std::clamp(p.y, m, float(v->heightInPixel()) - m);
        }
        p = screenToImagePlane(p);
    } else {
        // A mirror line stays on the canvas.
        p = screenToImagePlane(p);
        p.x = std::clamp(p.x, 0.0f, float(w));
        p.y = std::clamp(p.y, 0.0f, float(h));
    }
    char text[96];
    std::snprintf(text, sizeof text, tpLocalized(L"X, Y: ( %d, %d )").asUTF8(), int(p.x), int(p.y));
    showHud(text);
    TpCoords::convertImagePlaneToLayerStackCoords(p.x, p.y);
    Params parms;
    parms.actionType = TpSymmetryAction::kCenter;
    parms.centerX = p.x;
    parms.centerY = p.y;
    record(parms);
}

// Only the distance of the pen is used here, as adjustRotateManipPos() puts the point back on the
// orientation line; the angle arrives through onRotate(). No margin applies, so the handle may be
// dragged right up to the view's edge.
void TpSymmetryTool::moveRotateManipPos(Point p)
{
    TpDevuroDocument* d = document();
    if (!d)
        return;
    TpDevuroDocument::Point radial;
    d->getSymmetryCenter(true, radial);
    Point centre(radial.x, radial.y);
    TpCoords::convertToScreenCoords(centre.x, centre.y);
    adjustRotateManipPos(centre, p, false);
    m_rotateManipPos = screenToImagePlane(p);
}

void TpSymmetryTool::setXSymmetry(bool on)
{
    setMirror(true, on);
}

void TpSymmetryTool::setYSymmetry(bool on)
{
    setMirror(false, on);
}

// X and Y mirrors may be on together, but either one excludes radial symmetry. Switching one off
// leaves the other as it was and does not bring radial symmetry back. Without a document nothing
// changes.
void TpSymmetryTool::setMirror(bool x, bool on)
{
    TpDevuroDocument* d = document();
    if (!d)
        return;
    (x ? m_xSymmetry : m_ySymmetry) = on;
    if (x)
        engine().setXSymmetry(on);
    else
        engine().setYSymmetry(on);
    if (on) {
        m_radialSymmetry = false;
        engine().setRadialSymmetry(false);
        TpDevuroDocument::Point c;
        // The mirror centre is written back under its own mode. If the document reports it as not
        // yet set, it stays marked as a default one.
        const bool set = d->getSymmetryCenter(false, c);
        d->setSymmetryCenter(c, false, !set);
    }
    updateSymmetry(true);
}

// Radial symmetry excludes both mirrors. It has its own centre, asked for with true, and going
// through updateCenter() also places the rotate handle; the engine then gets the document's
// orientation.
void TpSymmetryTool::setRadialSymmetry(bool on)
{
    TpDevuroDocument* d = document();
    if (!d)
        return;
    m_radialSymmetry = on;
    engine().setRadialSymmetry(on);
    if (on) {
        m_xSymmetry = m_ySymmetry = false;
        engine().setXSymmetry(false);
        engine().setYSymmetry(false);
        TpDevuroDocument::Point c;
        const bool set = d->getSymmetryCenter(true, c);
        updateCenter(Point(c.x, c.y), true, !set);
        engine().setOrientation(d->getRadialSymmetryOrientation());
    }
    updateSymmetry(true);
}

// The preference is written before updateSymmetry(), because the options bar reads its number from
// there and would otherwise show the old one. A request for 20 is stored as 16.
void TpSymmetryTool::setRadialSymmetrySections(int sections)
{
    sections = clampedSections(sections);
    *m_sectionsPreference = sections;
    engine().setRadialSections(sections);
    if (m_visible)
        updateSymmetry(true);
}

// The engine takes the setting in any case; the preference changes only when there is a document,
// the same condition under which stopAtCenter() reads it.
void TpSymmetryTool::setStopAtCenter(bool on)
{
    if (document())
        stopAtCenterPreference() = on;
    engine().setSymmetryStopAtCenter(on);
}

void TpSymmetryTool::setLocked(bool on)
{
    m_locked = on;
    updateSymmetry(true);
}

// Hides or shows the lines and handles; the symmetry modes stay as they are. With m_visible false,
// createSymmetryOverlay() builds no lines, so the refresh below does not bring them back.
void TpSymmetryTool::setVisible(bool on)
{
    m_visible = on;
    TpRazereVivaController* v = view();
    if (v && v->getLayerStackViewer()) {
        if (on) {
            m_overlayOpacity = 1.0f;
        } else {
            m_xLine.clear();
            m_yLine.clear();
            m_radialLines.clear();
            m_overlayOpacity = 0.0f;
        }
    }
    updateSymmetry(true);
    showOrHideManipulators(true);
}

// The centre goes to the mode in force, as mirror and radial symmetry each have their own in the
// document.
void TpSymmetryTool::setCenter(Point centre, bool byDefault)
{
    updateCenter(centre, m_radialSymmetry, byDefault);
    updateSymmetry(true);
}

void TpSymmetryTool::updateCenter(Point centre, bool radial, bool byDefault)
{
    TpDevuroDocument* d = document();
    if (!d)
        return;
    const TpDevuroDocument::Point p(centre.x, centre.y);
    if (!radial) {
        d->setSymmetryCenter(p, false, byDefault);
        return;
    }
    // The handle's distance is measured from the old centre before the new one is set, then
    // converted to screen pixels, the unit expected below. So the handle moves along with the
    // centre. With no place yet, -1 asks for the default distance.
    float distance = -1;
    if (m_rotateManipPos.x != FLT_MAX) {
        const Point c = engineCentre();
        distance = std::hypot(m_rotateManipPos.x - c.x, m_rotateManipPos.y - c.y);
        TpCoords::convertToScreenDistance(distance);
    }
    d->setSymmetryCenter(p, true, byDefault);
    updateRotateManipPositionByOrientation(imagePlaneToScreen(engineCentre()), distance);
}

// Forgets the rotate handle's place, which belonged to the previous document's image plane; the
// next radial update places it afresh.
void TpSymmetryTool::onChangeDocument()
{
    m_rotateManipPos = Point(FLT_MAX, FLT_MAX);
}

// Hides or shows the overlay for a while without touching m_visible, so the user's own choice is
// kept.
void TpSymmetryTool::showSymmetryOverlays(bool show)
{
    if (!isActiveFlagSet())
        return;
    m_overlayOpacity = show ? 1.0f : 0.0f;
    showOrHideManipulators(show);
}

// The common end of each change. The lines are rebuilt before the redraw so that the view draws
// the new ones, and the options bar is synchronised last from the finished state.
void TpSymmetryTool::updateSymmetry(bool redraw)
{
    updateManipulatorsPosition();
    showOrHideManipulators(true);
    createSymmetryOverlay();
    if (redraw)
        redrawCanvas();
    activeToolPaletteIcon(true);
    m_optionsController->syncMode();
}

// The old lines are cleared first, so a hidden symmetry, or a missing view or document, leaves
// none behind. Call it again after any change of mode, centre, orientation, section count or view.
void TpSymmetryTool::createSymmetryOverlay()
{
    m_xLine.clear();
    m_yLine.clear();
    m_radialLines.clear();
    TpRazereVivaController* v = view();
    TpDevuroDocument* d = document();
    if (!m_visible || !v || !d)
        return;
    int x = 0, y = 0, w = 0, h = 0;
    PaintCore.GetCanvasBounds(x, y, w, h, kCurrentStack);
    const Point c = engineCentre();
    const auto onScreen = [](Point p) {
        TpCoords::convertImagePlaneToLayerStackCoords(p.x, p.y);
        TpCoords::convertToScreenCoords(p.x, p.y);
        return p;
    };
    // The lines lie on the canvas, given in image-plane points.
    int ox = 0, oy = 0;
    PaintCore.GetLayerStackOffset(ox, oy, kCurrentStack);
    // X symmetry is drawn as a horizontal line through the centre, Y symmetry as a vertical one,
    // each across the whole canvas.
    if (engine().getXSymmetry())
        m_xLine = {onScreen(Point(float(ox), c.y)), onScreen(Point(float(w + ox), c.y))};
    if (engine().getYSymmetry())
        m_yLine = {onScreen(Point(c.x, float(oy))), onScreen(Point(c.x, float(h + oy)))};
    if (!engine().getRadialSymmetry())
        return;
    const int n = engine().getRadialSections();
    if (n < 1)
        return;
    const double W = v->widthInPixel(), H = v->heightInPixel();
    const Point P = onScreen(c);
    // The rectangle is the view, widened to hold the centre when that lies on or beyond an edge. A
    // centre at x = -20 gives x0 = -20.5, so the rays start inside and have an edge to meet.
    const double x0 = P.x <= 0 ? P.x - 0.5 : 0, x1 = P.x >= W ? P.x + 0.5 : W;
    const double y0 = P.y <= 0 ? P.y - 0.5 : 0, y1 = P.y >= H ? P.y + 0.5 : H;
    const qoLinear::Point2 corners[4][2] = {{{x0, y0}, {x0, y1}},
                                            {{x0, y1}, {x1, y1}},
                                            {{x1, y1}, {x1, y0}},
                                            {{x1, y0}, {x0, y0}}};
    const double theta0 = wrapped(orientation() + viewRotation());
    const qoLinear::Point2 origin(P.x, P.y);
    for (int i = 0; i < n; ++i) {
        // The n rays divide a full turn evenly from the orientation: with 6 sections they stand 60
        // degrees apart.
        const double theta = theta0 + i * 2 * kPi / n;
        const qoLinear::Vector2 direction(std::cos(theta), std::sin(theta));
        Point end(0, 0);
        for (const auto& edge : corners) {
            double t = 0, s = 0;
            bool determined = false;
            if (qoLinear::doesRayIntersectLineSegment(origin, direction, edge[0], edge[1], t, s, determined, 1e-9)) {
                // The direction has length 1, so t is the distance from the centre to the edge in
                // pixels. The first edge met ends the line.
                end = Point(float(P.x + t * direction.x), float(P.y + t * direction.y));
                break;
            }
        }
        m_radialLines.push_back({P, end});
    }
}

// Outside radial mode the count is 2 even when a mirror is off; its line is then an empty vector,
// which the caller must expect.
int TpSymmetryTool::getSymmetryLineCount() const
{
    return m_radialSymmetry ? int(m_radialLines.size()) : 2;
}

// An index out of range gives an empty vector as well. Points are in screen coordinates, as they
// were when the overlay was last built.
std::vector<TpSymmetryTool::Point> TpSymmetryTool::getSymmetryLineAt(int index) const
{
    if (m_radialSymmetry)
        return index >= 0 && index < int(m_radialLines.size()) ? m_radialLines[size_t(index)] : std::vector<Point>();
    return index == 0 ? m_xLine : index == 1 ? m_yLine : std::vector<Point>();
}

// The type is a set of bits: 9 includes the tool's bit 8 and resets the count, 4 does not.
// Preference and engine are set together so that they stay equal.
void TpSymmetryTool::OnToResetData(qoPersistentData::PrefResetType type)
{
    if (!(unsigned(type) & kResetToolPreferences))
        return;
    *m_sectionsPreference = kDefaultSections;
    engine().setRadialSections(kDefaultSections);
}
