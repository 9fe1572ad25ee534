#pragma once

#include <vector>

#include "ilTile.h"

class TpCocoaLayerStackView;
class TpRenderer;
struct TpVFBParms;

// One frame of a layer-stack view: the canvas through the renderer and, over
// it in this order, the crop bound, the selection being made, the marching
// ants of the selection, the layer-transform boundary, the perspective
// guides, the shape being drawn, the symmetry lines, the manipulation
// overlays below z 0 and the puck images.  The tools are asked through
// TpCanvasOverlayTools.  The selection's ants step every 60 ms on an engine
// timer that runs while the selection has an outline; its id lives in the
// viewer, which stops it when it goes.  Main thread only, with the canvas
// view's GL context current.
class TpLayerStackFrame
{
public:
    static const int kAntsMilliseconds = 60;

    // Both outlive every call of the frame.  The ants' timer belongs to the
    // view, which stops it when it goes; a frame may outlive its view (the
    // view goes with its document), so it never reaches the view on its end.
    TpLayerStackFrame(TpCocoaLayerStackView& view, TpRenderer& renderer);
    TpLayerStackFrame(const TpLayerStackFrame&) = delete;
    TpLayerStackFrame& operator=(const TpLayerStackFrame&) = delete;

    // Backing pixels per point; line widths are multiplied by it.
    void setViewScale(float scale) { m_viewScale = scale; }

    // Draws the frame for the damaged tile (view pixels).  direct draws the
    // canvas by pixel transfer, vfb through the frame buffer; with parms only
    // the given buffer, the overlays below z 0 and the pucks are drawn.
    void PaintHandler(const ilTile& tile, bool direct, bool vfb, TpVFBParms* parms);

    // The ants' step: the dashes move and the area around the mask is
    // redrawn.  data is the viewer.
    static void selectionAntsTimerCallback(void* view);

private:
    void drawCropBound(const ilTile& tile, bool vfb);
    void drawSelection();
    void drawSelectingRegion(bool old);
    void drawSelectionMask();
    void drawTransformLayerBoundary();
    void drawPerspectiveGuides();
    void drawShape();
    void drawSymmetryLines();
    void paintManipOverlays(bool aboveZero);
    void drawPucks();
    // Traces the mask's outline anew into the selection keeper.
    void traceMaskOutline();

    TpCocoaLayerStackView& m_view;
    TpRenderer& m_renderer;
    float m_viewScale = 1.0f;
    // Reused for the outlines in view coordinates.
    std::vector<float> m_points;
};
