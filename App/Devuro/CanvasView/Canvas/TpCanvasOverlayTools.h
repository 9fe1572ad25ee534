#pragma once

#include <cstdint>
#include <vector>

#include "ilTile.h"

// What the canvas frame asks of the tools whose outlines it draws over the
// canvas: the crop tools (14, 31), the selection tools (2, 6, 29, 30), quick
// transform (32) and the layer transform (4), the perspective guides (21),
// the shape tools and the symmetry tool (13).  Points are x, y pairs in view
// pixels.  The answers of this class are those of a program in which none of
// those tools is registered: the new selection tools are in use, no tool is
// active and every list is empty.  Stand-in: each tool, as it comes up,
// installs answers for itself (deriving from the installed ones), and the
// answers here go with the last of them.  Main thread only.
class TpCanvasOverlayTools
{
public:
    enum ToolId : int {
        kRectangleSelect = 2,
        kLayerTransform = 4,
        kLasso = 6,
        kSymmetry = 13,
        kRectangleCrop = 14,
        kPerspectiveGuides = 21,
        kNewSelect = 29,
        kNewSelectSecond = 30,
        kNewCrop = 31,
        kQuickTransform = 32,
    };

    // One curve of the perspective guides.
    struct Curve
    {
        std::vector<float> points;
        // Bytes in memory: red, green, blue, alpha.
        uint32_t colour = 0xff000000;
        bool dashed = false;
        bool closed = false;
    };

    virtual ~TpCanvasOverlayTools();

    // The installed answers, or the defaults of this class.
    static TpCanvasOverlayTools& theOne();
    // Borrowed while installed; null puts the defaults back.
    static void install(TpCanvasOverlayTools* tools);

    // TpDevuroToolManager::newSelectToolUsed().
    virtual bool newSelectToolUsed();
    // The tool manager's momentary, else modal, tool has the id.
    virtual bool isToolActive(int id);

    // ---- crop (14, 31) ----------------------------------------------------
    virtual bool isCropRegionSelected(int tool);
    // The crop's region on screen within the frame's tile.
    virtual ilTile cropScreenRegion(int tool, const ilTile& frame);
    // The new crop tool's outline, y up.
    virtual std::vector<float> cropOutline();

    // ---- the selection in progress ------------------------------------------
    // The tool is dragging out a selection (29, 30, 31).
    virtual bool isSelecting(int tool);
    // The outline being made by the tool (29, 31 with the new tools; 2, 6, 14
    // with the old), y down as the tools give it.
    virtual std::vector<float> selectingOutline(int tool);

    // ---- the layer transform (4) ------------------------------------------------
    virtual bool isTransformingTempLayer();
    // Closed polygons in layer-stack coordinates.
    virtual std::vector<std::vector<float>> transformBoundary();

    // ---- the perspective guides (21), y up ----------------------------------------
    virtual std::vector<Curve> perspectiveCurves();

    // ---- the shape tools -----------------------------------------------------------
    // An active shape tool while a line-shape tool executes.
    virtual bool isShapeExecuting();
    // The shape drawn so far, y up; closed as the tool says.
    virtual std::vector<float> shapePoints(bool& closed);

    // ---- the symmetry tool (13) -------------------------------------------------------
    // Registered, active and visible.
    virtual bool isSymmetryShown();
    // 1 at rest, 0.5 while the pen is down on it.
    virtual float symmetryLineOpacity();
    // Each line's points, y up.
    virtual std::vector<std::vector<float>> symmetryLines();

private:
    static TpCanvasOverlayTools* sm_installed;
};
