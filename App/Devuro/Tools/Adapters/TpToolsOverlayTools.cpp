/*
 * Answers the canvas overlay's questions about a running selection or transform from the tools
 * themselves, and hands outlines over as plain float vectors of their own. Where a tool is
 * missing, the answer falls back to the base class, false or an empty list.
 */
#include "TpToolsOverlayTools.h"

#include "TpDevuroToolManager.h"
#include "TpSelectNew.h"
#include "TpTransformLayerTool.h"

namespace {

TpTransformLayerTool* transformTool()
{
    TpDevuroToolManager* manager = TpDevuroToolManager::instance();
    return manager ? dynamic_cast<TpTransformLayerTool*>(manager->getTool(TpTransformLayerTool::kToolId)) : nullptr;
}

} // namespace

bool TpToolsOverlayTools::isToolActive(int id)
{
    TpDevuroToolManager* manager = TpDevuroToolManager::instance();
    return manager && id >= 0 && manager->isToolActive(unsigned(id));
}

// Only TpSelectNew's id is answered here; another id, or that tool not being found, goes to the
// base class.
bool TpToolsOverlayTools::isSelecting(int tool)
{
    TpSelectNew* select = tool == int(TpSelectNew::kToolId) ? TpSelectNew::find() : nullptr;
    return select ? select->isSelecting() : TpCanvasOverlayTools::isSelecting(tool);
}

std::vector<float> TpToolsOverlayTools::selectingOutline(int tool)
{
    TpSelectNew* select = tool == int(TpSelectNew::kToolId) ? TpSelectNew::find() : nullptr;
    if (!select)
        return TpCanvasOverlayTools::selectingOutline(tool);
    const qo::vector<float> points = select->screenSelectPoints();
    return std::vector<float>(points.begin(), points.end());
}

bool TpToolsOverlayTools::isTransformingTempLayer()
{
    TpTransformLayerTool* tool = transformTool();
    return tool && tool->isTransformingTempLayer();
}

std::vector<std::vector<float>> TpToolsOverlayTools::transformBoundary()
{
    std::vector<std::vector<float>> polygons;
    TpTransformLayerTool* tool = transformTool();
    if (!tool)
        return polygons;
    // Points lie as x, y pairs, so 3 points copy 6 floats. Outlines without points are skipped and
    // never become empty polygons.
    for (const MaskImageManager::Points2D& outline : tool->getBoundaryPoints())
        if (outline.points && outline.count > 0)
            polygons.emplace_back(outline.points.get(), outline.points.get() + 2 * outline.count);
    return polygons;
}
