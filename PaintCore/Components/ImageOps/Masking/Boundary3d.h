#pragma once

#include <memory>

#include "qoVector.h"

namespace Masking {

// One closed outline of a mask along pixel cracks: three floats per vertex
// (x, y of a pixel corner, and 0) and two per vertex for the texture of the
// dashes (the length walked up to that vertex, in pixel edges, and 0).  It
// ends on its first vertex.
struct Boundary3d
{
    qo::vector<float> positions;
    qo::vector<float> texCoords;

    void addVertex(float x, float y, float length);
    int vertexCount() const { return positions.size() / 3; }
    // x and y of every vertex, in order.
    std::unique_ptr<float[]> positions2D() const;
};

} // namespace Masking
