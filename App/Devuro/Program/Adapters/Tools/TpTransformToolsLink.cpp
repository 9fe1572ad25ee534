/*
 * Hands the layer actions' gestures, pastes and undo steps to the layer transform tool, looked up
 * anew for each call. The lookup accepts a missing manager or tool: actions then do nothing and
 * questions answer false. The quick transform's clear, the text layer offset and the drawing
 * tools' bake-down take other roads and do not need that lookup.
 */
#include "TpTransformToolsLink.h"

#include "TpDevuroToolManager.h"
#include "TpQuickTransformLayerTool.h"
#include "TpTransformLayerTool.h"

namespace {

TpTransformLayerTool* tool()
{
    TpDevuroToolManager* manager = TpDevuroToolManager::existing();
    return manager ? dynamic_cast<TpTransformLayerTool*>(manager->getTool(TpTransformLayerTool::kToolId)) : nullptr;
}

} // namespace

bool TpTransformToolsLink::hasTransformTool() { return tool() != nullptr; }

// Asks the manager about the quick transform's own id, so the layer transform tool being active
// does not make this true.
bool TpTransformToolsLink::isQuickTransformActive()
{
    TpDevuroToolManager* manager = TpDevuroToolManager::existing();
    return manager && manager->isToolActive(TpQuickTransformLayerTool::kToolId);
}

void TpTransformToolsLink::onQuickTransformClear()
{
    if (TpQuickTransformLayerTool* quick = TpQuickTransformLayerTool::find())
        quick->onClear();
}

void TpTransformToolsLink::onRedo(const TpTransformLayerCommand& command)
{
    if (TpTransformLayerTool* t = tool())
        t->onRedo(command);
}

void TpTransformToolsLink::onUndo(const TpTransformLayerCommand& command)
{
    if (TpTransformLayerTool* t = tool())
        t->onUndo(command);
}

// The caller's stack is not used: the static call is made with -2, the current layer, and needs no
// tool object.
void TpTransformToolsLink::updateTextLayerOffset(int)
{
    TpTransformLayerTool::updateTextLayerOffset(-2);
}

// False means either that there is no transform tool or that the tool did not do the paste.
bool TpTransformToolsLink::performPaste(ilVQMemoryImg* image)
{
    TpTransformLayerTool* t = tool();
    return t && t->performPaste(image);
}

void TpTransformToolsLink::performInit()
{
    if (TpTransformLayerTool* t = tool())
        t->performInit();
}

void TpTransformToolsLink::onStart(TpTransformLayerAction& action)
{
    if (TpTransformLayerTool* t = tool())
        t->onStart(&action);
}

void TpTransformToolsLink::onFinish()
{
    if (TpTransformLayerTool* t = tool())
        t->onFinish();
}

void TpTransformToolsLink::onDown(float x, float y)
{
    if (TpTransformLayerTool* t = tool())
        t->onDown(x, y);
}

void TpTransformToolsLink::onDrag(float x, float y)
{
    if (TpTransformLayerTool* t = tool())
        t->onDrag(x, y);
}

void TpTransformToolsLink::onUp(float x, float y)
{
    if (TpTransformLayerTool* t = tool())
        t->onUp(x, y);
}

// Asks the manager itself, so it works even when the transform tool is absent.
void TpTransformToolsLink::bakeDownDrawingTools(bool commit)
{
    if (TpDevuroToolManager* manager = TpDevuroToolManager::existing())
        manager->bakeDownDrawingTools(commit);
}
