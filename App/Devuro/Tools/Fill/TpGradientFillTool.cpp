/*
 * Turns pen gestures into one open gradient fill at a time, linear or radial by subclass. A press
 * makes a region mask inside a working proxy, a long enough drag or a plain click draws the
 * gradient in it, and the manipulator then edits its ends and stops. Tool and manipulator work on
 * the same fill context, and after a change redraw() reverts the proxy and fills again. The steps
 * of an open gradient sit in a preview undo group, which goes when the gradient is applied,
 * cancelled or left. endFill() closes the edit on these paths and decides between applying and
 * cancelling.
 */
#include "TpGradientFillTool.h"

#include <algorithm>
#include <cmath>

#include "LayerTypes.h"
#include "PaintManager.h"
#include "ProxyParameters.h"
#include "TpDevuroDocument.h"
#include "TpDevuroToolManager.h"
#include "TpDocumentManager.h"
#include "TpFillActions.h"
#include "TpFloodFillTools.h"
#include "TpGradientFillManipulator.h"
#include "TpBrush.h"
#include "TpBrushActions.h"
#include "TpRazereVivaController.h"
#include "TpToolNeighbours.h"
#include "qoPlaybackManager.h"
#include "qoRTBFunction.h"
#include "qoTimer.h"
#include "qoUndoGroup.h"
#include "qoUndoManager.h"

namespace {

constexpr float kDragStart = 20;
// A tablet pen's touch wobbles: so little, so soon after the press, is no drag.
constexpr float kTapDistance = 8;
constexpr double kTapSeconds = 0.4;
constexpr int kRegionCursor = 42;
constexpr int kHandleCursor = 41;
constexpr int kAddStopCursor = 40;

bool replaying() { return qoPlaybackManager::instance()->isPlaying(); }

void toLayer(float& x, float& y) { PaintCore.ScreenToCurrentLayerCoords(x, y, -2, -2); }

// Recorded and chosen colours are outside input; channels near an end snap to it.
float channel(float c)
{
    // The negated test also sends NaN to 0, which a plain c <= 0.0001f would let through. So
    // 0.00005 gives 0, 0.99995 gives 1, and 0.5 stays as it is.
    if (!(c > 0.0001f))
        return 0;
    return c > 0.9999f ? 1 : c;
}

void setOptionsStatus(bool enabled)
{
    if (TpFloodFillTools* tools = TpFloodFillTools::find())
        tools->setOptionsStatus(enabled);
}

} // namespace

TpGradientFillTool::TpGradientFillTool(TpDevuroToolManager* manager)
    : TpFillTool(manager), m_manipulator(std::make_unique<TpGradientFillManipulator>(this))
{
    // A context that starts with two stops gets a third, an opaque light grey at the middle.
    // defaultActiveIndex() then gives 3 - 2 = 1.
    if (m_fillContext.m_colors.m_keys.size() == 2)
        m_fillContext.addColor(0.5f, PaintColor(0.75f, 0.75f, 0.75f, 1));
    // The manipulator keeps this pointer and edits the tool's own context, so a change on either
    // side is seen by both.
    m_manipulator->init(&m_fillContext);
}

TpGradientFillTool::~TpGradientFillTool()
{
    dropUndoGroup();
    // exit() clears m_action when it hands the action on, so this deletes only an action that was
    // never finished.
    delete m_action;
}

bool TpGradientFillTool::init()
{
    TpFillTool::init();
    initFillAction();
    // Taken before sendColor() below, which makes a stop's colour the current one; exit() compares
    // with this value and puts it back.
    m_savedBrushColor = TpBrush::m_color;
    followView();
    // The palette shows and edits the stops while the fill is up.
    TpToolNeighbours& neighbours = TpToolNeighbours::theOne();
    // The handler holds a bare pointer to the tool, so exit() has to replace it with an empty one
    // before the tool goes.
    neighbours.setColorPaletteGradientHandler([this](const ColorSequence& stops) { onGradientColorChanged(stops); });
    neighbours.setColorPaletteStyle(kGradientStyle);
    notifyPalette();
    // The current colour is the stop that colours go to.
    if (defaultActiveIndex() < int(m_fillContext.m_colors.m_keys.size()))
        sendColor(m_fillContext.m_colors.m_keys[defaultActiveIndex()].color, this);
    return true;
}

