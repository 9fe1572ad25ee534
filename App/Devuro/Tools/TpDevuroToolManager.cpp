/*
 * Builds the one tool manager on first use, fills it with tools and switches between them for
 * commands, undo and synthetic pen input. Operations look tools up by id or walk the registered
 * ones, then cast to the interface they need, so a tool that is absent or lacks that interface is
 * passed over. After an undo or redo the tools are asked in a fixed order, selection, crop, then
 * layer transform, and the first one ready is brought back. Synthetic pen events are built at the
 * controller's cursor position and routed by whether that point lies over the tool ring.
 */
#include "TpDevuroToolManager.h"

#include <initializer_list>
#include <memory>

#include "PaintManager.h"
#include "ProxyParameters.h"
#include "TpBrush.h"
#include "TpBrushResizeTool.h"
#include "TpEyeDropperTool.h"
#include "TpPanZoomTool.h"
#include "TpPenEvent.h"
#include "TpQuickTransformHost.h"
#include "TpRazereVivaController.h"
#include "TpResumableTool.h"
#include "TpScrollTool.h"
#include "TpSnapTool.h"
#include "TpTool.h"
#include "TpTransformLayerTool.h"
#include "TpToolNeighbours.h"
#include "TpToolUndoHandler.h"
#include "qoPlaybackManager.h"

namespace {

std::unique_ptr<TpDevuroToolManager>& singleton()
{
    static std::unique_ptr<TpDevuroToolManager> manager;
    return manager;
}

// Kept apart from the manager, so it can be set before a manager is made and survives
// resetForTests().
TpDevuroToolManager::ToolMaker sm_moreTools = nullptr;

} // namespace

TpDevuroToolManager* TpDevuroToolManager::instance()
{
    std::unique_ptr<TpDevuroToolManager>& manager = singleton();
    if (!manager) {
        // The holder is filled as soon as the constructor returns, so the maker and the brush's
        // start may call instance() themselves. Inside the constructor the holder is still empty:
        // a tool built there has to use the manager pointer it is given, as instance() would begin
        // building another manager.
        manager.reset(new TpDevuroToolManager());
        if (sm_moreTools)
            sm_moreTools(*manager);
        // The brush is the tool at start, once it is registered.
        manager->activateTool(kBrushTool);
    }
    return manager.get();
}

TpDevuroToolManager* TpDevuroToolManager::existing()
{
    return singleton().get();
}

// A null maker stops later managers from getting the extra tools; those already added to the
// present one stay.
void TpDevuroToolManager::setMoreTools(ToolMaker maker)
{
    sm_moreTools = maker;
    if (maker && existing())
        maker(*existing());
}

void TpDevuroToolManager::resetForTests()
{
    singleton().reset();
}

// The tools register here in the order of the tool table as they are built.
TpDevuroToolManager::TpDevuroToolManager()
{
    addTool(std::make_unique<TpBrush>(this));
    addTool(std::make_unique<TpTransformLayerTool>(this));
    auto panZoom = std::make_unique<TpPanZoomTool>(this);
    // The scroll tool is handed the pan and zoom tool's plain pointer, so it has to be taken
    // before the std::move below empties panZoom. The move passes on ownership without moving the
    // object, and the pointer stays good while the manager keeps that tool.
    auto scroll = std::make_unique<TpScrollTool>(this, panZoom.get());
    addTool(std::move(panZoom));
    // The scroll tool listens from the start until shutdown.
    scroll->init();
    addTool(std::move(scroll));
    addTool(std::make_unique<TpEyeDropperTool>(this));
    addTool(std::make_unique<TpBrushResizeTool>(this));
}

void TpDevuroToolManager::activateTool(unsigned id)
{
    // With tool 32 registered, a request for 4 becomes 32. During playback the substitution still
    // happens, but the tool is not told to switch to transforming.
    if (id == kTransformLayerTool && getTool(kQuickTransformLayerTool)) {
        id = kQuickTransformLayerTool;
        if (auto* quick = dynamic_cast<ITpQuickTransformHost*>(getTool(id)); quick && !qoPlaybackManager::instance()->isPlaying())
            quick->switchToTransform();
    }
    qoToolManager::activateTool(id);
}

void TpDevuroToolManager::activateDrawingTool()
{
    // An active fill tool counts as a drawing tool and is left in place.
    if (!isFloodFillActive())
        activateTool(kBrushTool);
}

int TpDevuroToolManager::toolForSelectedBrush() const
{
    // -1 means that no switch of tool is called for, as the fill tool takes the brush itself.
    return isFloodFillActive() ? -1 : int(kBrushTool);
}

// The selection, crop, transform, polyline, warp and fill tools hold the
// pending edits these end; until they are registered there is nothing to end.
void TpDevuroToolManager::exitProblemModes(bool commit)
{
    bakeDownEditTools(commit);
    bakeDownDrawingTools(commit);
}

