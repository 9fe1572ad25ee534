#pragma once

#include "TpCanvasOverlayTools.h"

// What the canvas frame asks of the tools to draw their outlines, as far as
// the built tools answer it: the tool manager's active tool and the layer
// transform tool's (4) boundary about a lifted selection or a paste, the
// selection tool's (29) outline being drawn and the classic selections'
// (2, 6) outlines, the shape being drawn, the symmetry lines, the perspective guides'
// curves and the crop tool's (31) frame.  The other tools' outlines keep the frame's defaults
// until those tools exist.
class TpToolsOverlayTools : public TpCanvasOverlayTools
{
public:
    bool isToolActive(int id) override;
    // The crop tools' (31, and the classic 14) frames.
    bool isCropRegionSelected(int tool) override;
    ilTile cropScreenRegion(int tool, const ilTile& frame) override;
    std::vector<float> cropOutline() override;
    // The selection tool's (29) outline while it draws one; a classic
    // selection's (2, 6) whenever it has one.
    bool isSelecting(int tool) override;
    std::vector<float> selectingOutline(int tool) override;
    bool isTransformingTempLayer() override;
    // The lifted pixels' outlines under the transform shown now.
    std::vector<std::vector<float>> transformBoundary() override;
    // The shape being drawn by the shape tool that is on.
    bool isShapeExecuting() override;
    std::vector<float> shapePoints(bool& closed) override;
    // The symmetry tool's lines while it is on and shows them.
    bool isSymmetryShown() override;
    float symmetryLineOpacity() override;
    std::vector<std::vector<float>> symmetryLines() override;
    // The perspective guides' (21) lines and cursor guides while they are on.
    std::vector<Curve> perspectiveCurves() override;
};
