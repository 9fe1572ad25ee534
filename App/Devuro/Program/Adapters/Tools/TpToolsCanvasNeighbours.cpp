/*
 * Stands between the canvas view and the tools. Pen and view notices are sent on as tool manager
 * signals, while questions and direct presses go to the tool, brush manager or brush puck
 * concerned. Tools are fetched by id and cast to the class needed, so an absent tool or one of
 * another class counts as not there, and the call does nothing or answers false. Nothing is stored
 * between calls.
 */
#include "TpToolsCanvasNeighbours.h"

#include "BrushPreset.h"
#include "TpBrushManager.h"
#include "TpBrushResizePad.h"
#include "TpDevuroToolManager.h"
#include "TpEyeDropperTool.h"
#include "TpPanZoomTool.h"
#include "TpRazereVivaController.h"
#include "TpRectCrop.h"
#include "TpEllipseTool.h"
#include "TpRulerTool.h"
#include "TpSelect.h"
#include "TpShapeTool.h"
#include "TpSymmetryTool.h"
#include "qoActionFactory.h"
#include "qoArray.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"
#include "qoPlaybackManager.h"
#include "qoTool.h"
#include "qoValue.h"

namespace {

TpDevuroToolManager& manager()
{
    return *TpDevuroToolManager::instance();
}

TpSymmetryTool* symmetryTool()
{
    return dynamic_cast<TpSymmetryTool*>(manager().getTool(TpSymmetryTool::kToolId));
}

} // namespace

void TpToolsCanvasNeighbours::emitPenDown(const TpPenEvent& event)
{
    manager().sigPenDown.send(event);
}

void TpToolsCanvasNeighbours::emitPenDrag(const TpPenEvent& event)
{
    manager().sigPenDrag.send(event);
}

void TpToolsCanvasNeighbours::emitPenUp(const TpPenEvent& event)
{
    manager().sigPenUp.send(event);
}

void TpToolsCanvasNeighbours::emitPenMoveInAir(const TpPenEvent& event)
{
    manager().sigPenMoveInAir.send(event);
}

void TpToolsCanvasNeighbours::emitPenFlip()
{
    manager().sigPenFlip.send();
}

void TpToolsCanvasNeighbours::emitPenUnflip()
{
    manager().sigPenUnflip.send();
}

void TpToolsCanvasNeighbours::emitViewChange()
{
    // A view change has no signal of its own here: listeners learn of it through sigClearPreview.
    manager().sigClearPreview.send();
}

void TpToolsCanvasNeighbours::emitScrollBar(const TpScrollBarMessage& message)
{
    manager().sigScrollBar.send(message);
}

void TpToolsCanvasNeighbours::emitUpdateScrollBars()
{
    manager().sigUpdateScrollBar.send();
}

void TpToolsCanvasNeighbours::emitResize()
{
    manager().sigViewResized.send();
}

bool TpToolsCanvasNeighbours::isToolActive(int id)
{
    // Negative ids are refused before the cast, since unsigned(-1) is 4294967295 with a 32-bit int
    // and would be looked up as a real id. The other methods that take a signed id do the same.
    return id >= 0 && manager().isToolActive(unsigned(id));
}

bool TpToolsCanvasNeighbours::isToolFlagActive(int id)
{
    qoTool* tool = id >= 0 ? manager().getTool(unsigned(id)) : nullptr;
    // Reads the tool's own active flag, where isToolActive asks the manager; the two are separate
    // questions.
    return tool && tool->isActiveFlagSet();
}

bool TpToolsCanvasNeighbours::isMomentaryToolActive(int id)
{
    return id >= 0 && manager().isMomentaryToolActive(unsigned(id));
}

bool TpToolsCanvasNeighbours::isAnyMomentaryToolActive()
{
    return manager().hasMomentaryTool();
}

bool TpToolsCanvasNeighbours::lineShapeToolIsActive()
{
    return manager().lineShapeToolIsActive();
}

bool TpToolsCanvasNeighbours::symmetryPenDown(const TpPenEvent& event)
{
    TpSymmetryTool* tool = symmetryTool();
    // The result is the symmetry tool's own verdict on the press; without the tool it is false.
    return tool && tool->OnPenDown(event);
}