bool TpGradientFillTool::exit()
{
    // The preview steps go first, so none of them can be run against a gradient that is being
    // closed.
    dropUndoGroup();
    if (TpGradientFillAction* action = m_action) {
        // Cleared before finish() and before the action is handed over, so neither a pen event nor
        // the destructor touches it again.
        m_action = nullptr;
        // Its finish ends the open gradient; the steps were made already.
        action->finish(0, 0);
        qoPlaybackManager::instance()->addAction(action, false);
    }
    // Needed when no action was open. When finish() has already ended the gradient the handles are
    // down, so this call cannot apply the fill a second time.
    endFill(m_commitOnExit);
    m_manipulator->exit();
    m_viewClient.reset();
    TpToolNeighbours& neighbours = TpToolNeighbours::theOne();
    neighbours.setColorPaletteStyle(kBrushStyle);
    neighbours.setColorPaletteGradientHandler({});
    // The brush gets back its colour, which a selected stop took.
    if (!(TpBrush::m_color == m_savedBrushColor))
        qoPlaybackManager::instance()->addAction(new TpChangeColorAction(m_savedBrushColor, this), true);
    return TpFillTool::exit();
}

void TpGradientFillTool::followView()
{
    m_viewClient = std::make_unique<qoRTB::SignalClient>();
    using Handler = qoRTB::FunctionVoidMember<TpGradientFillTool>;
    // A resize moves the canvas in the view, which sends no change of its own.
    if (TpDevuroToolManager* manager = devuroToolManager())
        manager->sigViewResized.addCallback(new Handler(this, &TpGradientFillTool::onViewChanged), *m_viewClient);
    TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController();
    // Without a current view only the resize callback above is connected.
    if (!view)
        return;
    view->viewChanged.addCallback(new Handler(this, &TpGradientFillTool::onViewChanged), *m_viewClient);
    view->beginViewChange.addCallback(new Handler(this, &TpGradientFillTool::onBeginViewChange), *m_viewClient);
    view->endViewChange.addCallback(new Handler(this, &TpGradientFillTool::onEndViewChange), *m_viewClient);
    view->resolutionChanged.addCallback(new Handler(this, &TpGradientFillTool::onResolutionChanged), *m_viewClient);
}

void TpGradientFillTool::onViewChanged()
{
    if (m_manipulator->isActive())
        m_manipulator->refresh();
}

void TpGradientFillTool::onBeginViewChange()
{
    // Handles sit at screen positions, which go stale while the view moves, so they are hidden
    // until the change ends.
    if (m_manipulator->isActive())
        m_manipulator->hide();
}

void TpGradientFillTool::onEndViewChange()
{
    if (!m_manipulator->isActive())
        return;
    // Placed before they are shown, or they would appear for a moment where the old view had them.
    m_manipulator->refresh();
    m_manipulator->show();
}

void TpGradientFillTool::onResolutionChanged()
{
    if (!m_manipulator->isActive())
        return;
    // The pictures again in the view's new resolution.
    m_manipulator->forceRefresh();
    // The manipulator is named as the sender because updateSelectedManipColor() ignores colours
    // the editor sent itself. With another sender, a colour coming back through changeColor()
    // could count as a new choice and make an undo step.
    onSelectedColorMainpChanged(m_manipulator->getSelectedManipColor(), m_manipulator.get());
}

void TpGradientFillTool::initFillAction()
{
    // An action that is already open is kept, so a repeated call does not lose or leak it.
    if (m_action)
        return;
    m_fillContext.m_fillType = fillType();
    m_action = newAction();
    m_action->begin(0, 0);
}

void TpGradientFillTool::DoCursor(float x, float y)
{
    TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController();
    if (!view)
        return;
    int cursor = getCursorType();
    const int hit = m_manipulator->isActive() ? m_manipulator->hitType() : TpGradientFillManipulator::kHitNothing;
    // The first match wins: a refused stroke comes before any handle, and a handle before the
    // region under it. Outside a selection's region the refused cursor is shown, because
    // OnDownAction() ignores a press there.
    if (!canStroke())
        cursor = kRefusedCursor;
    else if (hit == TpGradientFillManipulator::kHitBar)
        cursor = kAddStopCursor;
    else if (hit != TpGradientFillManipulator::kHitNothing)
        cursor = kHandleCursor;
    else if (m_fillContext.m_maskCache && m_fillContext.isFillRegion(x, y))
        cursor = kRegionCursor;
    else if (m_fillContext.m_maskCache && m_fillContext.m_fillFromSelection)
        cursor = kRefusedCursor;
    view->setCurrentCursor(cursor);
}