void TpDevuroToolManager::bakeDownEditTools(bool commit)
{
    // Fetched by its own id, without the substitution that activateTool() makes, so the layer
    // transform tool is baked down even where the quick transform stands in for it.
    if (auto* transform = dynamic_cast<TpTransformLayerTool*>(getTool(kTransformLayerTool)))
        transform->BakeDown(commit);
    // A classic selection's floating pixels.
    for (unsigned id : {unsigned(kRectSelectTool), unsigned(kLassoTool)}) {
        // Readiness comes from one interface and BakeDown() from the other, so a tool has to offer
        // both to be ended here.
        auto* floating = dynamic_cast<TpResumableTool*>(getTool(id));
        auto* tool = dynamic_cast<TpTool*>(getTool(id));
        if (floating && tool && floating->isReadyToXform())
            tool->BakeDown(commit);
    }
}
void TpDevuroToolManager::bakeDownDrawingTools(bool) {}
// The symmetry tool ends its own mode as it lands.
void TpDevuroToolManager::exitModalessTools()
{
    if (auto* dropper = dynamic_cast<TpEyeDropperTool*>(getTool(TpEyeDropperTool::kToolId)))
        dropper->cancel();
    deactivateEllipseRulerTools();
}

void TpDevuroToolManager::deactivateEllipseRulerTools()
{
    if (TpSnapTool* guide = TpSnapTool::activeTool())
        guide->terminate();
}

bool TpDevuroToolManager::commitCommand()
{
    bool committed = false;
    // The loop goes on after a commit, so several pending tools are all committed by one call.
    for (auto& entry : tools()) {
        auto* tool = dynamic_cast<TpTool*>(entry.second.get());
        if (tool && tool->isPending()) {
            tool->commit();
            committed = true;
        }
    }
    return committed;
}

void TpDevuroToolManager::deactivateShapeTools()
{
    // Forgotten first, so a call that finds no shape tool on leaves nothing for
    // reactivateShapeTools(). If two are on, both exit and the later one in the order of tools()
    // is remembered.
    m_lastShapeToolId = -1;
    for (auto& entry : tools()) {
        auto* tool = dynamic_cast<TpTool*>(entry.second.get());
        if (tool && tool->isShapeTool() && tool->isActiveFlagSet()) {
            m_lastShapeToolId = int(entry.first);
            tool->exit();
        }
    }
}

void TpDevuroToolManager::reactivateShapeTools()
{
    // The id is not cleared after use; the active flag tested below keeps a second call from
    // starting the same tool twice.
    if (!activeTool() || activeTool()->getToolName() != kBrushTool || m_lastShapeToolId < 0)
        return;
    auto* tool = dynamic_cast<TpTool*>(getTool(unsigned(m_lastShapeToolId)));
    if (tool && tool->isShapeTool() && !tool->isActiveFlagSet())
        tool->init();
}

// The layer transform, warp, quick transform and fill tools add their own
// undo hooks as they land.
void TpDevuroToolManager::onUndo()
{
    // The active tool handles the undo before readiness is asked for, since its handler may change
    // what is ready. Redo has no such step.
    if (auto* tool = dynamic_cast<ITpToolUndoHandler*>(activeTool()))
        tool->onUndo();
    if (!activateSelectToolIfNecessary())
        activateLayerTransformToolIfNecessary();
}

void TpDevuroToolManager::onRedo()
{
    if (!activateSelectToolIfNecessary())
        activateLayerTransformToolIfNecessary();
}

bool TpDevuroToolManager::activateLayerTransformToolIfNecessary()
{
    auto* transform = dynamic_cast<TpTransformLayerTool*>(getTool(kTransformLayerTool));
    if (!transform || !transform->isReadyToXform())
        return false;
    // Either id counts as there already, because activating 4 may have landed on 32.
    if (isToolActive(kTransformLayerTool) || isToolActive(kQuickTransformLayerTool))
        return true;
    activateTool(kTransformLayerTool);
    // Gives the newly activated tool the cursor's position at once, without waiting for the pen to
    // move.
    fakeMoveInAirEvent();
    return true;
}

void TpDevuroToolManager::beginCurrentLayerProxy()
{
    ProxyParameters parameters;
    parameters.scope = ProxyParameters::kScopeTransform;
    parameters.images = ProxyParameters::kImagesColour;
    // Not deleted here even when the proxy fails to begin, as ownership of both signals passes
    // with the call.
    parameters.proxyEnded = new ProxyParameters::EndedSignal;
    parameters.proxyEndQuery = new ProxyParameters::EndQuerySignal;
    int layer = PaintCore.GetCurrentLayer(-2);
    PaintCore.BeginProxy(parameters, 1, &layer, -2);
}

