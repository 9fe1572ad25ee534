/*
 * Turns pen events into brush strokes and keeps the hover preview. The pen handlers scale event
 * positions by the view scale and pass them to a recorded action, while OnDown, OnDrag and OnUp do
 * the painting itself, sending stamps to TpStrokeSink through doDrag, stampAt and addStamp. OnDown
 * resets the per-stroke state and opens the operation and the stroke, so it must come before
 * OnDrag and OnUp. Positions arrive in screen coordinates, but the start and last points are kept
 * in layer stack coordinates and converted back when needed. The preset, the colour and the
 * diagonal constraint are static and so shared by all brush objects.
 */
#include "TpBrush.h"

#include <algorithm>
#include <cmath>

#include "BrushPreset.h"
#include "DrawStampParams.h"
#include "LayerStackTransform.h"
#include "PaintManager.h"
#include "TpBrushAction.h"
#include "TpBrushManager.h"
#include "TpCoords.h"
#include "TpDevuroDocument.h"
#include "TpDocumentManager.h"
#include "TpToolNeighbours.h"
#include "TpPenEvent.h"
#include "TpDevuroToolManager.h"
#include "TpRazereVivaController.h"
#include "TpDrawImage.h"
#include "TpSnapTool.h"
#include "agSplineEdit.h"
#include "TpStrokeSink.h"
#include "TpToolOverlays.h"
#include "ilZUZImage.h"
#include "qoActionFactory.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"
#include "qoPlaybackManager.h"
#include "qoValue.h"
#include "qoUITimer.h"
#include "qoUserPreferenceTypes.h"

namespace {

const int kCurrentStack = -2;
const unsigned kSmoothTool = 24;
const int kTransparencyLocked = 1;
// Pressure factors for the first six samples of a tapered stroke, indexed by the sample count in
// OnDrag. From the seventh sample on, pressure passes unchanged.
const float kTaperFactors[] = {0.05f, 0.1f, 0.25f, 0.5f, 0.813f, 0.9f};
// Factors on the last pressure for the four points OnUp adds at the end. The final 0 brings the
// stroke down to the preset's minimum radius.
const float kEndTaper[] = {0.8f, 0.5f, 0.2f, 0.0f};
const int kBarrelRotation = 3;
// Along a guide, screen points at most this far apart snap one by one, and
// snapped points farther apart are joined along the guide.
constexpr float kGuideStep = 4;

bool playingBack()
{
    return qoPlaybackManager::instance()->isPlaying();
}

// May be null, so callers test the result before using it.
TpRazereVivaController* controller()
{
    return TpRazereVivaController::currentRazereVivaController();
}

// Preferences are held to their meaningful ranges when read: a negative
// smoothness would pull every sample away from the pen.
float steadySmoothness()
{
    static float* smoothness = qoUserPreferenceFloat::sCreate(L"Steady Stroke Smoothness", 0.2f);
    return std::isfinite(*smoothness) ? std::clamp(*smoothness, 0.0f, 1.0f) : 0.2f;
}

// The finite test comes first because clamping would let a NaN through. With a default of 75, an
// input of 120 gives 90 and a NaN gives 75.
float clampedAngle(float value, float defaultValue)
{
    return std::isfinite(value) ? std::clamp(value, 0.0f, 90.0f) : defaultValue;
}

// Looked up once: every painted point reads them.
float tiltStartAngle()
{
    static float* angle = qoUserPreferenceFloat::sCreate(L"Stylus Tilt Start Angle", 75);
    return clampedAngle(*angle, 75);
}

float tiltEndAngle()
{
    static float* angle = qoUserPreferenceFloat::sCreate(L"Stylus Tilt End Angle", 30);
    return clampedAngle(*angle, 30);
}

// Falls back to 1 without a view or with a scale that is not positive, since constrain() divides
// by its square.
float viewScaleX()
{
    const LayerStackTransform* view = PaintCore.GetLayerStackTransform(kCurrentStack);
    return view && view->m_scaleX > 0 ? view->m_scaleX : 1;
}

// Takes the point by value, so a stored point such as m_lastPoint stays in layer stack
// coordinates.
TpTool::Point toScreen(TpTool::Point p)
{
    TpCoords::convertToScreenCoords(p.x, p.y);
    return p;
}

// Does not clamp c, so callers hold pressure to 0..1 first. A range of 2 to 10 with c = 0.25 gives
// 4.
float lerp(const BrushPreset::ParamRange& range, float c)
{
    return range.minimum + (range.maximum - range.minimum) * c;
}

// Adds at most one pen angle to the preset's own: barrel rotation or tilt direction, by rotation
// type. Hover, stroke and tap share it, so that their stamps turn alike.
float stampAngle(const BrushPreset& preset, float rotation, float azimuth)
{
    float angle = preset.getAngle();
    if (preset.getRotationType() == kBarrelRotation)
        angle += rotation;
    else if (preset.getRotationType() == BrushPreset::kRotateByTilt)
        angle += azimuth;
    return angle;
}

// The display preferences of the hover preview.
bool* autoOutline()
{
    // The lookup happens once, but callers get the pointer, so they read the current value and
    // OnToResetData can write through it.
    static bool* value = qoUserPreferenceBool::sCreate(L"Automatically Display Brush Outline", true, 0);
    return value;
}

bool* alwaysOutline()
{
    static bool* value = qoUserPreferenceBool::sCreate(L"Always Display Brush Outline", false, 0);
    return value;
}

bool* displayStamp()
{
    static bool* value = qoUserPreferenceBool::sCreate(L"Display Brush Stamp", true, 0);
    return value;
}

// Outlines beyond this radius on screen would cover the view; a forced one
// (while resizing) may grow further.
const float kLargestOutline = 640, kLargestForcedOutline = 896;
// Below this radius the circles would be a blot: the image stays empty.
const float kSmallestCircles = 2, kSmallestForcedCircles = 1;
// The engine paints with no smaller spacing bias either; 0 would make the
// preview's flow infinite.
const float kSmallestSpacingBias = 0.1f;

// The canvas rotation of the current document's view, degrees.
float canvasRotation()
{
    TpDevuroDocument* document = TpDocumentManager::theOne()->currentDevuroDocument();
    return document ? document->GetLayerStackTransform().m_angle : 0;
}

// OnDown asks this once for a stroke and keeps the answer in m_steadyStroke, so switching the tool
// during a stroke does not change that stroke.
bool steadyStrokeSwitchedOn()
{
    qoTool* smooth = TpDevuroToolManager::instance()->getTool(kSmoothTool);
    return smooth && smooth->isActiveFlagSet();
}

} // namespace