void TpGradientFillTool::commit()
{
    // The preview steps are dropped before the fill is applied, which leaves the finished gradient
    // as a single undo step. The tool itself stays active with its action open.
    dropUndoGroup();
    endFill(true);
    DoCursor(0, 0);
    TpToolNeighbours::theOne().hideColorPalettePane();
}

void TpGradientFillTool::BakeDown(bool accept) { leave(accept); }

void TpGradientFillTool::cancel(bool deferred)
{
    if (!deferred) {
        // A deferred cancel may still be waiting; stopping it keeps leave() from running a second
        // time later.
        if (m_terminateTimer)
            m_terminateTimer->stop();
        leave(false);
        return;
    }
    if (!m_terminateTimer)
        m_terminateTimer = std::make_unique<qoTimer>(0, &TpGradientFillTool::timerFired, this, false);
    // Stop and start again, so several deferred cancels end in one leave(). The zero delay lets
    // the caller return before the tool is left.
    m_terminateTimer->stop();
    m_terminateTimer->start();
}

void TpGradientFillTool::timerFired(qoTimer* timer, void* tool)
{
    timer->stop();
    static_cast<TpGradientFillTool*>(tool)->leave(false);
}

void TpGradientFillTool::leave(bool accept)
{
    TpDevuroToolManager* manager = devuroToolManager();
    if (!manager)
        return;
    // exit() and OnFinishAction() read m_commitOnExit, so the choice is set just for the tool
    // switch and then put back. The tool object must outlive activateLastModalTool(), since the
    // member is written afterwards.
    const bool saved = m_commitOnExit;
    m_commitOnExit = accept;
    manager->activateLastModalTool();
    m_commitOnExit = saved;
}

bool TpGradientFillTool::isManipActived() { return m_manipulator->isActive(); }

void TpGradientFillTool::changeColor(const PaintColor& colour, void* sender)
{
    // Colours sent out by sendColor() with this tool as sender can come back here and must not be
    // taken as edits.
    if (sender == this)
        return;
    // The palette's opacity is the stop's.
    const float alpha = channel(TpToolNeighbours::theOne().colorPaletteOpacity());
    // With a stop selected the manipulator makes the change and its undo step. Otherwise only the
    // default stop in the context changes, with no step and no redraw.
    if (m_manipulator->isActive() && m_manipulator->hasSelectedColorManip()) {
        m_manipulator->updateSelectedManipColor(colour, alpha, sender);
        return;
    }
    m_fillContext.changeColor(defaultActiveIndex(),
                              PaintColor(channel(colour.r), channel(colour.g), channel(colour.b), alpha));
}

void TpGradientFillTool::sendColor(const PaintColor& colour, void* sender)
{
    // The stop's opacity is left out: (1, 0, 0, 0.5) is sent as (1, 0, 0, 1). The opacity reaches
    // the palette with the stops, through setColorPaletteGradient().
    const PaintColor opaque(channel(colour.r), channel(colour.g), channel(colour.b), 1);
    qoPlaybackManager::instance()->addAction(new TpChangeColorAction(opaque, sender), true);
}

void TpGradientFillTool::onSelectedColorMainpChanged(const PaintColor& colour, void* sender)
{
    TpToolNeighbours::theOne().setColorPaletteGradient(m_manipulator->getSelectedManipColorIndex(),
                                                       m_fillContext.m_colors);
    sendColor(colour, sender);
}

void TpGradientFillTool::onPushUndoCommand(TpGradientFillCommand::commandID id,
                                           qo::Reference<TpGradientFillCommandState> before,
                                           qo::Reference<TpGradientFillCommandState> after)
{
    pushUndoCommand(id, std::move(before), std::move(after));
}

bool TpGradientFillTool::onChangeFillContext(bool notify)
{
    if (notify)
        TpToolNeighbours::theOne().setColorPaletteGradient(
            m_manipulator->isActive() ? m_manipulator->getSelectedManipColorIndex() : defaultActiveIndex(),
            m_fillContext.m_colors);
    // False when there is no region mask, in which case the context has changed but nothing was
    // drawn.
    return redraw();
}

void TpGradientFillTool::notifyPalette()
{
    TpToolNeighbours::theOne().setColorPaletteGradient(defaultActiveIndex(), m_fillContext.m_colors);
}

