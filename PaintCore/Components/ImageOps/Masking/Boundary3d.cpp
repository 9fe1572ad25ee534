/*
 * Appends outline vertices to the two float arrays and copies the positions back out without their
 * third float.
 */
#include "Boundary3d.h"

namespace Masking {

void Boundary3d::addVertex(float x, float y, float length)
{
    positions.push_back(x);
    positions.push_back(y);
    positions.push_back(0);
    texCoords.push_back(length);
    texCoords.push_back(0);
}

// The caller owns the array; without vertices it has length zero but is not null.
std::unique_ptr<float[]> Boundary3d::positions2D() const
{
    const int count = vertexCount();
    std::unique_ptr<float[]> xy(new float[size_t(2 * count)]);
    for (int i = 0; i < count; ++i) {
        xy[size_t(2 * i)] = positions[3 * i];
        xy[size_t(2 * i + 1)] = positions[3 * i + 1];
    }
    return xy;
}

} // namespace Masking