// Starts out null, so the methods that begin, extend or preview a stroke test it first.
qo::Reference<BrushPreset> TpBrush::m_brushPreset;
PaintColor TpBrush::m_color(0, 0, 0, 1);
bool TpBrush::m_DiagonalConstraint = false;

// The three calls create the outline and stamp preferences now instead of at the first hover.
TpBrush::TpBrush(TpDevuroToolManager* manager) : TpTool(manager, true)
{
    autoOutline();
    alwaysOutline();
    displayStamp();
    qoPersistentData::registerResetHandler(this);
}

// The reset handler goes first, so that no preference reset reaches an object being torn down. The
// overlays and the timer are then released, since both can outlast an unfinished stroke.
TpBrush::~TpBrush()
{
    qoPersistentData::revokeResetHandler(this);
    connectPenHandlers(false);
    stopSteadyStroke();
    removeSteadyStrokeIndicator();
    removeOutline();
}

// Acts only when the lowest bit of the type is set: a type of 1 or 3 restores the defaults, a type
// of 2 leaves them alone.
void TpBrush::OnToResetData(qoPersistentData::PrefResetType type)
{
    if (!(type & 1u))
        return;
    *autoOutline() = true;
    *alwaysOutline() = false;
    *displayStamp() = true;
}

// Does nothing when the wanted state is already in place. Without that test, a second init() would
// add the callbacks again and one pen event would be handled twice.
void TpBrush::connectPenHandlers(bool connect)
{
    TpDevuroToolManager* manager = devuroToolManager();
    if (!manager || connect == hookedUpSignals())
        return;
    if (connect) {
        using Handler = qoRTB::FunctionArgMember<const TpPenEvent&, TpBrush>;
        manager->sigPenDown.addCallback(new Handler(this, &TpBrush::OnPenDown), m_signalClient);
        manager->sigPenUp.addCallback(new Handler(this, &TpBrush::OnPenUp), m_signalClient);
        manager->sigPenMoveInAir.addCallback(new Handler(this, &TpBrush::OnPenMoveInAir), m_signalClient);
        manager->sigPenDrag.addCallback(new Handler(this, &TpBrush::OnPenDrag), m_signalClient);
        manager->sigPenOverZavedu.addCallback(new Handler(this, &TpBrush::OnPenOverZavedu), m_signalClient);
        manager->sigClearPreview.addCallback(new qoRTB::FunctionVoidMember<TpBrush>(this, &TpBrush::clearPreview),
                                             m_signalClient);
    } else {
        // The flip and unflip signals are left out on purpose of this list: init() connects them
        // once, and they stay connected while the tool is left or paused.
        for (qoRTB::SignalBase* signal :
             std::initializer_list<qoRTB::SignalBase*>{&manager->sigPenDown, &manager->sigPenUp,
                                                       &manager->sigPenMoveInAir, &manager->sigPenDrag,
                                                       &manager->sigPenOverZavedu, &manager->sigClearPreview})
            signal->disconnectInstance(this);
    }
    setHookedUpSignals(connect);
}

// Runs at the first activation and again from resume(), so each step must bear repeating. The flip
// callbacks are guarded by their own flag, the pen handlers by connectPenHandlers.
bool TpBrush::init()
{
    if (!m_flipConnected && devuroToolManager()) {
        TpDevuroToolManager* manager = devuroToolManager();
        manager->sigPenFlip.addCallback(new qoRTB::FunctionVoidMember<TpBrush>(this, &TpBrush::OnPenFlip),
                                        m_signalClient);
        manager->sigPenUnflip.addCallback(new qoRTB::FunctionVoidMember<TpBrush>(this, &TpBrush::OnPenUnflip),
                                          m_signalClient);
        m_flipConnected = true;
    }
    connectPenHandlers(true);
    TpToolNeighbours& pucks = TpToolNeighbours::theOne();
    pucks.enableBrushPad(true);
    pucks.setColorPadEnabled(true);
    UpdateCurrentToolIcon();
    // handOverAction gives the old action away, so a new one is needed after each time the tool
    // was left.
    if (!m_action)
        m_action = std::make_unique<TpBrushAction>(true);
    DoCursor(0, 0);
    return true;
}

// Closes whatever is still open, then passes the recorded action to the playback manager.
// release() leaves m_action null, which ends this object's ownership and makes init() create the
// next one.
void TpBrush::handOverAction()
{
    if (!m_action)
        return;
    // A stroke left open would make every later press be ignored: its pen
    // up is recorded first.
    if (TpStrokeSink::theOne().InBrushStroke()) {
        // The last point is stored in layer stack coordinates, while the action takes screen
        // positions as OnPenUp gives them. The altitude of 90 stands for an upright pen, which
        // with the default tilt angles adds no stretch.
        const Point last = toScreen(m_lastPoint);
        m_action->up(last.x, last.y, m_lastPressure, 0, 90, 0);
    }
    // An accepted press switched culling off and set the tool active. The pen up that would undo
    // both can no longer arrive, as leave() has disconnected the handlers.
    if (m_penIsDown) {
        m_penIsDown = false;
        if (controller())
            controller()->setCullingEnabled(true);
        setInActive();
    }
    qoPlaybackManager::instance()->addAction(m_action.release(), false);
}

// Shared by exit() and pause(). The handlers are disconnected first, so that no pen event can
// bring the preview back or touch the action while it is handed over.
void TpBrush::leave(bool disablePucks)
{
    if (disablePucks) {
        TpToolNeighbours& pucks = TpToolNeighbours::theOne();
        pucks.enableBrushPad(false);
        // Also closes a palette opened from the colour pad.
        pucks.setColorPadEnabled(false);
    }
    connectPenHandlers(false);
    clearPreview();
    handOverAction();
}

bool TpBrush::exit()
{
    leave(true);
    return true;
}

// The pads stay enabled when the brush pad itself is activating the tool, as disabling them would
// cut off the pad in use.
void TpBrush::pause()
{
    leave(!TpToolNeighbours::theOne().brushPadActivatingTool());
    if (TpSnapTool* guide = TpSnapTool::activeTool())
        guide->onBrushToolSuspended();
}