void TpGradientFillTool::onGradientColorChanged(const ColorSequence& stops)
{
    // Two stops are the least the code can use: defaultActiveIndex() gives 1 for a short list, and
    // that index is read without a further check in gradientColorChanged().
    if (stops.m_keys.size() < 2)
        return;
    qo::Reference<TpGradientFillCommandState> after = currentState();
    after->m_colours = stops;
    // Pushed before the stops are applied, because currentState() has to read the old ones for the
    // undo side.
    pushUndoCommand(TpGradientFillCommand::kGradientColorChanged, currentState(), after);
    gradientColorChanged(stops);
}

void TpGradientFillTool::gradientColorChanged(const ColorSequence& stops)
{
    m_fillContext.m_colors = stops;
    // Remembered before exit() takes the handles down. exit() in turn must come before active(),
    // which builds handles only when there are none and would otherwise show those of the old
    // stops.
    const bool active = m_manipulator->isActive();
    m_manipulator->exit();
    if (active && redraw())
        m_manipulator->active();
    else if (!active)
        sendColor(stops.m_keys[defaultActiveIndex()].color, this);
}

int TpGradientFillTool::defaultActiveIndex() const
{
    // The last stop before the end, or the end itself when there are just two: 2 stops give 1, 3
    // give 1, 5 give 3. For an empty list the result is still 1, so init() checks it against the
    // size.
    const int n = int(m_fillContext.m_colors.m_keys.size());
    return n > 2 ? n - 2 : 1;
}

void TpGradientFillTool::onHandleDeferPenDown(const TpPenEvent& event)
{
    // The colour pad gets each pen event first; what it takes never reaches the gradient.
    if (TpToolNeighbours::theOne().colorPadHandleEvent(event))
        return;
    TpDevuroDocument* document = TpDocumentManager::theOne()->currentDevuroDocument();
    if (!document)
        return;
    document->GetReadyToEdit();
    if (!m_action)
        return;
    // Time and device are kept for the wobble test in onHandleDeferPenDrag().
    m_penDownTime = get_time();
    m_penDownDevice = event.m_deviceType;
    m_action->down(event);
}

void TpGradientFillTool::onHandleDeferPenDrag(const TpPenEvent& event)
{
    if (TpToolNeighbours::theOne().colorPadHandleEvent(event) || !m_action)
        return;
    // Event positions times the view scale give the screen pixels that m_penDownX and m_penDownY
    // are kept in: 100 at scale 2 is 200.
    const float x = event.m_x * event.m_viewScale, y = event.m_y * event.m_viewScale;
    // All conditions must hold for the event to be dropped. A pen 5 pixels off after 0.1 s is
    // ignored, the same offset after 0.5 s goes through, and a mouse is not filtered.
    if (m_penDownTime >= 0 && m_penDownDevice != TpPenEvent::kInputMouse &&
        std::fabs(x - m_penDownX) < kTapDistance && std::fabs(y - m_penDownY) < kTapDistance &&
        get_time() - m_penDownTime < kTapSeconds)
        return;
    // Shift keeps a dragged end at a multiple of 45 degrees from the other.
    TpGradientFillManipulator::Point other;
    if ((event.m_modifiers & TpPenEvent::kShift) && m_manipulator->isActive() && m_manipulator->hitClampPoint(other) &&
        event.m_viewScale > 0) {
        // Snapping is done in screen pixels, where the handles are, and the result is divided back
        // into event units. That division is why the scale is tested to be above 0.
        const TpGradientFillManipulator::Point p = TpGradientFillManipulator::getSnapPoint(other, {x, y});
        TpPenEvent snapped = event;
        snapped.m_x = p.x / event.m_viewScale;
        snapped.m_y = p.y / event.m_viewScale;
        m_action->drag(snapped);
        return;
    }
    m_action->drag(event);
}

void TpGradientFillTool::onHandleDeferPenUp(const TpPenEvent& event)
{
    if (!TpToolNeighbours::theOne().colorPadHandleEvent(event) && m_action)
        m_action->up(event);
}

void TpGradientFillTool::OnStartAction(TpGradientFillAction& action)
{
    m_fillContext.m_fillType = fillType();
    // Live gestures use the tool's own settings. A second start during a replay also stops here,
    // or it would save the replayed stops over the user's.
    if (!replaying() || m_replayingStops)
        return;
    m_replayingStops = true;
    m_savedColorSequence = m_fillContext.m_colors;
    // A recording without stops is replayed with the current ones.
    if (!action.colours().m_keys.empty())
        m_fillContext.m_colors = action.colours();
    m_useAllLayers = action.useAllLayers();
    // Recorded values are brought into range: 0 becomes 1 and 300 becomes 255.
    m_tolerance = std::clamp(action.tolerance(), 1, 255);
}

