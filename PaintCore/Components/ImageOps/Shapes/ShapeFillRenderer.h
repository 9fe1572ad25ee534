#pragma once

#include <memory>
#include <vector>

#include "ShapeRenderer.h"
#include "ilTile.h"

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
// The work is done on construction.  An empty box or segment list leaves the
// mask at 0; when the box's buffer cannot be allocated no mask is made
// (m_mask stays null).
class ShapeFillRenderer : public ShapeRenderer
{
public:
    ShapeFillRenderer(std::unique_ptr<LineSeg[]> segments, int count, ilTile& box);
    // Without segments, sharing the other's flags and mask.
    explicit ShapeFillRenderer(ShapeFillRenderer* other);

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
    // The sorted crossings of a sub-line, moved slightly while their number
    // is odd (a vertex on the line); false when no position gives an even count.
    bool evenCrossings(float x0, float y0, float x1, float y1, float lo, float hi,
                       std::vector<float>& crossings) const;

    std::unique_ptr<LineSeg[]> m_segments;
    std::unique_ptr<float[]> m_inverseSlopes; // 1/dx, 1/dy per segment
    int m_count = 0;
};
