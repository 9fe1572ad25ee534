/*
 * Turns pen input on the puck into a brush resize. A press is stored and given to the base class,
 * which starts the tool through _activateTool; that replays the stored press, and later drags and
 * the release go to the same tool. One process-wide timer record drives the opacity, out at the
 * press and in at the release. Position and visibility are written to their preferences whenever
 * the pad is laid out, shown or hidden.
 */
#include "TpBrushResizePad.h"

#include "TpBrushResizeTool.h"
#include "TpDevuroToolManager.h"
#include "TpEngineTimers.h"
#include "TpRazereVivaController.h"
#include "qoPersistentData.h"
#include "qoPoint.h"
#include "qoUserPreference.h"
#include "qoUserPreferenceTypes.h"

namespace {

const wchar_t* const kPositionName = L"Brush Resize Pad Position";
const wchar_t* const kVisibleName = L"Brush Resize Pad Visible";
const qoPoint kDefaultPosition{92, 32767};
// The reset types that concern the puck: brushes with the puck, and the
// default window layout.
constexpr unsigned kBrushReset = 1, kLayoutReset = 16;

TpBrushResizePad* sPad = nullptr;

// The one fade of the process: its engine timer and what each tick adds.
struct Fade
{
    int timer = 0;
    float step = 0;
    TpBrushResizePad* pad = nullptr;
};
Fade sFade;

TpBrushResizeTool* resizeTool()
{
    // Null when no tool manager exists yet, or when the id yields no tool of this type, so callers
    // check the result.
    TpDevuroToolManager* manager = TpDevuroToolManager::existing();
    return manager ? dynamic_cast<TpBrushResizeTool*>(manager->getTool(TpBrushResizeTool::kToolId)) : nullptr;
}

bool concernsPuck(qoPersistentData::PrefResetType type)
{
    // The type is tested as bits: 17 carries both and passes, while 2 gives 0 and is ignored.
    return (type & (kBrushReset | kLayoutReset)) != 0;
}

} // namespace

TpBrushResizePad* TpBrushResizePad::instance()
{
    if (!sPad)
        sPad = new TpBrushResizePad();
    return sPad;
}

TpBrushResizePad* TpBrushResizePad::existing()
{
    return sPad;
}

void TpBrushResizePad::resetForTests()
{
    delete sPad;
    sPad = nullptr;
}

TpBrushResizePad::TpBrushResizePad()
    : TpPadView(TpViewPoint(92, 92), unsigned(-1)),
      m_position(qoUserPreferencePoint::sCreate(kPositionName, kDefaultPosition)),
      m_visible(qoUserPreferenceBool::sCreate(kVisibleName, true, 0))
{
    setPos(TpViewPoint(m_position->x, m_position->y));
    // The registry is given this raw pointer, so the destructor has to revoke it.
    qoPersistentData::registerResetHandler(this);
}

TpBrushResizePad::~TpBrushResizePad()
{
    // The timer's record holds this pad's address; a tick after destruction would use freed
    // memory.
    stopFade();
    qoPersistentData::revokeResetHandler(this);
}

void TpBrushResizePad::init()
{
    TpPadView::init();
    // toggle() flips the state, so it may run only when the stored and shown values differ.
    if (*m_visible != visible())
        toggle();
    // A stored position may lie partly out of a smaller view.
    if (visible())
        polishPadPosition();
}

void TpBrushResizePad::OnToResetData(qoPersistentData::PrefResetType type)
{
    if (!concernsPuck(type))
        return;
    // Only the stored values are reset here; OnToUpdateUI applies them to the pad.
    qoUserPreference::reset(kPositionName);
    qoUserPreference::reset(kVisibleName);
}

void TpBrushResizePad::OnToUpdateUI(qoPersistentData::PrefResetType type)
{
    if (!concernsPuck(type))
        return;
    placeAt(TpViewPoint(m_position->x, m_position->y));
    if (*m_visible != visible())
        toggle();
}

void TpBrushResizePad::layout(const TpViewPoint& position)
{
    m_position->x = position.x;
    m_position->y = position.y;
    TpViewGroup::layout(position);
}

void TpBrushResizePad::notifyVisibilityChanged(int state)
{
    *m_visible = visible();
    TpPadView::notifyVisibilityChanged(state);
}

std::vector<qoString::IString> TpBrushResizePad::outerRingImageName()
{
    return {L"resize_brush_puck.png", L"resize_brush_puck_over.png"};
}

void TpBrushResizePad::updatePadImage(TpView::ViewState)
{
    loadImage();
}

// ---- pen input ---------------------------------------------------------------------

