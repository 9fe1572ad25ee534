#pragma once

#include <memory>

#include "ShapeRenderer.h"
#include "TessPt.h"
#include "WarpSpline.h"
#include "ilTile.h"

// The first lattice of a warp: node spacing in pixels, the position of node
// (0, 0), and the node counts, laid over the feature points with four spare
// cells on every side.
struct WarpLatticeGeometry
{
    float spacing = 0;
    TessPt origin;
    int columns = 0;
    int rows = 0;
};

// Draws a warp shape: deforms its layer's image so that the content at the
// host's feature points on the shape's stroke curve moves to the matching
// points on its warp curve.  The displacement field is a multilevel B-spline
// approximation: a coarse lattice fits the pairs, each finer level fits what
// the coarser ones left, until every pair is met within the square root of 5
// pixels or the spacing reaches 2.  A reference grid can be drawn over the
// canvas first, so that it follows the warp.
//
// Made for one call.  It is given the canvas bounds of its layer's stack
// because the layer model that knows them sits above the shapes.
class ShapeWarpRenderer : public ShapeRenderer
{
public:
    explicit ShapeWarpRenderer(const ilTile& canvas);
    ~ShapeWarpRenderer() override;

    // Nothing without a painter, a shape with parameters or feature points.
    void Render(PaintOps* painter, Shape* shape) override;
    // The canvas with the grid shown; otherwise the box the warp redraws,
    // empty without feature points.
    ilTile GetCrvBounds(Shape* shape) override;

    // The first lattice over the first list (count points): the spacing is
    // the larger canvas side x detail x 0.0025, at least 5 pixels.  False
    // without points, or for points or a detail that give no usable lattice.
    static bool LatticeGeometryFor(const TessPt* first, int count, const ilTile& canvas, float detail,
                                   WarpLatticeGeometry& geometry);
    // The box over the lattice interior that a warp redraws, within the
    // canvas's left and bottom edges and no larger than the canvas; empty
    // when it misses the canvas.
    static ilTile TargetBox(const WarpLatticeGeometry& geometry, const ilTile& canvas);
    // Fits the field that maps each first point onto its second, level by
    // level from the given geometry, and sums the levels into one lattice.
    // second is left holding, for each pair, first + what the field still
    // misses.  levels and residual tell how many levels were fitted and the
    // largest squared miss after the last.  Null when no lattice could be had.
    static std::unique_ptr<WarpSpline> FitLevels(const WarpLatticeGeometry& geometry, const TessPt* first,
                                                 TessPt* second, int count, int& levels, float& residual);

private:
    const ilTile m_canvas;
};