bool TpToolsCanvasNeighbours::symmetryPenDrag(const TpPenEvent& event)
{
    TpSymmetryTool* tool = symmetryTool();
    return tool && tool->OnPenDrag(event);
}

void TpToolsCanvasNeighbours::updateSymmetry(bool redraw)
{
    TpSymmetryTool* tool = symmetryTool();
    // A symmetry tool with its flag off is not updated. showSymmetryOverlays and
    // symmetryChangeDocument skip this test and reach the tool even then.
    if (tool && tool->isActiveFlagSet())
        tool->updateSymmetry(redraw);
}

void TpToolsCanvasNeighbours::showSymmetryOverlays(bool show)
{
    if (TpSymmetryTool* tool = symmetryTool())
        tool->showSymmetryOverlays(show);
}

void TpToolsCanvasNeighbours::symmetryChangeDocument()
{
    if (TpSymmetryTool* tool = symmetryTool())
        tool->onChangeDocument();
}

void TpToolsCanvasNeighbours::shapeToolPenDown(int id, const TpPenEvent& event)
{
    // An id that belongs to a tool of another class gives null from the cast, so the press is
    // dropped.
    if (auto* shape = id >= 0 ? dynamic_cast<TpShapeTool*>(manager().getTool(unsigned(id))) : nullptr)
        shape->OnPenDown(event);
}

void TpToolsCanvasNeighbours::shapeToolPenDrag(int id, const TpPenEvent& event)
{
    if (auto* shape = id >= 0 ? dynamic_cast<TpShapeTool*>(manager().getTool(unsigned(id))) : nullptr)
        shape->OnPenDrag(event);
}

bool TpToolsCanvasNeighbours::isCropRegionSelected()
{
    TpRectCrop* crop = TpRectCrop::find();
    return crop && crop->isRegionSelected();
}

void TpToolsCanvasNeighbours::updateCropOverlay()
{
    if (TpRectCrop* crop = TpRectCrop::find())
        crop->updateOverlayPosition();
}

bool TpToolsCanvasNeighbours::isFloodFillActive()
{
    return manager().isFloodFillActive();
}

bool TpToolsCanvasNeighbours::overriddedDisplayFilter()
{
    return manager().overriddedDisplayFilter();
}

bool TpToolsCanvasNeighbours::isFakePenDown()
{
    return manager().isFakePenDown();
}

bool TpToolsCanvasNeighbours::isSelectionReadyToXform()
{
    // Looks at the active tool alone; a classic selection tool that is not active does not count.
    const auto* select = dynamic_cast<const TpSelect*>(manager().activeTool());
    return select && select->isReadyToXform();
}

namespace {

// Takes both the id and the class from the template argument, and returns the guide only while its
// active flag is set. The HUD methods can therefore try the ruler first and go on to the ellipse
// when this gives null.
template <class Guide>
Guide* activeGuide()
{
    auto* guide = dynamic_cast<Guide*>(manager().getTool(Guide::kToolId));
    return guide && guide->isActiveFlagSet() ? guide : nullptr;
}

} // namespace

void TpToolsCanvasNeighbours::guideUpdateHUD()
{
    if (TpRulerTool* ruler = activeGuide<TpRulerTool>())
        ruler->updateHUD();
    else if (TpEllipseTool* ellipse = activeGuide<TpEllipseTool>())
        ellipse->updateHUD();
}

void TpToolsCanvasNeighbours::guideShowHUD(bool show)
{
    if (TpRulerTool* ruler = activeGuide<TpRulerTool>())
        ruler->showHUD(show);
    else if (TpEllipseTool* ellipse = activeGuide<TpEllipseTool>())
        ellipse->showHUD(show);
}