void TpBrushResizePad::onHandleDeferPenDown(const TpPenEvent& event)
{
    const TpViewPoint p = rounded(event);
    // The area test takes pad coordinates: a pen at (130, 150) over a pad at (92, 100) is tested
    // at (38, 50).
    const bool inner = enabled() && !hotKeyFlag() && visible() &&
                       xyToArea(p.x - getPos().x, p.y - getPos().y) == kAreaInner;
    // Must come before the base call below, because _activateTool passes this stored event to the
    // tool.
    if (enabled() && (hotKeyFlag() || inner))
        m_storedPenEvent = event;
    if (inner)
        startFade(kFadeOutStep);
    // The base claims the press and starts the tool for the hot key and the
    // inner disc, and starts a move on the ring.
    TpPadView::onHandleDeferPenDown(event);
}

void TpBrushResizePad::onHandleDeferPenDrag(const TpPenEvent& event)
{
    // A disabled pad moves nothing and claims the drag only while the hot key is held.
    if (!enabled()) {
        setHandled(hotKeyFlag());
        return;
    }
    // A pad being moved stays with the base even if the hot key is down. Otherwise a held key
    // sends the drag to the tool in any state, and without the key only an active pad does.
    if (viewState() == kViewMoving || (!hotKeyFlag() && viewState() != kViewActive)) {
        TpPadView::onHandleDeferPenDrag(event);
        return;
    }
    TpBrushResizeTool* tool = resizeTool();
    if (tool)
        tool->OnPenDrag(event);
    setHandled(tool != nullptr);
    m_lastPen = rounded(event);
}

void TpBrushResizePad::onHandleDeferPenUp(const TpPenEvent& event)
{
    // Cleared ahead of the early returns, so that every release ends the activating period.
    m_activatingTool = false;
    // The release of a held key's gesture goes to the tool, whatever the
    // pad's state.
    if (hotKeyFlag()) {
        if (TpBrushResizeTool* tool = resizeTool())
            tool->OnPenUp(event);
        setHandled(true);
        return;
    }
    if (!enabled() || buttonPressed()) {
        TpPadView::onHandleDeferPenUp(event);
        return;
    }
    const int state = viewState();
    if (state != kViewActive && state != kViewMoving) {
        setHandled(false);
        return;
    }
    // The base finishes the move, but the code goes on to the common reset below.
    if (state == kViewMoving) {
        TpPadView::onHandleDeferPenUp(event);
        if (TpRazereVivaController* c = TpRazereVivaController::currentRazereVivaController())
            c->redrawAllNoDamage();
    }
    // Only a press that began on the inner disc belongs to the tool; one on the ring was a move.
    if (areaAtPenDown() == kAreaInner)
        if (TpBrushResizeTool* tool = resizeTool())
            tool->OnPenUp(event);
    setViewState(kViewNormal);
    setAreaAtPenDown(kAreaNone);
    onDraw();
    // After a move the pad may already be opaque: 1 + 0.5 is clamped to 1 and the fade ends on its
    // first tick.
    startFade(kFadeInStep);
    setHandled(true);
}

void TpBrushResizePad::_activateTool()
{
    m_activatingTool = true;
    TpDevuroToolManager* manager = TpDevuroToolManager::existing();
    if (!manager)
        return;
    // The tool is made current before it receives the press that starts the resize.
    manager->activateMomentaryTool(TpBrushResizeTool::kToolId);
    if (TpBrushResizeTool* tool = resizeTool())
        tool->OnPenDown(m_storedPenEvent);
}

// ---- fading --------------------------------------------------------------------------

void TpBrushResizePad::startFade(float step)
{
    // sFade has room for one timer id, so the running timer is stopped before its id is
    // overwritten. A fade in thus takes over from an unfinished fade out at the opacity reached.
    stopFade();
    sFade.step = step;
    sFade.pad = this;
    const int id = ZUZ_TP_StartTimer(kFadeMilliseconds, &TpBrushResizePad::fadeStep, &sFade);
    // Without a free timer the opacity stays where it is.
    sFade.timer = id > 0 ? id : 0;
}

void TpBrushResizePad::stopFade()
{
    if (sFade.timer != 0)
        ZUZ_TP_StopTimer(sFade.timer);
    // Zero means no timer, which makes a second stopFade() harmless and isFading() false.
    sFade.timer = 0;
}

bool TpBrushResizePad::isFading() const
{
    return sFade.timer != 0 && sFade.pad == this;
}

void TpBrushResizePad::fadeStep(void* record)
{
    Fade* fade = static_cast<Fade*>(record);
    TpBrushResizePad* pad = fade->pad;
    // From 1, steps of -0.45 give 0.55, 0.10 and then -0.35, clamped to 0: three ticks. From 0,
    // steps of 0.5 reach 1 in two.
    float opacity = pad->getOpacity() + fade->step;
    opacity = opacity < 0 ? 0 : (opacity > 1 ? 1 : opacity);
    pad->setOpacity(opacity);
    // The clamp yields exactly 0 or 1 at the ends, so an exact comparison is enough to stop the
    // timer.
    if (pad->getOpacity() == 0 || pad->getOpacity() == 1)
        pad->stopFade();
}