void TpDevuroToolManager::activateWithoutRedraw(unsigned id)
{
    TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController();
    // The former blocking state is put back afterwards rather than plain false, so a caller that
    // had already blocked redraws keeps them blocked.
    const bool wasBlocked = controller && controller->blockRedraw(true);
    activateTool(id);
    if (controller)
        controller->blockRedraw(wasBlocked);
}

bool TpDevuroToolManager::activateSelectToolIfNecessary()
{
    const auto resumable = [this](unsigned id) { return dynamic_cast<TpResumableTool*>(getTool(id)); };
    unsigned id = kRectSelectTool;
    TpResumableTool* candidate = resumable(id);
    // The assignment inside the call keeps id in step with candidate, so the activation below gets
    // the lasso's id when the rectangle is not ready.
    if (!candidate || !candidate->isReadyToXform())
        candidate = resumable(id = kLassoTool);
    if (candidate && candidate->isReadyToXform()) {
        activateWithoutRedraw(id);
        // A proxy already running is kept. One has to be there before the candidate refreshes its
        // image.
        if (!PaintCore.InProxy(-2))
            beginCurrentLayerProxy();
        candidate->refreshProxyImage();
        return true;
    }
    TpResumableTool* crop = resumable(kCropTool);
    if (!crop || !crop->isReadyToXform())
        return false;
    activateWithoutRedraw(kCropTool);
    // The activation ran with redraws blocked, so the canvas is redrawn explicitly.
    if (TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController())
        controller->redrawAllNoDamage();
    return true;
}

TpPenEvent TpDevuroToolManager::cursorEvent(bool& overZavedu) const
{
    float x = 0, y = 0, scale = 1;
    if (TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController()) {
        controller->getCursorLocation(x, y);
        scale = controller->viewScale();
    }
    // The ring test takes whole scaled pixels, while the event keeps the unscaled point and
    // carries the scale beside it. At x = 10.3 and scale 2 the test gets int(20.6 + 0.5) = 21.
    // Without a controller the point is 0, 0 at scale 1.
    overZavedu = TpToolNeighbours::theOne().isPenOverZavedu(int(x * scale + 0.5f), int(y * scale + 0.5f));
    return TpPenEvent(x, y, 0, 0, 0, 0, 0, TpPenEvent::kInputMouse, scale);
}

void TpDevuroToolManager::fakeMoveInAirEvent()
{
    bool overZavedu = false;
    const TpPenEvent event = cursorEvent(overZavedu);
    if (overZavedu)
        sigPenOverZavedu.send(event);
    else
        sigPenMoveInAir.send(event);
}

void TpDevuroToolManager::fakePenDown()
{
    if (m_fakePenDown)
        return;
    // Set before the ring test, so further calls are ignored until fakePenUp() even when the ring
    // kept this press from being sent.
    m_fakePenDown = true;
    bool overZavedu = false;
    const TpPenEvent event = cursorEvent(overZavedu);
    if (!overZavedu) {
        sigFakePenDown.send(event);
        TpToolNeighbours::theOne().fakePenDown(event);
    }
}

void TpDevuroToolManager::fakePenUp()
{
    if (!m_fakePenDown)
        return;
    m_fakePenDown = false;
    bool overZavedu = false;
    const TpPenEvent event = cursorEvent(overZavedu);
    if (!overZavedu) {
        sigFakePenUp.send(event);
        TpToolNeighbours::theOne().fakePenUp(event);
    }
}

void TpDevuroToolManager::notifyColorChanged(const PaintColor& colour, void* originator)
{
    if (m_colorListener)
        m_colorListener(colour, originator);
}

bool TpDevuroToolManager::isFloodFillActive() const
{
    return activeTool() && activeTool()->getToolName() == kFloodFillTool;
}

bool TpDevuroToolManager::lineShapeToolIsActive() const
{
    // Shape tools are found by their own flag and not through activeTool(), because one can be on
    // while the brush is the active tool.
    for (auto& entry : tools()) {
        auto* tool = dynamic_cast<TpTool*>(entry.second.get());
        if (tool && tool->isShapeTool() && tool->isActiveFlagSet())
            return true;
    }
    return false;
}

bool TpDevuroToolManager::lineShapeToolIsExecuting() const
{
    for (auto& entry : tools()) {
        auto* tool = dynamic_cast<TpTool*>(entry.second.get());
        if (tool && tool->isShapeTool() && tool->isToolExecuting())
            return true;
    }
    return false;
}

bool TpDevuroToolManager::overriddedDisplayFilter() const
{
    auto* tool = dynamic_cast<TpTool*>(activeTool());
    return tool && tool->overriddedDisplayFilter();
}