void TpGradientFillTool::OnFinishAction()
{
    // The fill is ended before the user's stops come back, so that it is applied with the recorded
    // ones.
    endFill(m_commitOnExit);
    // Only a replayed gesture brought stops of its own.
    if (m_replayingStops) {
        m_replayingStops = false;
        m_fillContext.m_colors = m_savedColorSequence;
        dropUndoGroup();
    }
}

void TpGradientFillTool::penMoveInAir(float x, float y)
{
    // A move of less than a pixel is not looked at.
    if (std::fabs(x - m_hoverX) < 1 && std::fabs(y - m_hoverY) < 1)
        return;
    // The reference point moves only when a position is looked at, so slow motion adds up: in
    // steps of 0.4 pixels the third one, at 1.2, gets through.
    m_hoverX = x;
    m_hoverY = y;
    if (m_manipulator->isActive())
        m_manipulator->onPenMoveInAir(x, y);
    DoCursor(x, y);
}

void TpGradientFillTool::OnDownAction(float x, float y)
{
    // The state is reset first, so a press refused below cannot go on with the previous gesture.
    // Past the checks, a press is offered in turn to a double click, a handle, the open palette,
    // the present region and last a new region.
    m_dragState = kNothing;
    if (!canStroke())
        return;
    float layerX = x, layerY = y;
    toLayer(layerX, layerY);
    // Turning a non-finite float into an int is undefined, so such a point is refused before the
    // seed is worked out.
    if (!std::isfinite(layerX) || !std::isfinite(layerY))
        return;
    m_penDownX = x;
    m_penDownY = y;
    // The nearest whole pixel, also left of and below the layer's origin.
    const int seedX = int(std::floor(layerX + 0.5f)), seedY = int(std::floor(layerY + 0.5f));
    // Two presses close together are a double click only when the first
    // was a click: a press soon after a drag starts a drag of its own.
    const bool afterClick = !m_movedSincePress;
    // Cleared only after afterClick has read what the previous press left; OnDragAction() sets it
    // again.
    m_movedSincePress = false;
    // checkDoubleClick() stands first so that it runs for every press that gets here, whatever the
    // other conditions say.
    if (checkDoubleClick(true) && afterClick && m_manipulator->isActive() && m_manipulator->onPenDoubleClick(x, y)) {
        m_dragState = kPressedTwice;
        return;
    }
    // Dithering stays off while the pen is down; OnUpAction() turns it on again.
    m_fillContext.m_dither = false;
    if (m_manipulator->isActive() && m_manipulator->onPenDown(x, y)) {
        m_dragState = kEditing;
        return;
    }
    // A press while the palette is up only closes it.
    TpToolNeighbours& neighbours = TpToolNeighbours::theOne();
    if (neighbours.isColorPaletteVisible()) {
        neighbours.closeColorPalette();
        return;
    }
    TpDevuroDocument* document = TpDocumentManager::theOne()->currentDevuroDocument();
    if (!document || !PaintCore.isPointInCanvas(seedX, seedY, kCurrentLayerHandle, -2))
        return;
    if (m_fillContext.m_maskCache) {
        // Inside the region the press moves an open gradient as a whole. With no handles up, the
        // state stays kNothing and the coming drag or release draws the gradient in this mask.
        if (m_fillContext.isFillRegion(x, y)) {
            if (m_manipulator->isActive()) {
                m_dragState = kMoving;
                m_manipulator->beforeMove(x, y);
            }
            return;
        }
        // A selection's region stays the region.
        if (m_fillContext.m_fillFromSelection)
            return;
        // A press outside the region applies the open gradient, and the same press then starts the
        // next region below.
        dropUndoGroup();
        endFill(true);
    }
    dropUndoGroup();
    // The seed is rounded with floor: a layer position of -0.7 gives floor(-0.2) = -1, where a
    // plain cast would give 0.
    beginRegion(seedX, seedY, m_tolerance, m_useAllLayers);
}