// Builds a dictionary with the controller's initial colour, makes a ChangeColor action from it and
// passes that to the playback manager. It returns false on both paths, so the result does not tell
// whether a colour was handed over.
bool TpToolsCanvasNeighbours::createZavedu()
{
    TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController();
    if (!controller)
        return false;
    const PaintColor colour = controller->initialColor();
    qoValueOwner<qoDictionary> properties(new qoDictionary);
    auto* components = new qoArray;
    // The order is what identifies the components: red 0.2, green 0.5 and blue 1 become an array
    // of 0.2, 0.5, 1.
    for (float c : {colour.r, colour.g, colour.b})
        components->addValue(new qoNumberValue(c));
    properties->setValueForKey(L"color", components);
    // The factory may give null; then nothing is added and the colour stays as it was.
    if (qoAction* action = qoActionFactory::instance()->createAction("ChangeColor", properties.get(), {}))
        qoPlaybackManager::instance()->addAction(action, true);
    return false;
}

bool TpToolsCanvasNeighbours::isValidBrush(unsigned int id)
{
    return TpBrushManager::theOne().isValid(id);
}

bool TpToolsCanvasNeighbours::isEraserOrSmearBrush(unsigned int id)
{
    const TpBrushManager& brushes = TpBrushManager::theOne();
    qo::Reference<BrushPreset> preset = brushes.getPresetById(id);
    // An id with no preset is judged by the brush that getAnyBrushId names, so an unknown id can
    // still answer true if that brush is an eraser or smears. With no preset from either lookup
    // the answer is false.
    if (!preset)
        preset = brushes.getPresetById(brushes.getAnyBrushId());
    return preset && (preset->isEraser() || preset->isSmear());
}

void TpToolsCanvasNeighbours::clampScale(float& scale) { TpPanZoomTool::clampScale(scale); }

// scale is passed on by non-const reference, so the pan-zoom tool can change the caller's value as
// well as return a transform.
LayerStackTransform TpToolsCanvasNeighbours::zoomTransform(const LayerStackTransform& transform, float& scale, int x,
                                                           int y)
{
    return TpPanZoomTool::zoomTransform(transform, scale, x, y);
}

bool TpToolsCanvasNeighbours::resizePadPenDown(const TpPenEvent& event)
{
    TpBrushResizePad* pad = TpBrushResizePad::existing();
    // False means either that no puck exists or that the puck did not take the press; the caller
    // cannot tell these apart.
    return pad && pad->OnPenDown(event);
}

bool TpToolsCanvasNeighbours::resizePadPenDrag(const TpPenEvent& event)
{
    TpBrushResizePad* pad = TpBrushResizePad::existing();
    return pad && pad->OnPenDrag(event);
}

bool TpToolsCanvasNeighbours::resizePadPenUp(const TpPenEvent& event)
{
    TpBrushResizePad* pad = TpBrushResizePad::existing();
    return pad && pad->OnPenUp(event);
}

void TpToolsCanvasNeighbours::polishPadPositions()
{
    if (TpBrushResizePad* pad = TpBrushResizePad::existing())
        pad->polishPadPosition();
}

namespace {

// Being registered is not enough: the eye dropper is returned only while it is executing, so the
// pen methods below let events pass at other times.
TpEyeDropperTool* runningEyeDropper()
{
    auto* tool = dynamic_cast<TpEyeDropperTool*>(TpDevuroToolManager::instance()->getTool(TpEyeDropperTool::kToolId));
    return tool && tool->isToolExecuting() ? tool : nullptr;
}

} // namespace

bool TpToolsCanvasNeighbours::isEyeDropperExecuting()
{
    return runningEyeDropper() != nullptr;
}

bool TpToolsCanvasNeighbours::eyeDropperPenDown(const TpPenEvent& event)
{
    TpEyeDropperTool* tool = runningEyeDropper();
    if (tool)
        tool->OnPenDown(event);
    // Answers whether the eye dropper was running when the press came, not what OnPenDown made of
    // it. The pointer was taken beforehand, so the answer stays true even if the press itself ends
    // the execution. eyeDropperPenDrag works the same way.
    return tool != nullptr;
}

bool TpToolsCanvasNeighbours::eyeDropperPenDrag(const TpPenEvent& event)
{
    TpEyeDropperTool* tool = runningEyeDropper();
    if (tool)
        tool->OnPenDrag(event);
    return tool != nullptr;
}
