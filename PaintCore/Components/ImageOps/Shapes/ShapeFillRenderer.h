#pragma once

#include <memory>
#include <vector>

#include "ShapeRenderer.h"
#include "ilTile.h"

class ShapeImageParms;
struct ag_curve;

// One edge of a closed polygon: its start and the vector to its end, in the
// pixels of the target image (pixel x covers [x, x + 1)).
struct LineSeg
{
    float x = 0, y = 0;
    float dx = 0, dy = 0;
};

// Fills a closed polygon into a smooth-edged coverage mask over a box: 255
// inside by the even-odd rule, 0 outside, the covered fraction of each edge
// pixel in between, and 0 everywhere outside the box.  A horizontal pass
// measures coverage along x with five sub-lines per pixel row, a vertical
// pass measures it along y and corrects the pixels on nearly horizontal
// edges, and a clean-up pass removes one-pixel bumps in the edge ramps.
//
// Made from segments, the work is done on construction.  An empty box or
// segment list leaves the mask at 0; when the box's buffer cannot be
// allocated no mask is made (m_mask stays null).
//
// As a shape's fill renderer it takes its segments from the shape's outline
// through the host each time the mask is rebuilt.
class ShapeFillRenderer : public ShapeRenderer
{
public:
    ShapeFillRenderer(std::unique_ptr<LineSeg[]> segments, int count, ilTile& box);
    // Without segments, sharing the other's flags and mask (none for null).
    explicit ShapeFillRenderer(ShapeFillRenderer* other = nullptr);

    // A dirty mask is rebuilt from the outline over its bounds: filled when
    // the fill is enabled (at its opacity, inverted for an inverse shape),
    // else empty.  When the buffer cannot be had the mask stays empty and
    // dirty.
    void RenderShapeMask(Shape* shape) override;
    // Lays the fill texture over the painter's target through the mask.
    void RenderShape(PaintOps* painter, Shape* shape) override;
    // The outline's box widened by 2 pixels (3 beyond the far edge).
    ilTile GetCrvBounds(Shape* shape) override;
    // The segments of the curve's outline over the box, from the host.
    void CreateLinesFromCurve(ag_curve* curve, ilTile& box);
    // Below an opacity of 0.997 every coverage byte b becomes (a * b) >> 8,
    // a the opacity in 256ths; then the buffer goes into the mask over box.
    void FillShapeMask(ShapeImageParms* parms, ilTile box, unsigned char* buffer);

    // The two passes over an nx x ny byte buffer, row 0 at box y.  False when
    // their scratch buffers cannot be allocated.
    bool HorizontalScan(ilTile box, unsigned char* out) const;
    bool VerticalScan(ilTile box, unsigned char* out) const;

    // The crossings of one scan line with every segment, relative to (x0, y0)
    // and clamped to [lo, hi]: horizontal at y0 when y0 == y1, else vertical
    // at x0 (x1 is not read).  False when there are no segments.  The
    // passes clamp to the box's far border, so that a polygon larger than
    // the box fills all of it.
    bool ApplyScanLineToLineSegments(float x0, float y0, float x1, float y1, float lo, float hi,
                                     std::vector<float>& crossings) const;
    // Adds the coverage of sorted crossings in [0, length], paired into
    // spans, to the accumulator and the line (length entries each).
    static void FillScanLine(const std::vector<float>& crossings, int length, unsigned short* accumulator,
                             unsigned char* line);

private:
    void setSegments(std::unique_ptr<LineSeg[]> segments, int count);
    // The sorted crossings of a sub-line, moved slightly while their number
    // is odd (a vertex on the line); false when no position gives an even count.
    bool evenCrossings(float x0, float y0, float x1, float y1, float lo, float hi,
                       std::vector<float>& crossings) const;

    std::unique_ptr<LineSeg[]> m_segments;
    std::unique_ptr<float[]> m_inverseSlopes; // 1/dx, 1/dy per segment
    int m_count = 0;
};