void TpGradientFillTool::beginRegion(int seedX, int seedY, int tolerance, bool useAllLayers)
{
    TpDevuroDocument* document = TpDocumentManager::theOne()->currentDevuroDocument();
    if (!document)
        return;
    m_fillContext.m_fillType = fillType();
    // A proxy left open from before is ended so that the new one starts from the layer itself.
    if (PaintCore.InProxy(-2))
        PaintCore.EndProxy(-2);
    ProxyParameters parameters;
    parameters.scope = ProxyParameters::kScopeWorking;
    parameters.images = ProxyParameters::kImagesColour;
    int layer = PaintCore.GetCurrentLayer(-2);
    PaintCore.BeginProxy(parameters, 1, &layer, -2);
    // Without a composite the engine samples the stack's own.
    PaintCore.GenerateSmoothFloodFillMask(seedX, seedY, tolerance, &m_fillContext, useAllLayers, nullptr,
                                          document->GetSiblingLayerStackHandle(), kCurrentLayerHandle, -2);
    // Neither failure leaves a proxy open: a mask with empty bounds is cancelled through
    // endFill(), and without a mask there is only the proxy to end. On success it stays open, and
    // redraw() depends on it.
    if (m_fillContext.m_maskCache && m_fillContext.m_fillBounds.isEmpty())
        endFill(false);
    else if (!m_fillContext.m_maskCache && PaintCore.InProxy(-2))
        PaintCore.EndProxy(-2);
}

void TpGradientFillTool::OnDragAction(float x, float y)
{
    if (!m_fillContext.m_maskCache)
        return;
    float layerX = x, layerY = y;
    toLayer(layerX, layerY);
    if (!std::isfinite(layerX) || !std::isfinite(layerY))
        return;
    // The distance is cut to a whole number before the test, so 20.9 counts as 20 and a drag
    // starts at 21 pixels.
    const bool pastStart = int(std::hypot(x - m_penDownX, y - m_penDownY)) > kDragStart;
    // Once set it stays set until the next press, so a drag that returns to its starting point
    // still counts as a drag.
    m_movedSincePress = m_movedSincePress || pastStart;
    // The first long enough drag opens the gradient, from the seed to the pen in layer pixels. The
    // handles come up only if the fill could be drawn.
    if (!m_manipulator->isActive() && m_dragState == kNothing && pastStart) {
        m_fillContext.m_startX = m_fillContext.m_seedX;
        m_fillContext.m_startY = m_fillContext.m_seedY;
        m_fillContext.m_endX = layerX;
        m_fillContext.m_endY = layerY;
        if (redraw()) {
            openEdit();
            m_dragState = kDrawing;
        }
    }
    // active() makes the end handle the dragged one, so a gradient being drawn follows the pen
    // through the same call as an edited handle.
    if (m_dragState == kDrawing || m_dragState == kEditing)
        m_manipulator->onPenDrag(x, y);
    else if (m_dragState == kMoving)
        m_manipulator->doMove(x, y);
}

void TpGradientFillTool::OnUpAction(float x, float y)
{
    // A double click on a stop selects it and brings up the palette at the
    // pen to edit its colour.  Two releases close together are no double
    // click unless the presses were: a drag that ends soon after another
    // (a loaded machine hands the program both at once) is still a drag.
    const bool releasedTwice = checkDoubleClick(false);
    // The palette opens on the second release, and only if the second press had hit a stop as
    // well.
    if (releasedTwice && m_dragState == kPressedTwice && m_manipulator->isActive() &&
        m_manipulator->onPenDoubleClick(x, y)) {
        m_dragState = kNothing;
        TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController();
        const float scale = view ? view->viewScale() : 1;
        // The pen position is in screen pixels and is divided by the view scale here: 200 at scale
        // 2 becomes 100. Without a view the scale is 1.
        TpToolNeighbours::theOne().showColorPaletteAt(x / scale, y / scale);
        return;
    }
    m_fillContext.m_dither = true;
    if (!m_manipulator->isActive() && m_dragState == kNothing && m_fillContext.m_maskCache) {
        // A click: across the region at the click's height; a radial one
        // from the click out to the region's right edge.
        const FillContext& c = m_fillContext;
        // For a region from x = 10 to x = 110 clicked at (40, 30), a linear gradient runs from
        // (10, 30) to (110, 30) and a radial one from (40, 30) to (110, 30).
        m_fillContext.m_startX = fillType() == FillContext::kLinear ? float(c.m_fillX0) : c.m_seedX;
        m_fillContext.m_startY = m_fillContext.m_endY = c.m_seedY;
        m_fillContext.m_endX = float(c.m_fillX1);
        if (redraw()) {
            openEdit();
            m_dragState = kClicked;
        }
    }
    switch (m_dragState) {
    case kDrawing:
        // Drawn once more because dithering was off during the drag. A click was drawn after it
        // came back on and needs no second pass.
        redraw();
        [[fallthrough]];
    case kClicked:
        // The before state is empty because there was no gradient; the after state holds what
        // commandSwitchFillManipulators() needs to open it again.
        pushUndoCommand(TpGradientFillCommand::kSwitchFillManipulators, new TpGradientFillCommandState(),
                        currentState());
        break;
    case kMoving:
        m_manipulator->finishMove();
        break;
    case kEditing:
        m_manipulator->onPenUp(x, y);
        break;
    default:
        break;
    }
    m_dragState = kNothing;
}

