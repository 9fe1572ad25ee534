#pragma once

#include <cstdint>

#include "Boundary3d.h"
#include "LineSegments.h"
#include "qoList.h"

class CachedSmartImage;

namespace Masking {

// Turns the border pixels of a mask into closed outlines for the marching
// ants: the pixels' side bits are painted into a working mask over the canvas
// (one byte a pixel, read and written through a page cache), then the cracks between selected and unselected pixels are followed
// with the selection on the walk's left (y down): down along left sides,
// right along bottom sides, up along right sides, left along top sides.
// A vertex is made where the walk turns.
class MarchingAntDrawAlg
{
public:
    virtual ~MarchingAntDrawAlg();

    // Empties out, then appends one outline per border of the current
    // stack's canvas.
    void computeMaskBoundaries(LineSegments* segments, qo::list<Boundary3d>& out);
    // Follows the border through the first side of pixel (x, y) not yet
    // walked, in the order left, bottom, right, top, and appends it; walks at
    // most maxSteps edges (a guard against inconsistent side bits), keeping
    // what it traced.
    void traceBorder(CachedSmartImage& work, int x, int y, qo::list<Boundary3d>& out, int64_t maxSteps);
};

} // namespace Masking