void TpBrush::resume()
{
    if (TpSnapTool* guide = TpSnapTool::activeTool())
        guide->onBrushToolResumed();
    init();
}

// An active guide may choose the cursor. If it declines, whatever it wrote to id is replaced by 1
// when a stroke is possible here and by 33 when not.
void TpBrush::DoCursor(float x, float y)
{
    if (!controller())
        return;
    int id = 0;
    TpSnapTool* guide = TpSnapTool::activeTool();
    if (!guide || !guide->doCursor(x, y, id))
        id = canStroke() ? 1 : 33;
    controller()->setCurrentCursor(id);
}

// Offers the press in a fixed order: the brush pad, the colour pad, an active guide, then the
// canvas. The first taker ends it, so a press on a pad neither readies the document nor paints.
void TpBrush::OnPenDown(const TpPenEvent& e)
{
    const qo::Reference<BrushPreset> preset = m_brushPreset;
    if (!preset)
        return;
    TpToolNeighbours& neighbours = TpToolNeighbours::theOne();
    if (neighbours.brushPadHandleEvent(e) || neighbours.colorPadHandleEvent(e))
        return;
    if (TpSnapTool* guide = TpSnapTool::activeTool()) {
        guide->OnPenDown(e);
        return;
    }
    if (TpDevuroDocument* document = TpDocumentManager::theOne()->currentDevuroDocument())
        document->GetReadyToEdit();
    onInternalPenDown(e);
}

// Begins a stroke for a press that no pad or guide has taken. In capture mode the press only
// captures, and culling and the pen state stay untouched. A press is refused while another stroke
// is open, so strokes do not nest.
void TpBrush::onInternalPenDown(const TpPenEvent& e)
{
    if (s_captureMode != 0) {
        doCapture(e.m_x * e.m_viewScale, e.m_y * e.m_viewScale);
        return;
    }
    if (controller())
        controller()->setCullingEnabled(false);
    if (!canStroke() || TpStrokeSink::theOne().InBrushStroke() || !m_action) {
        // A refused press must not leave culling off.
        if (controller())
            controller()->setCullingEnabled(true);
        DoCursor(0, 0);
        return;
    }
    m_penIsDown = true;
    setActive();
    m_action->down(e.m_x * e.m_viewScale, e.m_y * e.m_viewScale, e.m_pressure, e.m_rotation, e.m_tiltAltitude,
                   e.m_tiltDirection, e.m_modifiers);
}

// More than a query: in capture mode it captures at the point and returns false, and when it
// returns true culling stays off for the stroke to come. The position must already be scaled by
// the view scale.
bool TpBrush::canDraw(float x, float y)
{
    if (s_captureMode != 0) {
        doCapture(x, y);
        return false;
    }
    if (controller())
        controller()->setCullingEnabled(false);
    const bool can = canStroke() && !TpStrokeSink::theOne().InBrushStroke();
    // A refused stroke must not leave culling off.
    if (!can && controller())
        controller()->setCullingEnabled(true);
    return can;
}

// A press can pass the pen checks and yet open no stroke, as OnDown has refusals of its own. Drags
// are therefore dropped unless the sink really has one open.
void TpBrush::OnPenDrag(const TpPenEvent& e)
{
    if (TpSnapTool* guide = TpSnapTool::activeTool()) {
        guide->OnPenDrag(e);
        return;
    }
    if (!m_penIsDown || !m_active || !m_action || !TpStrokeSink::theOne().InBrushStroke())
        return;
    const float x = e.m_x * e.m_viewScale, y = e.m_y * e.m_viewScale;
    m_action->drag(x, y, e.m_pressure, e.m_rotation, e.m_tiltAltitude, e.m_tiltDirection);
    DoCursor(x, y);
}

// The flag is cleared before anything else, so a second pen up does nothing. Culling comes back on
// before the later tests, which may return early.
void TpBrush::OnPenUp(const TpPenEvent& e)
{
    const bool wasDown = m_penIsDown;
    m_penIsDown = false;
    if (!wasDown)
        return;
    if (controller())
        controller()->setCullingEnabled(true);
    if (!m_active)
        return;
    setInActive();
    if (m_action && TpStrokeSink::theOne().InBrushStroke())
        m_action->up(e.m_x * e.m_viewScale, e.m_y * e.m_viewScale, e.m_pressure, e.m_rotation, e.m_tiltAltitude,
                     e.m_tiltDirection);
}

// Over a pad the preview is cleared, so that no stamp or outline lingers beneath it. Elsewhere the
// cursor is updated even when no preview is shown.
void TpBrush::OnPenMoveInAir(const TpPenEvent& e)
{
    TpToolNeighbours& neighbours = TpToolNeighbours::theOne();
    if (neighbours.brushPadPenMoveInAir(e) || neighbours.colorPadPenMoveInAir(e)) {
        clearPreview();
        return;
    }
    const float x = e.m_x * e.m_viewScale, y = e.m_y * e.m_viewScale;
    DoCursor(x, y);
    if (canStroke() && m_previewVisible && m_action)
        m_action->preview(x, y, e.m_rotation, e.m_tiltAltitude, e.m_tiltDirection);
}