bool TpGradientFillTool::redraw()
{
    if (!m_fillContext.m_maskCache)
        return false;
    // Each fill starts from the layer as it was before the gradient. Without the revert, stops
    // that are partly transparent would build up over the previous drawing.
    PaintCore.RevertProxy(-2);
    return PaintCore.DoSmoothFloodFill(m_fillContext, kCurrentLayerHandle, -2);
}

void TpGradientFillTool::openEdit()
{
    m_manipulator->active();
    setOptionsStatus(true);
}

void TpGradientFillTool::endFill(bool accept)
{
    // Read before exit(), which takes the handles down. The value also decides below whether there
    // is a gradient to apply.
    const bool editing = m_manipulator->isActive();
    // The handles go with the edit; the next one builds them from the stops.
    m_manipulator->exit();
    if (editing)
        setOptionsStatus(false);
    if (!m_fillContext.m_maskCache) {
        if (PaintCore.InProxy(-2))
            PaintCore.EndProxy(-2);
        return;
    }
    // Ending the working proxy gives the layer back as it was; the applied
    // gradient is then the engine's one undo step.
    if (PaintCore.InProxy(-2))
        PaintCore.EndProxy(-2);
    // Accepting counts only when a gradient was open: a region that was marked but never drawn in
    // is cancelled even with accept set.
    if (accept && editing)
        PaintCore.SmoothFloodFillDone(&m_fillContext, kCurrentLayerHandle, -2);
    else
        PaintCore.SmoothFloodFillCancel(&m_fillContext, kCurrentLayerHandle, -2);
}

qo::Reference<TpGradientFillCommandState> TpGradientFillTool::currentState() const
{
    // The mask is not stored. The seed, tolerance and layer choice are enough for beginRegion() to
    // make it again; the points are in layer pixels, so they hold after the view moves.
    qo::Reference<TpGradientFillCommandState> state = new TpGradientFillCommandState();
    state->m_start = qoLinear::PointFlt(m_fillContext.m_startX, m_fillContext.m_startY, 0.0f);
    state->m_end = qoLinear::PointFlt(m_fillContext.m_endX, m_fillContext.m_endY, 0.0f);
    state->m_seed = qoLinear::PointFlt(m_fillContext.m_seedX, m_fillContext.m_seedY, 0.0f);
    state->m_tolerance = m_tolerance;
    state->m_useAllLayers = m_useAllLayers;
    state->m_colours = m_fillContext.m_colors;
    return state;
}

void TpGradientFillTool::pushUndoCommand(TpGradientFillCommand::commandID id,
                                         qo::Reference<TpGradientFillCommandState> before,
                                         qo::Reference<TpGradientFillCommandState> after)
{
    // The group is made with the first step of a gradient. Without an undo manager or group the
    // step is dropped and the edit itself stands.
    if (!m_undoGroup) {
        qoUndo::Manager* manager = qoUndo::getInstalledManager();
        m_undoGroup = manager ? manager->newGroup("GradientFill", false, false) : nullptr;
        if (!m_undoGroup)
            return;
        m_undoGroup->setCommandUndoRedoStep(1);
        m_undoGroup->setAsPreview(true);
    }
    newCommand(m_undoGroup, id, std::move(before), std::move(after));
}

void TpGradientFillTool::dropUndoGroup()
{
    if (!m_undoGroup)
        return;
    // The preview's steps go without being run, and the group with them.
    m_undoGroup->removeCommands(0, m_undoGroup->getNumCommands());
    delete m_undoGroup;
    // Cleared so that the next step makes a new group.
    m_undoGroup = nullptr;
}

void TpGradientFillTool::onReverseColorSequence()
{
    if (!m_manipulator->isActive())
        return;
    commandReverseColorSequence();
    // The reversal is already done at this point. It is its own inverse, so undo and redo need no
    // saved state.
    pushUndoCommand(TpGradientFillCommand::kReverseColorSequence, nullptr, nullptr);
}

