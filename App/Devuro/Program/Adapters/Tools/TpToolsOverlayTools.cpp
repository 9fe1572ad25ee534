/*
 * Gives the canvas overlay drawing its geometry, read from the tools at the time of each call:
 * crop boxes, selection outlines, transform boundaries, shapes, symmetry lines and perspective
 * curves. Points come back as flat lists of floats, x then y. The tools differ in which way y
 * runs, so some results are flipped here and others pass through as they are; each method's choice
 * has to match what the frame expects. When a tool is missing the answer is the base class's
 * default, false or an empty list.
 */
#include "TpToolsOverlayTools.h"

#include <cstring>

#include "TpDevuroToolManager.h"
#include "TpPerspGuides.h"
#include "TpRazereVivaController.h"
#include "TpCoords.h"
#include "TpRectCrop.h"
#include "TpRectCropNew.h"
#include "TpSelect.h"
#include "TpSelectNew.h"
#include "TpShapeTool.h"
#include "TpSymmetryTool.h"
#include "TpTransformLayerTool.h"

namespace {

// A null manager and a tool of another class both end as null, so callers make a single test. The
// two lookups below follow the same pattern.
TpTransformLayerTool* transformTool()
{
    TpDevuroToolManager* manager = TpDevuroToolManager::instance();
    return manager ? dynamic_cast<TpTransformLayerTool*>(manager->getTool(TpTransformLayerTool::kToolId)) : nullptr;
}

TpSymmetryTool* symmetryTool()
{
    TpDevuroToolManager* manager = TpDevuroToolManager::instance();
    return manager ? dynamic_cast<TpSymmetryTool*>(manager->getTool(TpSymmetryTool::kToolId)) : nullptr;
}

TpPerspectiveGuides* perspectiveGuides()
{
    TpDevuroToolManager* manager = TpDevuroToolManager::instance();
    return manager ? dynamic_cast<TpPerspectiveGuides*>(manager->getTool(TpPerspectiveGuides::kToolId)) : nullptr;
}

// The current canvas view's height in pixels; 0 without one.
int viewHeight()
{
    TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController();
    return view ? view->heightInPixel() : 0;
}

} // namespace

bool TpToolsOverlayTools::isToolActive(int id)
{
    TpDevuroToolManager* manager = TpDevuroToolManager::instance();
    // The id is checked before the cast because a negative one would turn into a huge unsigned id.
    return manager && id >= 0 && manager->isToolActive(unsigned(id));
}

bool TpToolsOverlayTools::isCropRegionSelected(int tool)
{
    // If the classic crop tool is asked for but not found, control falls through to the lines
    // below and ends at the base class's answer. cropScreenRegion follows the same route.
    if (tool == int(TpRectCrop::kToolId))
        if (TpRectCrop* classic = TpRectCrop::find())
            return classic->isCropRegionSelected();
    TpRectCropNew* crop = tool == kNewCrop ? TpRectCropNew::find() : nullptr;
    return crop ? crop->isCropRegionSelected() : TpCanvasOverlayTools::isCropRegionSelected(tool);
}

ilTile TpToolsOverlayTools::cropScreenRegion(int tool, const ilTile& frame)
{
    if (tool == int(TpRectCrop::kToolId))
        if (TpRectCrop* classic = TpRectCrop::find()) {
            // The tool's view box runs y upwards, as the frame takes it.
            ilTile region = classic->region();
            // Converts the local box in place from the tool's coordinates to the screen's. The new
            // crop tool's box needs no such step, as it is requested in screen form.
            TpCoords::convertToScreenCoords(region);
            return region;
        }
    TpRectCropNew* crop = tool == kNewCrop ? TpRectCropNew::find() : nullptr;
    if (!crop)
        return TpCanvasOverlayTools::cropScreenRegion(tool, frame);
    // The tool's screen box runs y upwards, as the frame takes it.
    return crop->getScreenSelectRegion(0);
}

std::vector<float> TpToolsOverlayTools::cropOutline()
{
    TpRectCropNew* crop = TpRectCropNew::find();
    if (!crop)
        return TpCanvasOverlayTools::cropOutline();
    // The tool's screen points run y upwards, as the frame takes them.
    return crop->getScreenSelectPts(false);
}

bool TpToolsOverlayTools::isSelecting(int tool)
{
    if (tool == kNewCrop)
        if (TpRectCropNew* crop = TpRectCropNew::find())
            return crop->isSelecting();
    TpSelectNew* select = tool == int(TpSelectNew::kToolId) ? TpSelectNew::find() : nullptr;
    return select ? select->isSelecting() : TpCanvasOverlayTools::isSelecting(tool);
}