// Builds the hover stamp from the preset, with the minimum radius that a tap also paints, and the
// largest flow and opacity. It leaves the sink alone while a stroke is open, since it would
// replace that stroke's brush parameters.
void TpBrush::OnMoveInAir(float x, float y, float rotation, float elevation, float azimuth)
{
    TpStrokeSink& sink = TpStrokeSink::theOne();
    const qo::Reference<BrushPreset> preset = m_brushPreset;
    if (sink.InBrushStroke() || !preset)
        return;
    BrushParameters brush = PaintCore.GetBrushParameters();
    const StrokeParameters::EStampBlendStyle style = PaintCore.GetStrokeParameters().stampBlendStyle;
    const float k = preset->useMarkerBlend() ? 3.33f : 1.0f;
    const float bias = preset->getSpacingBias();
    // Written as a comparison so that a NaN bias also falls back to the smallest spacing.
    const float spacing = bias >= kSmallestSpacingBias ? bias : kSmallestSpacingBias;
    npc::DrawStampParams point;
    point.x = x;
    point.y = y;
    point.radius = preset->getRadius().minimum;
    // Closer spacing lays more paint, so flow is divided by it and capped at 1. A flow of 0.05 at
    // spacing 0.5 shows as 0.1, or as about 0.33 with marker blend.
    point.flow = std::min(1.0f, k * preset->getFlow().maximum / spacing);
    point.strokeOpacity = preset->getStrokeOpacity().maximum;
    point.rotation = stampAngle(*preset, rotation, azimuth);
    point.stretch = tiltScale(preset->getTiltFactor(), elevation);
    point.squish = preset->getSquish();
    // The hover shows no refusal: an eraser previews transparent.
    brush.color = preset->isEraser() ? PaintColor(0, 0, 0, 0) : m_color;
    sink.SetPaintApplication(0);
    sink.SetBrushParameters(brush, true);
    // In capture mode the outline ignores tilt and is updated with azimuth 0 and stretch 1.
    if (TpToolNeighbours::theOne().isPenOverZavedu(int(x + 0.5f), int(y + 0.5f)))
        removeOutline();
    else if (s_captureMode != 0)
        updatePreviewOutline(0, 1);
    else
        updatePreviewOutline(azimuth, point.stretch);
    placeOutline(x, y, false);
    // Capture mode, smudge and the colourless marker get no stamp preview, nor does any brush when
    // the preference is off. Only an update is forced then.
    if (s_captureMode != 0 || style == StrokeParameters::eStampBlendSmudge ||
        style == StrokeParameters::eStampBlendMarkerColorless || !*displayStamp())
        PaintCore.ForceUpdate();
    else
        sink.BrushPreviewPoint(point, true);
}

// Settles the explicit reasons first: a forced outline, capture mode and the \"always\" preference
// win even when the automatic outline is off. After that, only brushes whose stamp shows little or
// no paint get an outline.
bool TpBrush::previewOutlineHeuristic() const
{
    const qo::Reference<BrushPreset> preset = m_brushPreset;
    if (!preset)
        return false;
    if (m_forceOutline || s_captureMode != 0 || *alwaysOutline())
        return true;
    if (!*autoOutline())
        return false;
    const StrokeParameters::EStampBlendStyle style = preset->getStampBlendStyle();
    const BrushPreset::ParamRange &flow = preset->getFlow(), &opacity = preset->getStrokeOpacity();
    // All four values must be low for a brush to count as faint. Flow up to 0.04 with opacity up
    // to 0.03 gives an outline, but an opacity of 1 prevents it however low the flow is.
    const float most = std::max({flow.minimum, flow.maximum, opacity.minimum, opacity.maximum});
    return preset->isSmear() || style == StrokeParameters::eStampBlendSmudge ||
           style == StrokeParameters::eStampBlendMarkerColorless || most < 0.05f || preset->isEraser() ||
           preset->isSharpen() || preset->isBlur();
}

// Returns the former setting, so a caller can restore it. Switching on draws nothing by itself;
// the next hover does. Switching off keeps the outline if another reason for it still holds.
bool TpBrush::forceOutlineOn(bool on)
{
    const bool old = m_forceOutline;
    m_forceOutline = on;
    if (!on && !previewOutlineHeuristic())
        removeOutline();
    return old;
}

// Draws the outline into an image for the overlays, and leaves its position to placeOutline. It
// reuses the present image where it can, as it runs on hover moves.
void TpBrush::updatePreviewOutline(float azimuth, float tiltScale)
{
    const qo::Reference<BrushPreset> preset = TpBrushManager::theOne().getPresetById(m_EffectiveBrushId);
    if (!preset)
        return;
    // The outline shows the full-pressure radius in screen pixels: a maximum of 20 at view scale 2
    // gives 40. The canvas rotation is added because the overlay is drawn in screen terms.
    const float r = preset->getRadius().maximum * viewScaleX();
    float angle = preset->getAngle() + canvasRotation();
    if (preset->getRotationType() == BrushPreset::kRotateByTilt)
        angle += azimuth;
    const float squish = preset->getSquish();
    if (r > (m_forceOutline ? kLargestForcedOutline : kLargestOutline) || r < 0 || !previewOutlineHeuristic()) {
        removeOutline();
        return;
    }
    if (m_outline && r == m_outlineRadius && squish == m_outlineSquish && angle == m_outlineAngle &&
        s_captureMode == m_outlineCaptureMode)
        return;
    m_outlineRadius = r;
    m_outlineSquish = squish;
    m_outlineAngle = angle;
    m_outlineCaptureMode = s_captureMode;

    const bool highDensity = controller() && controller()->viewScale() > 1;
    // Leaves a margin for the line width and keeps the side odd, so that there is a middle pixel.
    // With stretch and squish 1, a radius of 10 gives 25, and 10.5 gives 26, raised to 27.
    int h = std::max({int(2 * r * tiltScale + 1 + 4.5f), int(2 * r * squish + 1 + 4.5f), highDensity ? 16 : 8});
    if (h % 2 == 0)
        ++h;
    qo::Reference<TpDrawImage> image = m_outline;
    if (!image || image->getSize().x != h || image->getSize().y != h)
        image = TpDrawImage::Create(h, h);
    if (!image)
        return;
    const PaintColor black(0, 0, 0, 1), white(1, 1, 1, 1);
    // A reused image still holds the previous outline and must be cleared before drawing.
    image->fillTile(0, 0, h, h, PaintColor(0, 0, 0, 0));
    image->BeginDrawing();
    if (s_captureMode != 0) {
        // Corner brackets: dashes that leave arms of c pixels at each corner.
        const float c = highDensity ? 8 : 4, m = highDensity ? 16 : 8, side = float(h - 2);
        // The dashes add up to the rectangle's perimeter, so the first and last meet in one
        // corner. With h = 25, c = 4 and m = 8 they come to 92, four sides of 23.
        const float outer[9] = {c, side - m, m, side - m, m, side - m, m, side - m, c};
        // The inner rectangle is 2 pixels shorter on each side, so the arms shrink while the gaps
        // stay the same. For h = 25 the dashes come to 84, four sides of 21.
        const float inner[9] = {c - 1, side - m, m - 2, side - m, m - 2, side - m, m - 2, side - m, c - 1};
        image->Rectangle({1, 1, side, side}, &black, nullptr, 1, outer, 9);
        image->Rectangle({2, 2, float(h - 4), float(h - 4)}, &white, nullptr, 1, inner, 9);
    }
    if (r >= (m_forceOutline ? kSmallestForcedCircles : kSmallestCircles)) {
        const float centre = float(h) / 2;
        // A white ring just inside a black one keeps the outline visible on both dark and light
        // paint.
        image->Circle(centre, centre, r - 0.5f, tiltScale, squish, angle, &white, nullptr, 1, nullptr, 0);
        image->Circle(centre, centre, r + 0.5f, tiltScale, squish, angle, &black, nullptr, 1, nullptr, 0);
    }
    image->EndDrawing();
    ++m_outlineDraws;
    TpToolOverlays& overlays = TpToolOverlays::theOne();
    // When the size changed, the new image takes over the old one's overlay place. This must
    // happen before m_outline is reassigned, as the swap needs the old image.
    if (image != m_outline && m_outline && overlays.isOverlay(m_outline.get()))
        overlays.swap(m_outline.get(), image.get());
    m_outline = image;
}