void TpGradientFillTool::commandSwitchFillManipulators(TpGradientFillCommandState* state)
{
    // One operation serves both directions: an open gradient is closed without being applied, and
    // a closed one is opened again from the state.
    if (m_manipulator->isActive()) {
        endFill(false);
        return;
    }
    if (!state)
        return;
    // The gradient the step opened, again.
    const int seedX = int(std::floor(state->m_seed.x + 0.5f)), seedY = int(std::floor(state->m_seed.y + 0.5f));
    // The step's own tolerance and layer choice are used, since the tool's settings may have
    // changed in the meantime.
    beginRegion(seedX, seedY, state->m_tolerance, state->m_useAllLayers);
    m_fillContext.m_startX = state->m_start.x;
    m_fillContext.m_startY = state->m_start.y;
    m_fillContext.m_endX = state->m_end.x;
    m_fillContext.m_endY = state->m_end.y;
    // If no mask could be made, redraw() returns false and the handles stay down.
    if (redraw())
        openEdit();
}

void TpGradientFillTool::commandChangePositionOfManipulator(TpGradientFillCommandState* state)
{
    m_manipulator->command_ChangePositionOfManip(state);
    onChangeFillContext(true);
}

void TpGradientFillTool::commandChangePositionOfColorBar(TpGradientFillCommandState* state)
{
    m_manipulator->command_ChangePositionOfColorBar(state);
    // Moving the bar changes no stop, so the palette is not told.
    onChangeFillContext(false);
}

void TpGradientFillTool::commandChangeColorOfColorPoint(TpGradientFillCommandState* state)
{
    TpToolNeighbours& neighbours = TpToolNeighbours::theOne();
    if (neighbours.isColorPaletteVisible())
        neighbours.closeColorPalette();
    m_manipulator->command_ChangeColorOfColorManip(state);
    onChangeFillContext(true);
}

void TpGradientFillTool::commandAddColorPoint(TpGradientFillCommandState* state)
{
    m_manipulator->command_AddColorManip(state);
    onChangeFillContext(true);
}

void TpGradientFillTool::commandDelColorPoint(TpGradientFillCommandState* state)
{
    m_manipulator->command_DeleteColorManip(state);
    onChangeFillContext(true);
}

void TpGradientFillTool::commandGradientColorChanged(TpGradientFillCommandState* state)
{
    if (!state || state->m_colours.m_keys.size() < 2)
        return;
    const int n = int(state->m_colours.m_keys.size());
    // The palette is told here because this change did not come from it. The index follows the
    // rule of defaultActiveIndex(), worked out on the state's stops because the context still has
    // the old ones: 4 stops give 2.
    TpToolNeighbours::theOne().setColorPaletteGradient(n > 2 ? n - 2 : 1, state->m_colours);
    gradientColorChanged(state->m_colours);
}

void TpGradientFillTool::commandReverseColorSequence()
{
    if (!m_manipulator->isActive())
        return;
    m_fillContext.reverseColors();
    // The handles take their colours from the context, so they are rebuilt after the reversal and
    // before the redraw.
    m_manipulator->forceRefresh();
    onChangeFillContext(true);
}

TpGradientFillAction* TpLinearFillTool::newAction()
{
    // The action carries the stops, layer choice and tolerance in force now; in a replay
    // OnStartAction() reads them back from it.
    return new TpLinearFillAction(m_fillContext.m_colors, m_useAllLayers, m_tolerance, true);
}

void TpLinearFillTool::newCommand(qoUndo::Group* group, TpGradientFillCommand::commandID id,
                                  qo::Reference<TpGradientFillCommandState> before,
                                  qo::Reference<TpGradientFillCommandState> after)
{
    // The pointer is not kept: the command is tied to its group through the constructor.
    new TpLinearFillCommand(group, nullptr, id, std::move(before), std::move(after));
}

TpGradientFillAction* TpRadialFillTool::newAction()
{
    // Takes the same settings as the linear action; only the class differs, so OnStartAction() and
    // OnFinishAction() serve both tools.
    return new TpRadialFillAction(m_fillContext.m_colors, m_useAllLayers, m_tolerance, true);
}

void TpRadialFillTool::newCommand(qoUndo::Group* group, TpGradientFillCommand::commandID id,
                                  qo::Reference<TpGradientFillCommandState> before,
                                  qo::Reference<TpGradientFillCommandState> after)
{
    new TpRadialFillCommand(group, nullptr, id, std::move(before), std::move(after));
}
