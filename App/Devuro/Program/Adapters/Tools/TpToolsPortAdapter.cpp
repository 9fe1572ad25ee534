/*
 * Passes the shell's tool calls on to the tool manager, the brush's static members, the brush pad
 * or one tool looked up by id. Calls on a single tool begin with a lookup that may give null, and
 * those needing a particular class add a dynamic_cast, so a tool that is absent or of another
 * class makes the call do nothing or answer false. No tool pointer is kept between calls: the
 * lookup is repeated each time, so an answer holds for that moment only.
 */
#include "TpToolsPortAdapter.h"

#include "TpBrush.h"
#include "TpBrushResizePad.h"
#include "TpBrushResizeTool.h"
#include "TpClipboard.h"
#include "TpDevuroToolManager.h"
#include "TpEyeDropperTool.h"
#include "TpFillTool.h"
#include "TpFloodFillTools.h"
#include "TpToolStateKeyHandler.h"
#include "TpTransformLayerTool.h"
#include "TpWarpTool.h"
#include "qoTool.h"

namespace {

// Handing out a reference means the callers here do not test for a manager; instance() has to give
// one.
TpDevuroToolManager& manager()
{
    return *TpDevuroToolManager::instance();
}

// Stops negative ids, such as the -1 that currentTool() answers when no tool is active. Cast to
// unsigned, -1 would become 4294967295 and be asked of the manager as if it were an id.
qoTool* tool(int id)
{
    return id >= 0 ? manager().getTool(unsigned(id)) : nullptr;
}

// A momentary tool goes before the active one, so while one is on, the held keys are offered to it
// and not to the tool beneath.
ITpToolStateKeyHandler* stateKeyHandler()
{
    qoTool* current = manager().momentaryTool() ? manager().momentaryTool() : manager().activeTool();
    // A null tool casts to null, so having no tool and having one that does not take state keys
    // end the same way: the caller answers false.
    return dynamic_cast<ITpToolStateKeyHandler*>(current);
}

} // namespace

void TpToolsPortAdapter::emitPreSaveSignal() { manager().sigClearPreview.send(); }

// Tells of the active tool even while a momentary one is on; -1 means there is none.
int TpToolsPortAdapter::currentTool()
{
    qoTool* active = manager().activeTool();
    return active ? int(active->getToolName()) : -1;
}

// True only when the handler took the key. The handler is looked up for each event, so a key's
// down and its up each go to the tool that is current at that moment.
bool TpToolsPortAdapter::onStateKeyDown(int command)
{
    ITpToolStateKeyHandler* handler = stateKeyHandler();
    return handler && handler->onStateKeyDown(command);
}

bool TpToolsPortAdapter::onStateKeyUp(int command)
{
    ITpToolStateKeyHandler* handler = stateKeyHandler();
    return handler && handler->onStateKeyUp(command);
}

bool TpToolsPortAdapter::hasTool(int id)
{
    return tool(id) != nullptr;
}

// Reads the tool's own flag, where isTransformLayerActive() and isWarpActive() compare the id of
// the manager's active tool.
bool TpToolsPortAdapter::isToolActive(int id)
{
    qoTool* found = tool(id);
    return found && found->isActiveFlagSet();
}

// A negative id is dropped before the cast; whether another id has a tool is left to the manager.
void TpToolsPortAdapter::activateTool(int id)
{
    if (id >= 0)
        manager().activateTool(unsigned(id));
}

void TpToolsPortAdapter::activateMomentaryTool(int id)
{
    if (id >= 0)
        manager().activateMomentaryTool(unsigned(id));
}

void TpToolsPortAdapter::deactivateMomentaryTool()
{
    manager().deactivateMomentaryTool();
}

void TpToolsPortAdapter::initTool(int id)
{
    if (qoTool* found = tool(id))
        found->init();
}

void TpToolsPortAdapter::exitTool(int id)
{
    if (qoTool* found = tool(id))
        found->exit();
}

void TpToolsPortAdapter::bakeDown(int id, bool commit)
{
    // The quick transform's pending edit is the transform it runs.
    if (id == int(TpTransformLayerTool::kToolId) || id == int(TpDevuroToolManager::kQuickTransformLayerTool)) {
        if (auto* transform = dynamic_cast<TpTransformLayerTool*>(tool(int(TpTransformLayerTool::kToolId))))
            transform->BakeDown(commit);
        // Reached even when the lookup found no transform tool, so the port's own answer is not
        // used for these two ids.
        return;
    }
    ToolsPort::bakeDown(id, commit);
}

bool TpToolsPortAdapter::isGradientFillActive()
{
    TpFloodFillTools* fill = TpFloodFillTools::find();
    return fill && fill->isActiveFlagSet() && fill->isGradientFillActived();
}

// The second find() needs no null test because isGradientFillActive() has just passed on the same
// tool; the order of the two operands matters for that.
bool TpToolsPortAdapter::isGradientFillManipActive()
{
    return isGradientFillActive() && TpFloodFillTools::find()->getCurrentFillTool()->isManipActived();
}

// Matches the layer transform tool's id alone. The quick transform being the active tool does not
// count here, though bakeDown() treats the two ids alike.
bool TpToolsPortAdapter::isTransformLayerActive()
{
    qoTool* active = manager().activeTool();
    return active && active->getToolName() == TpTransformLayerTool::kToolId;
}

bool TpToolsPortAdapter::isWarpActive()
{
    qoTool* active = manager().activeTool();
    return active && active->getToolName() == TpWarpTool::kToolId;
}