// Centres the image on the given screen point, adding it the first time and moving it afterwards.
// The redraw flag matters only for a move.
void TpBrush::placeOutline(float x, float y, bool redraw)
{
    if (!m_outline)
        return;
    const ilSize size = m_outline->getSize();
    const float s = viewScaleX();
    // Turns the centre into a top left corner. At (100, 100) with a side of 25 and scale 1 the
    // values are 87.5 and 88.5, truncated to 87 and 88.
    const int px = int(x + 0.5f - float(size.x) / 2 - s / 2);
    const int py = int(y + 1.5f - float(size.y) / 2 - s / 2);
    TpToolOverlays& overlays = TpToolOverlays::theOne();
    if (overlays.isOverlay(m_outline.get()))
        overlays.move(m_outline.get(), px, py, redraw);
    else
        overlays.add(m_outline.get(), px, py);
}

// Dropping the image also makes the next updatePreviewOutline draw afresh, since its shortcut
// needs an existing image.
void TpBrush::removeOutline()
{
    if (!m_outline)
        return;
    TpToolOverlays& overlays = TpToolOverlays::theOne();
    if (overlays.isOverlay(m_outline.get()))
        overlays.remove(m_outline.get());
    m_outline = nullptr;
}

void TpBrush::OnPenOverZavedu(const TpPenEvent&)
{
    clearPreview();
}

// The preview has two parts, our overlay outline and the engine's stamp, and both must go
// together.
void TpBrush::clearPreview()
{
    removeOutline();
    PaintCore.ClearBrushPreview(true, false);
}

namespace {

// Sends the flip through the playback manager as an action instead of changing the brush here. If
// the factory returns no action, nothing happens.
void flip(bool toEraser)
{
    qoValueOwner<qoDictionary> properties(new qoDictionary);
    properties->setValueForKey(L"flipToEraser", new qoNumberValue(toEraser));
    if (qoAction* action = qoActionFactory::instance()->createAction("FlipBrush", properties.get(), {}))
        qoPlaybackManager::instance()->addAction(action, true);
}

} // namespace

void TpBrush::OnPenFlip()
{
    flip(true);
}

void TpBrush::OnPenUnflip()
{
    flip(false);
}

// Puts the brush state back to its starting values, so that one test does not affect the next.
// Preferences and overlays are left as they are.
void TpBrush::resetForTests()
{
    m_QueueHead = m_QueueTail = m_LastNonEraserId = m_EffectiveBrushId = 0;
    m_upsideDown = false;
    s_captureMode = 0;
    m_cacheTextureImg = nullptr;
    m_cacheTextureImagePaintObj = nullptr;
    m_cachedTextureType = 0;
    m_brushPreset = nullptr;
    m_color = PaintColor(0, 0, 0, 1);
    m_DiagonalConstraint = false;
}

// Gives 1 at or above the start angle, tiltFactor at or below the end angle, and a straight blend
// between. With 75 and 30, a factor of 3 and an elevation of 52.5, the pen is halfway and the
// result is 2.
float TpBrush::tiltScale(float tiltFactor, float elevation)
{
    const float a = tiltStartAngle();
    const float b = tiltEndAngle();
    // Equal angles leave no range to blend over and would divide by zero below.
    if (a == b)
        return 1;
    const float e = std::min(a, elevation);
    return 1 + (tiltFactor - 1) * (a - std::max(b, e)) / (a - b);
}

// Chooses the paint colour, or returns false when the stroke must be refused, leaving out
// unchanged. An eraser paints with the transparent colour, which a layer with locked transparency
// cannot take. Warnings are kept silent during playback, but the refusal stands.
bool TpBrush::getBrushParamColor(PaintColor& out) const
{
    const bool locked = PaintCore.GetChannelLock(kCurrentStack, kCurrentStack) == kTransparencyLocked;
    if (m_brushPreset && m_brushPreset->isEraser()) {
        if (locked) {
            if (!playingBack() && controller())
                controller()->warnEraserIsInvalid();
            return false;
        }
        out = PaintColor(0, 0, 0, 0);
        return true;
    }
    if (locked && PaintCore.GetBrushParameters().color == PaintColor(0, 0, 0, 0)) {
        if (!playingBack() && controller())
            controller()->warnTransparencyBrushIsInvalid();
        return false;
    }
    out = m_color;
    return true;
}

// Works on a copy of the parameters, so a refused colour leaves the sink's brush as it was.
bool TpBrush::setBrushParamColor()
{
    BrushParameters parameters = PaintCore.GetBrushParameters();
    if (!getBrushParamColor(parameters.color))
        return false;
    TpStrokeSink::theOne().SetBrushParameters(parameters, true);
    return true;
}

