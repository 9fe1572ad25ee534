#include "TpDevuroToolManager.h"

#include <memory>

#include "TpBrush.h"
#include "TpPenEvent.h"
#include "TpRazereVivaController.h"
#include "TpTool.h"
#include "TpToolNeighbours.h"

namespace {

std::unique_ptr<TpDevuroToolManager>& singleton()
{
    static std::unique_ptr<TpDevuroToolManager> manager;
    return manager;
}

} // namespace

TpDevuroToolManager* TpDevuroToolManager::instance()
{
    std::unique_ptr<TpDevuroToolManager>& manager = singleton();
    if (!manager) {
        manager.reset(new TpDevuroToolManager());
        // The brush is the tool at start, once it is registered.
        manager->activateTool(kBrushTool);
    }
    return manager.get();
}

TpDevuroToolManager* TpDevuroToolManager::existing()
{
    return singleton().get();
}

void TpDevuroToolManager::resetForTests()
{
    singleton().reset();
}

// The tools register here in the order of the tool table as they are built.
TpDevuroToolManager::TpDevuroToolManager()
{
    addTool(std::make_unique<TpBrush>(this));
}

void TpDevuroToolManager::activateTool(unsigned id)
{
    if (id == kTransformLayerTool && getTool(kQuickTransformLayerTool))
        id = kQuickTransformLayerTool;
    qoToolManager::activateTool(id);
}

void TpDevuroToolManager::activateDrawingTool()
{
    if (!isFloodFillActive())
        activateTool(kBrushTool);
}

int TpDevuroToolManager::toolForSelectedBrush() const
{
    return isFloodFillActive() ? -1 : int(kBrushTool);
}

// The selection, crop, transform, polyline, warp and fill tools hold the
// pending edits these end; until they are registered there is nothing to end.
void TpDevuroToolManager::exitProblemModes(bool commit)
{
    bakeDownEditTools(commit);
    bakeDownDrawingTools(commit);
}

void TpDevuroToolManager::bakeDownEditTools(bool) {}
void TpDevuroToolManager::bakeDownDrawingTools(bool) {}
void TpDevuroToolManager::exitModalessTools() {}
void TpDevuroToolManager::deactivateEllipseRulerTools() {}

bool TpDevuroToolManager::commitCommand()
{
    bool committed = false;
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
    if (!activeTool() || activeTool()->getToolName() != kBrushTool || m_lastShapeToolId < 0)
        return;
    auto* tool = dynamic_cast<TpTool*>(getTool(unsigned(m_lastShapeToolId)));
    if (tool && tool->isShapeTool() && !tool->isActiveFlagSet())
        tool->init();
}

// The selection, transform, crop, warp and fill tools answer the undo hooks;
// until they are registered nothing needs re-activating.
void TpDevuroToolManager::onUndo() {}
void TpDevuroToolManager::onRedo() {}

TpPenEvent TpDevuroToolManager::cursorEvent(bool& overZavedu) const
{
    float x = 0, y = 0, scale = 1;
    if (TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController()) {
        controller->getCursorLocation(x, y);
        scale = controller->viewScale();
    }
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
    m_fakePenDown = true;
    bool overZavedu = false;
    const TpPenEvent event = cursorEvent(overZavedu);
    if (!overZavedu)
        sigFakePenDown.send(event);
}

void TpDevuroToolManager::fakePenUp()
{
    if (!m_fakePenDown)
        return;
    m_fakePenDown = false;
    bool overZavedu = false;
    const TpPenEvent event = cursorEvent(overZavedu);
    if (!overZavedu)
        sigFakePenUp.send(event);
}

// The fill tool takes colour changes once it is registered.
void TpDevuroToolManager::notifyColorChanged(const PaintColor&, void*) {}

bool TpDevuroToolManager::isFloodFillActive() const
{
    return activeTool() && activeTool()->getToolName() == kFloodFillTool;
}

bool TpDevuroToolManager::lineShapeToolIsActive() const
{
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