std::vector<float> TpToolsOverlayTools::selectingOutline(int tool)
{
    // The classic tools' and the crop tool's view points run y upwards; the
    // frame takes them downwards.
    const auto downwards = [](std::vector<float> points) {
        // Only the odd entries, the y values, are mirrored: in a view 600 pixels high the point
        // 40, 100 becomes 40, 500. Without a view the height is 0, so y just changes sign.
        const float height = float(viewHeight());
        for (size_t i = 1; i < points.size(); i += 2)
            points[i] = height - points[i];
        return points;
    };
    TpDevuroToolManager* manager = TpDevuroToolManager::instance();
    // Matches by class, so an id counts as classic whenever its tool derives from TpSelect. This
    // is tried first, ahead of the new crop and mask-based selection tools.
    if (const auto* classic = manager && tool >= 0 ? dynamic_cast<TpSelect*>(manager->getTool(unsigned(tool))) : nullptr)
        return downwards(classic->screenSelectPoints());
    if (tool == kNewCrop)
        if (TpRectCropNew* crop = TpRectCropNew::find())
            return crop->isSelecting() ? downwards(crop->getScreenSelectPts(true)) : std::vector<float>{};
    TpSelectNew* select = tool == int(TpSelectNew::kToolId) ? TpSelectNew::find() : nullptr;
    if (!select)
        return TpCanvasOverlayTools::selectingOutline(tool);
    // These points are used without a flip and are copied only to change the container type.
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
    for (const MaskImageManager::Points2D& outline : tool->getBoundaryPoints())
        if (outline.points && outline.count > 0)
            polygons.emplace_back(outline.points.get(), outline.points.get() + 2 * outline.count);
    return polygons;
}

bool TpToolsOverlayTools::isShapeExecuting()
{
    // The active shape tool is tested first, so the manager is asked only when there is one.
    return TpShapeTool::activeTool() && TpDevuroToolManager::instance()->lineShapeToolIsExecuting();
}

std::vector<float> TpToolsOverlayTools::shapePoints(bool& closed)
{
    TpShapeTool* shape = TpShapeTool::activeTool();
    // closed is an output, left to whichever side supplies the points.
    return shape ? shape->getShapePoints(closed) : TpCanvasOverlayTools::shapePoints(closed);
}

bool TpToolsOverlayTools::isSymmetryShown()
{
    TpSymmetryTool* tool = symmetryTool();
    // Being switched on and being visible are separate states of the tool, and both must hold.
    return tool && tool->isActiveFlagSet() && tool->isVisible();
}

float TpToolsOverlayTools::symmetryLineOpacity()
{
    TpSymmetryTool* tool = symmetryTool();
    return tool ? tool->lineOpacity() : TpCanvasOverlayTools::symmetryLineOpacity();
}

std::vector<std::vector<float>> TpToolsOverlayTools::symmetryLines()
{
    std::vector<std::vector<float>> lines;
    TpSymmetryTool* tool = symmetryTool();
    // A missing tool gives a count of 0, so the loop is skipped and the list stays empty.
    for (int i = 0, n = tool ? tool->getSymmetryLineCount() : 0; i < n; ++i) {
        std::vector<float> line;
        for (const TpTool::Point& p : tool->getSymmetryLineAt(i)) {
            line.push_back(p.x);
            line.push_back(p.y);
        }
        // Four floats make two points, the least that can form a line. A single point gives 2
        // floats and is dropped, so positions in the result need not match the tool's line
        // indices.
        if (line.size() >= 4)
            lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<TpCanvasOverlayTools::Curve> TpToolsOverlayTools::perspectiveCurves()
{
    std::vector<Curve> curves;
    TpPerspectiveGuides* tool = perspectiveGuides();
    for (unsigned int i = 0, n = tool ? tool->getVisualCurvesCount() : 0; i < n; ++i) {
        // The outputs are reset for each curve, so if the tool fills nothing in, the null test
        // below catches it instead of reusing the previous curve's points.
        float* points = nullptr;
        int count = 0;
        unsigned char colour[4] = {0, 0, 0, 255};
        Curve curve;
        tool->getVisualCurve(i, &points, count, colour, curve.dashed, curve.closed);
        if (!points || count < 2)
            continue;
        // Copies two floats per point, so 3 points give 6 floats. The curve then holds its own
        // copy and does not depend on the tool's buffer.
        curve.points.assign(points, points + 2 * count);
        // The four bytes are copied in the order the tool wrote them, with no conversion, so
        // curve.colour must have room for four bytes and be read in that same order.
        std::memcpy(&curve.colour, colour, sizeof colour);
        curves.push_back(std::move(curve));
    }
    return curves;
}