// Resets the per-stroke state, then checks the colour, marker and layer, and only then opens the
// operation and stroke. Each refusal therefore returns with nothing to close. The position comes
// in screen coordinates.
void TpBrush::OnDown(float x, float y, float pressure, float, float, float, unsigned bits)
{
    // Without a brush the pen up ends nothing, so nothing may begin.
    if (!m_brushPreset)
        return;
    TpCoords::convertToLayerStackCoords(x, y);
    m_pointCount = 0;
    m_taper = false;
    m_unsnapped.reset();
    m_snapped.reset();
    m_prevPoint = m_lastPoint;
    m_lastPoint = m_strokeStart = Point(x, y);
    // Kept for OnUp, where a tap takes its flow and opacity from the pressure of the press.
    m_downPressure = pressure;
    m_constrain = m_DiagonalConstraint || (bits & TpPenEvent::kShift);
    m_constrainStartAdded = false;
    // Modes 0 and 1 mean that no direction is chosen yet, for an axis or for a diagonal.
    // constrain() then settles on 2 or 3 for an axis and on 4 or 5 for a diagonal.
    m_constraintMode = m_DiagonalConstraint ? 1 : 0;
    m_pendingPoint.set = false;
    // No hover stamp stays under the stroke.
    clearPreview();

    BrushParameters brush = PaintCore.GetBrushParameters();
    StrokeParameters stroke = PaintCore.GetStrokeParameters();
    m_guideCurve = nullptr;
    if (TpSnapTool* guide = TpSnapTool::activeTool()) {
        stroke.interpolationType = guide->getInterpType();
        stroke.guideCurve = guide->getInterpCurve();
        // The guide may change its curve during the stroke; the points snap
        // along the curve the stroke began with.
        if (stroke.guideCurve && stroke.guideCurve->object())
            m_guideCurve = new AgSplineRef(qoAG::AGSharedHandle<ag_spline>(
                ag_bs_copy(stroke.guideCurve->object(), nullptr, nullptr)));
    } else {
        stroke.interpolationType =
            m_constrain ? StrokeParameters::eInterpolateStraight : StrokeParameters::eInterpolateSmooth;
    }
    if (!getBrushParamColor(brush.color))
        return;
    // Marker blending with pure white is refused, with a warning unless an action is being played
    // back.
    if (stroke.useMarkerBlend && brush.color == PaintColor(1, 1, 1, 1)) {
        if (!playingBack() && controller())
            controller()->warnCurrentBrushIsInvalid();
        return;
    }
    if ((PaintCore.IsBlurBrush() || PaintCore.IsSharpenBrush()) && !playingBack()) {
        // Blurring or sharpening nothing: said, and nothing begins.
        auto* image = dynamic_cast<ilZUZImage*>(PaintCore.GetCurrentLayerImage(kCurrentStack));
        const ilTile bounds = image ? image->getBounds() : ilTile();
        if (image && (bounds.nx < 1 || bounds.ny < 1 || bounds.nz < 1)) {
            if (controller())
                controller()->warnEmptyLayer();
            return;
        }
    }
    // Strokes begun here carry no colour jitter, whatever the engine's stroke parameters held.
    stroke.colorJitterH = stroke.colorJitterS = stroke.colorJitterL = 0;

    TpStrokeSink& sink = TpStrokeSink::theOne();
    sink.SetPaintApplication(0);
    sink.SetBrushParameters(brush, true);
    sink.SetStrokeParameters(stroke);
    // The brush and stroke parameters are set before this point so that the stroke begins with
    // them. The operation encloses the stroke, and OnUp closes the two in reverse order.
    sink.BeginOperation();
    sink.BeginBrushStroke();

    // The timer starts only once the stroke has begun, so that a refused
    // press leaves none running.
    m_steadyStroke = steadyStrokeSwitchedOn() && sink.InBrushStroke();
    if (m_steadyStroke) {
        // Held in screen coordinates, as OnDrag compares it directly with the incoming samples.
        m_rawPen = toScreen(m_lastPoint);
        m_steadyTimer = std::make_unique<qoUI::Timer>(1.0 / 30);
        m_steadyTimer->sigFired.addCallback(
            new qoRTB::FunctionArgMember<qoUI::Timer*, TpBrush>(this, &TpBrush::onSteadyStrokeUpdate), m_signalClient);
        m_steadyTimer->setRepeating(true);
        m_steadyTimer->start();
        m_refreshIndicator = true;
    }
}

// Only raises a flag. Drawing stays in OnDrag's path, which uses the flag to limit indicator
// redraws to the timer's 30 per second.
void TpBrush::onSteadyStrokeUpdate(qoUI::Timer*)
{
    m_refreshIndicator = true;
}

void TpBrush::stopSteadyStroke()
{
    if (m_steadyTimer) {
        m_steadyTimer->stop();
        m_steadyTimer.reset();
    }
}

// Passes a sample through the steady stroke string, the opening taper and the held-back first
// point, in that order, before doDrag paints it. Samples dropped by the string do not count as
// points, so they use up none of the taper.
void TpBrush::OnDrag(float x, float y, float pressure, float rotation, float elevation, float azimuth)
{
    if (m_steadyStroke) {
        // Moves within the same whole pixel change nothing worth drawing.
        if (int(x) == int(m_rawPen.x) && int(y) == int(m_rawPen.y))
            return;
        m_rawPen = Point(x, y);
        const Point p = toScreen(m_lastPoint);
        const float d = std::hypot(x - p.x, y - p.y);
        // The string is measured in screen pixels: the default smoothness of 0.2 gives 40, and the
        // largest gives 200.
        const float length = steadySmoothness() * 200;
        // The painted line trails the pen on a string of that length; within
        // it only the indicator moves.
        if (d <= length) {
            updateSteadyStrokeIndicator();
            placeSteadyStrokeIndicator();
            return;
        }
        // Pulls the painted end towards the pen until the string is just taut. With the end at 0,
        // the pen at 100 and a string of 40, the sample lands on 60. Here d is greater than
        // length, so it cannot be zero.
        x = p.x + (x - p.x) * (1 - length / d);
        y = p.y + (y - p.y) * (1 - length / d);
    }
    // The first sample alone decides: exactly full pressure tapers the stroke, anything less
    // leaves the pen's own pressure in charge. Constrained lines are not tapered.
    if (m_pointCount == 0 && pressure == 1.0f && !m_constrain)
        m_taper = true;
    const int n = m_pointCount;
    if (m_taper && n <= 5)
        pressure *= kTaperFactors[n];
    m_pointCount = n + 1;
    if (m_taper && n == 0) {
        // Held back, so that the first painted segment has both its ends.
        m_pendingPoint = Pending{true, x, y, pressure, rotation, elevation, azimuth};
        return;
    }
    // The held-back point is painted before the current one, so the samples keep their order. It
    // already carries its reduced pressure.
    if (m_pendingPoint.set) {
        m_pendingPoint.set = false;
        const Pending p = m_pendingPoint;
        doDrag(p.x, p.y, p.pressure, p.rotation, p.elevation, p.azimuth);
    }
    doDrag(x, y, pressure, rotation, elevation, azimuth);
    updateSteadyStrokeIndicator();
    placeSteadyStrokeIndicator();
}

