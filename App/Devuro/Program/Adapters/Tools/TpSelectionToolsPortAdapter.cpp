/*
 * Carries the shell's selection, fill, crop and warp requests to the matching tool, found again on
 * each call through that tool's own find(). When the tool is absent, commands are dropped,
 * yes-or-no questions answer false, and the two type questions return the base port's default. The
 * classic selection tools are reached differently, through the manager's active tool, since they
 * are recognised by class and not by one id.
 */
#include "TpSelectionToolsPortAdapter.h"

#include <algorithm>

#include "TpCopiedImageInfoManager.h"
#include "TpDevuroToolManager.h"
#include "TpFloodFillTools.h"
#include "TpRectCropNew.h"
#include "TpSelect.h"
#include "TpSelectNew.h"
#include "TpWarpTool.h"

namespace {

TpSelectNew* tool() { return TpSelectNew::find(); }

} // namespace

int TpSelectionToolsPortAdapter::getShapeType()
{
    TpSelectNew* select = tool();
    return select ? int(select->getShapeType()) : SelectionToolsPort::getShapeType();
}

void TpSelectionToolsPortAdapter::setShapeType(int type)
{
    // Out-of-range shapes are pulled to the nearest end before the cast, so 9 becomes 5 and -1
    // becomes 0, and the tool gets only values from 0 to 5.
    if (TpSelectNew* select = tool())
        select->setShapeType(TpSelectNew::EShapeType(std::clamp(type, 0, 5)));
}

void TpSelectionToolsPortAdapter::setOperationMode(int mode)
{
    TpDevuroToolManager* manager = TpDevuroToolManager::existing();
    TpSelectNew* select = tool();
    // Here a value out of range is ignored, not clamped as in setShapeType: 3 or -1 leaves the
    // current mode as it was, as does a call while another tool is active.
    if (select && manager->isToolActive(TpSelectNew::kToolId) && mode >= 0 && mode <= 2)
        select->setOperationMode(MaskImage::EType(mode));
}

void TpSelectionToolsPortAdapter::cancelSelection()
{
    if (TpSelectNew* select = tool())
        select->cancel();
}

bool TpSelectionToolsPortAdapter::deletePolylinePoint()
{
    TpSelectNew* select = tool();
    return select && select->deletePolylinePoint();
}

bool TpSelectionToolsPortAdapter::isRegionSelected()
{
    TpSelectNew* select = tool();
    return select && select->isRegionSelected();
}

bool TpSelectionToolsPortAdapter::isInProgressOfPolyline()
{
    TpSelectNew* select = tool();
    return select && select->isInProgressOfPolyline();
}

void TpSelectionToolsPortAdapter::onSelectAll()
{
    if (TpSelectNew* select = tool())
        select->onSelectAll();
}

void TpSelectionToolsPortAdapter::onDeselect()
{
    if (TpSelectNew* select = tool())
        select->onDeselect();
}

void TpSelectionToolsPortAdapter::onInvertSelection()
{
    if (TpSelectNew* select = tool())
        select->onInvertSelection();
}

void TpSelectionToolsPortAdapter::onCrop()
{
    if (TpSelectNew* select = tool())
        select->onCrop();
}

void TpSelectionToolsPortAdapter::forgetMaskSelection()
{
    if (TpSelectNew* select = tool())
        select->clearMaskImg(nullptr);
    // Done even when the selection tool was not found, because this record lives outside the tool.
    // It is the same manager that TpMacToolNeighbours::copiedImageOffset asks about an image.
    TpCopiedImageInfoManager::instance()->clear();
}

bool TpSelectionToolsPortAdapter::isSelectDragging()
{
    TpDevuroToolManager* manager = TpDevuroToolManager::existing();
    // Only the active tool is examined, so the answer is false while a tool of another class is
    // active, and also when there is no manager.
    const TpSelect* classic = manager ? dynamic_cast<const TpSelect*>(manager->activeTool()) : nullptr;
    return classic && classic->isDragging();
}

int TpSelectionToolsPortAdapter::getCurrentFillToolType()
{
    TpFloodFillTools* fill = TpFloodFillTools::find();
    return fill ? fill->getCurrentFillToolType() : SelectionToolsPort::getCurrentFillToolType();
}

void TpSelectionToolsPortAdapter::setCurrentFillToolType(int type)
{
    if (TpFloodFillTools* fill = TpFloodFillTools::find())
        fill->setCurrentFillToolType(type);
}

void TpSelectionToolsPortAdapter::updateFillUI()
{
    if (TpFloodFillTools* fill = TpFloodFillTools::find())
        fill->updateUI();
}

void TpSelectionToolsPortAdapter::cancelFill(bool deferred)
{
    if (TpFloodFillTools* fill = TpFloodFillTools::find())
        fill->cancel(deferred);
}

void TpSelectionToolsPortAdapter::cancelCrop()
{
    if (TpRectCropNew* crop = TpRectCropNew::find())
        crop->cancel();
}

void TpSelectionToolsPortAdapter::setWarpOperationMode(int mode)
{
    if (TpWarpTool* warp = TpWarpTool::find())
        warp->setOperationMode(mode);
}

void TpSelectionToolsPortAdapter::cancelWarp()
{
    if (TpWarpTool* warp = TpWarpTool::find())
        warp->cancel();
}