void TpToolsPortAdapter::onPaste()
{
    if (auto* transform = dynamic_cast<TpTransformLayerTool*>(tool(int(TpTransformLayerTool::kToolId)))) {
        // The local reference holds the image for the whole of onPaste(), which is given a plain
        // pointer.
        const qo::Reference<ilVQMemoryImg> image = TpClipboard::theOne().getImage();
        transform->onPaste(image.get());
    }
}

void TpToolsPortAdapter::cancelTransformLayer()
{
    if (auto* transform = dynamic_cast<TpTransformLayerTool*>(tool(int(TpTransformLayerTool::kToolId))))
        transform->cancel();
}

void TpToolsPortAdapter::onCurrentLayerChanged() { manager().onCurrentLayerChanged(); }

bool TpToolsPortAdapter::commitCommand()
{
    return manager().commitCommand();
}

void TpToolsPortAdapter::exitProblemModes(bool commit)
{
    manager().exitProblemModes(commit);
}

void TpToolsPortAdapter::bakeDownEditTools(bool commit)
{
    manager().bakeDownEditTools(commit);
}

void TpToolsPortAdapter::bakeDownDrawingTools(bool commit)
{
    manager().bakeDownDrawingTools(commit);
}

void TpToolsPortAdapter::exitModalessTools()
{
    manager().exitModalessTools();
}

void TpToolsPortAdapter::deactivateShapeTools()
{
    manager().deactivateShapeTools();
}

void TpToolsPortAdapter::reactivateShapeTools()
{
    manager().reactivateShapeTools();
}

void TpToolsPortAdapter::deactivateEllipseRulerTools()
{
    manager().deactivateEllipseRulerTools();
}

bool TpToolsPortAdapter::lineShapeToolIsActive()
{
    return manager().lineShapeToolIsActive();
}

bool TpToolsPortAdapter::newSelectToolUsed()
{
    return manager().newSelectToolUsed();
}

void TpToolsPortAdapter::activateBrushTool()
{
    manager().activateBrushTool();
}

void TpToolsPortAdapter::activateBrushOrFillTool()
{
    manager().activateDrawingTool();
}

int TpToolsPortAdapter::toolForSelectedBrush()
{
    return manager().toolForSelectedBrush();
}

void TpToolsPortAdapter::onUndo()
{
    manager().onUndo();
}

void TpToolsPortAdapter::onRedo()
{
    manager().onRedo();
}

void TpToolsPortAdapter::fakeMoveInAirEvent()
{
    manager().fakeMoveInAirEvent();
}

void TpToolsPortAdapter::fakePenDown()
{
    manager().fakePenDown();
}

void TpToolsPortAdapter::fakePenUp()
{
    manager().fakePenUp();
}

int TpToolsPortAdapter::getCaptureMode()
{
    return TpBrush::getCaptureMode();
}

// Sets a static member of the brush class, so it needs no tool lookup and works whichever tool is
// active.
void TpToolsPortAdapter::setDiagonalConstraint(bool on)
{
    TpBrush::m_DiagonalConstraint = on;
}

void TpToolsPortAdapter::resizeBrush(bool larger)
{
    if (auto* resize = dynamic_cast<TpBrushResizeTool*>(tool(int(TpBrushResizeTool::kToolId))))
        resize->resizeBrush(larger);
}

// Goes through existing(), which may give null, and then the key does nothing. toggleBrushPuck()
// and initBrushPuck() use instance() instead and count on getting a pad.
void TpToolsPortAdapter::onBrushPadHotKeyDown()
{
    if (TpBrushResizePad* pad = TpBrushResizePad::existing())
        pad->OnHotKeyDown();
}

void TpToolsPortAdapter::onBrushPadHotKeyUp()
{
    if (TpBrushResizePad* pad = TpBrushResizePad::existing())
        pad->OnHotKeyUp();
}

bool TpToolsPortAdapter::isBrushPuckVisible()
{
    TpBrushResizePad* pad = TpBrushResizePad::existing();
    return pad && pad->visible();
}

void TpToolsPortAdapter::toggleBrushPuck()
{
    TpBrushResizePad::instance()->toggle();
}

void TpToolsPortAdapter::initBrushPuck()
{
    TpBrushResizePad::instance()->init();
}

namespace {

// The id is a constant, so this asks the manager directly and skips the negative check that tool()
// makes.
TpEyeDropperTool* eyeDropper()
{
    return dynamic_cast<TpEyeDropperTool*>(TpDevuroToolManager::instance()->getTool(TpEyeDropperTool::kToolId));
}

} // namespace

// False both when there is no eye dropper and when it is idle; callers can't tell the two apart.
bool TpToolsPortAdapter::isEyeDropperExecuting()
{
    TpEyeDropperTool* tool = eyeDropper();
    return tool && tool->isToolExecuting();
}

// Held by the key, a pick lasts over pen ups until the key is released.
void TpToolsPortAdapter::resetEyeDropperPickState()
{
    if (TpEyeDropperTool* tool = eyeDropper())
        tool->setFinishOnPenUp(false);
}

void TpToolsPortAdapter::pickColor()
{
    if (TpEyeDropperTool* tool = eyeDropper())
        tool->pickColor();
}

void TpToolsPortAdapter::finishEyeDropper()
{
    if (TpEyeDropperTool* tool = eyeDropper())
        tool->finish();
}

void TpToolsPortAdapter::cancelEyeDropper()
{
    if (TpEyeDropperTool* tool = eyeDropper())
        tool->cancel();
}