// Draws the string from the last painted point, at the centre of the image, to the pen.
void TpBrush::updateSteadyStrokeIndicator()
{
    if (!m_steadyStroke)
        return;
    // An odd side with its centre at 200.5 leaves room for the longest string, 200 pixels, in
    // every direction.
    const int side = 401;
    qo::Reference<TpDrawImage> image = m_steadyIndicator;
    if (!image || image->getSize().x != side || image->getSize().y != side)
        image = TpDrawImage::Create(side, side);
    if (!image)
        return;
    const Point p = toScreen(m_lastPoint);
    const TpDrawImage::Point line[2] = {{200.5f, 200.5f}, {m_rawPen.x - p.x + 200.5f, m_rawPen.y - p.y + 200.5f}};
    const float width = controller() ? controller()->viewScale() : 1.0f;
    const PaintColor white(1, 1, 1, 1), blue(0.5f, 0.5f, 1, 1);
    const float dashes[2] = {3, 3};
    image->fillTile(0, 0, side, side, PaintColor(0, 0, 0, 0));
    image->BeginDrawing();
    // The solid white line lies under the blue dashes, so the gaps show white and the string
    // stands out on any paint.
    image->PolyLine(2, line, &white, width, false, nullptr, 0);
    image->PolyLine(2, line, &blue, width, false, dashes, 2);
    image->EndDrawing();
    TpToolOverlays& overlays = TpToolOverlays::theOne();
    if (image != m_steadyIndicator && m_steadyIndicator && overlays.isOverlay(m_steadyIndicator.get()))
        overlays.swap(m_steadyIndicator.get(), image.get());
    m_steadyIndicator = image;
}

// Uses the same centring as placeOutline, so the middle of the image falls on the last painted
// point.
void TpBrush::placeSteadyStrokeIndicator()
{
    if (!m_steadyIndicator)
        return;
    const Point p = toScreen(m_lastPoint);
    const ilSize size = m_steadyIndicator->getSize();
    const float s = viewScaleX();
    const int x = int(p.x + 0.5f - float(size.x) / 2 - s / 2);
    const int y = int(p.y + 1.5f - float(size.y) / 2 - s / 2);
    TpToolOverlays& overlays = TpToolOverlays::theOne();
    if (!overlays.isOverlay(m_steadyIndicator.get())) {
        overlays.add(m_steadyIndicator.get(), x, y);
        return;
    }
    // Its old and new places are redrawn at most once per timer tick.
    overlays.move(m_steadyIndicator.get(), x, y, m_refreshIndicator);
    // Further moves pass no redraw until the timer raises the flag again.
    m_refreshIndicator = false;
}

void TpBrush::removeSteadyStrokeIndicator()
{
    if (!m_steadyIndicator)
        return;
    TpToolOverlays& overlays = TpToolOverlays::theOne();
    if (overlays.isOverlay(m_steadyIndicator.get()))
        overlays.remove(m_steadyIndicator.get());
    m_steadyIndicator = nullptr;
}

// Holds a screen position to the line through the stroke's start, changing x and y in place. On
// false the sample must be dropped: no direction is chosen yet, and x and y are left in layer
// stack coordinates.
bool TpBrush::constrain(float& x, float& y)
{
    TpCoords::convertToLayerStackCoords(x, y);
    const float dx = x - m_strokeStart.x, dy = y - m_strokeStart.y;
    if (m_constraintMode <= 1) {
        if (m_pointCount <= 1)
            return false;
        const float s = viewScaleX();
        // Waits until the pen is ten screen pixels from the start, so that a small tremor does not
        // pick the direction. At view scale 2 that is 5 layer units, as 100 / 4 = 25 = 5 * 5. The
        // sample is taken back from the point count, as it paints nothing.
        if (dx * dx + dy * dy < 100 / (s * s)) {
            --m_pointCount;
            return false;
        }
        const float q = dy / (dx == 0 ? 0.00001f : dx);
        if (m_constraintMode == 0)
            m_constraintMode = std::fabs(q) <= 1 ? 3 : 2;
        else
            m_constraintMode = q > 0 ? 4 : 5;
    }
    switch (m_constraintMode) {
    case 2:
        x = m_strokeStart.x;
        break;
    case 3:
        y = m_strokeStart.y;
        break;
    // Both offsets become the smaller of the two, signs included: (30, 20) gives (20, 20), and
    // (-30, -20) gives (-30, -30).
    case 4:
        if (dy != dx) {
            if (dy < dx)
                x = m_strokeStart.x + dy;
            else
                y = m_strokeStart.y + dx;
        }
        break;
    // The other diagonal, where the offsets have opposite signs: (30, -20) gives (20, -20), and
    // (30, -40) gives (30, -30).
    case 5:
        if (dy != -dx) {
            if (dy < -dx)
                y = m_strokeStart.y - dx;
            else
                x = m_strokeStart.x - dy;
        }
        break;
    }
    TpCoords::convertToScreenCoords(x, y);
    return true;
}

// Paints up to a new sample. With a guide active, the straight way from the previous unsnapped
// sample is cut into short steps that are snapped one by one, so that a long jump still follows
// the guide.
void TpBrush::doDrag(float x, float y, float pressure, float rotation, float elevation, float azimuth)
{
    if (!m_brushPreset)
        return;
    if (TpSnapTool::activeTool()) {
        if (m_unsnapped) {
            const Point from = *m_unsnapped;
            // Read once before the loop, because addStamp overwrites m_lastPressure with each
            // step.
            const float fromPressure = m_lastPressure;
            // Ten pixels give ceil(2.5) = 3 steps: the loop paints those at 1/3 and 2/3, and the
            // call after it paints the sample itself. A step count of 0 or 1 skips the loop.
            const int steps = int(std::ceil(std::hypot(x - from.x, y - from.y) / kGuideStep));
            for (int i = 1; i < steps; ++i) {
                const float t = float(i) / float(steps);
                stampAt(from.x + (x - from.x) * t, from.y + (y - from.y) * t,
                        fromPressure + (pressure - fromPressure) * t, rotation, elevation, azimuth);
            }
        }
        m_unsnapped = Point(x, y);
    }
    stampAt(x, y, pressure, rotation, elevation, azimuth);
}

// Applies either the guide or the constraint, not both: an active guide takes over even when the
// stroke began constrained.
void TpBrush::stampAt(float x, float y, float pressure, float rotation, float elevation, float azimuth)
{
    TpSnapTool* guide = TpSnapTool::activeTool();
    if (!guide) {
        if (!m_constrain || constrain(x, y))
            addStamp(x, y, pressure, rotation, elevation, azimuth, false);
        return;
    }
    // Moves x and y onto the guide, using the copy of the curve made in OnDown.
    guide->snapTo(x, y, m_guideCurve.get());
    if (m_snapped) {
        // Two snapped points far apart on the guide (the pen crossed the
        // ellipse's centre) are joined along it, not straight across.
        qo::vector<Point> between;
        guide->pathBetween(*m_snapped, Point(x, y), kGuideStep, between);
        const float fromPressure = m_lastPressure;
        const int count = int(between.size());
        for (int i = 0; i < count; ++i) {
            // Divides by count + 1 so that the end point keeps the full new pressure. Three points
            // between get 1/4, 1/2 and 3/4 of the change.
            const float t = float(i + 1) / float(count + 1);
            addStamp(between[i].x, between[i].y, fromPressure + (pressure - fromPressure) * t, rotation, elevation,
                     azimuth, true);
        }
    }
    m_snapped = Point(x, y);
    addStamp(x, y, pressure, rotation, elevation, azimuth, true);
}

// Turns one final screen position into a stamp and sends it to the sink. The preset must not be
// null, which doDrag checks beforehand. The last point and pressure are updated even when no
// stroke is open.
void TpBrush::addStamp(float x, float y, float pressure, float rotation, float elevation, float azimuth, bool guided)
{
    const qo::Reference<BrushPreset> preset = m_brushPreset;
    m_lastPressure = pressure;
    m_prevPoint = m_lastPoint;
    m_lastPoint = Point(x, y);
    TpCoords::convertToLayerStackCoords(m_lastPoint.x, m_lastPoint.y);

    TpStrokeSink& sink = TpStrokeSink::theOne();
    if (!sink.InBrushStroke())
        return;
    // Pressure outside 0..1 would otherwise push radius, flow and opacity beyond the preset's
    // ranges.
    const float c = std::clamp(pressure, 0.0f, 1.0f);
    npc::DrawStampParams point;
    point.x = x;
    point.y = y;
    point.radius = lerp(preset->getRadius(), c);
    point.flow = lerp(preset->getFlow(), c);
    point.strokeOpacity = lerp(preset->getStrokeOpacity(), c);
    point.rotation = stampAngle(*preset, rotation, azimuth);
    point.stretch = tiltScale(preset->getTiltFactor(), elevation);
    point.squish = preset->getSquish();
    if (m_constrain && !guided && !m_constrainStartAdded) {
        // A constrained line starts exactly at the pen down.
        const Point start = toScreen(m_strokeStart);
        npc::DrawStampParams first = point;
        first.x = start.x;
        first.y = start.y;
        sink.AddStrokePoint(first, true, false);
        m_constrainStartAdded = true;
    }
    sink.AddStrokePoint(point, true, false);
}

// Finishes the stroke without using the pen up's own position and pressure. It paints a held-back
// flick, or a dot for a tap, adds the closing taper, and then closes the stroke and the operation.
void TpBrush::OnUp(float, float, float, float rotation, float elevation, float azimuth)
{
    const qo::Reference<BrushPreset> preset = m_brushPreset;
    if (!preset)
        return;
    TpStrokeSink& sink = TpStrokeSink::theOne();
    if (sink.InBrushStroke()) {
        if (m_pendingPoint.set && m_pointCount == 1) {
            // A flick of one sample (a busy loop merges a quick drag's
            // moves) is painted as the straight drag it was, in samples as
            // the pen gives them, rather than dropped.  A held-back sample
            // is always one of full pressure.
            const Pending p = m_pendingPoint;
            m_pendingPoint.set = false;
            // Starting the count again sends the replayed samples through the opening taper. They
            // go in at pressure 1 because the held-back pressure has already been reduced. Eight
            // samples are also enough for the closing taper below.
            m_pointCount = 0;
            const Point start = toScreen(m_strokeStart);
            constexpr int kSamples = 8;
            for (int i = 1; i <= kSamples; ++i) {
                const float t = float(i) / kSamples;
                OnDrag(start.x + (p.x - start.x) * t, start.y + (p.y - start.y) * t, 1.0f, p.rotation, p.elevation,
                       p.azimuth);
            }
        }
        // No point was counted, so the pen went up where it came down. A smear brush gets no dot
        // here.
        if (m_pointCount < 1 && !preset->isSmear()) {
            // A tap: two stamps of the zero-pressure radius, 0.1 pixel apart.
            Point start = toScreen(m_strokeStart);
            if (TpSnapTool* guide = TpSnapTool::activeTool())
                guide->snapTo(start.x, start.y, nullptr);
            const float c = std::clamp(m_downPressure, 0.0f, 1.0f);
            npc::DrawStampParams dot;
            dot.x = start.x;
            dot.y = start.y;
            dot.radius = preset->getRadius().minimum;
            dot.flow = lerp(preset->getFlow(), c);
            dot.strokeOpacity = lerp(preset->getStrokeOpacity(), c);
            dot.rotation = stampAngle(*preset, rotation, azimuth);
            dot.stretch = tiltScale(preset->getTiltFactor(), elevation);
            dot.squish = preset->getSquish();
            sink.AddStrokePoint(dot, true, false);
            dot.y += 0.1f;
            sink.AddStrokePoint(dot, true, false);
        }
        // Only a tapered stroke with at least five points whose last two differ runs out, as equal
        // points give no direction. From 90 to 100 the added points lie at 102.5, 105, 107.5 and
        // 110.
        if (m_pointCount > 4 && m_prevPoint != m_lastPoint && m_taper) {
            // The stroke runs out over one more segment length.
            const Point last = toScreen(m_lastPoint), prev = toScreen(m_prevPoint);
            // Copied before the loop, along with both points, because doDrag changes the members
            // they come from.
            const float lastPressure = m_lastPressure;
            for (int i = 1; i <= 4; ++i)
                doDrag(last.x + (last.x - prev.x) * 0.25f * float(i), last.y + (last.y - prev.y) * 0.25f * float(i),
                       lastPressure * kEndTaper[i - 1], rotation, elevation, azimuth);
        }
        sink.EndBrushStroke();
        sink.EndOperation(true);
        removeSteadyStrokeIndicator();
        if (m_steadyStroke)
            stopSteadyStroke();
        m_pendingPoint.set = false;
    }
    // Released even when no stroke was open, since OnDown may copy the curve and then refuse the
    // press.
    m_guideCurve = nullptr;
}
