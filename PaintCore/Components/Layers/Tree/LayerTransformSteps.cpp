#include "LayerTransformSteps.h"

#include <algorithm>
#include <cmath>

#include "Layer.h"
#include "ilSmartImage.h"
#include "ilSmartImageScale.h"

namespace LayerTransformSteps {

ilTile quadTile(const Rect8f& quad)
{
    const float xs[4] = {quad.x0, quad.x1, quad.x2, quad.x3};
    const float ys[4] = {quad.y0, quad.y1, quad.y2, quad.y3};
    const float minX = *std::min_element(xs, xs + 4), maxX = *std::max_element(xs, xs + 4);
    const float minY = *std::min_element(ys, ys + 4), maxY = *std::max_element(ys, ys + 4);
    const int x = int(std::floor(minX)), y = int(std::floor(minY));
    return ilTile(x, y, 0, int(std::ceil(maxX)) - x, int(std::ceil(maxY)) - y, 1);
}

bool saneQuad(const Rect8f& quad)
{
    for (float v : {quad.x0, quad.y0, quad.x1, quad.y1, quad.x2, quad.y2, quad.x3, quad.y3}) {
        // Beyond this no tile of the result fits an int.
        if (!std::isfinite(v) || std::fabs(v) > 1.0e8f)
            return false;
    }
    const ilTile tile = quadTile(quad);
    return Layer::WithinCanvasLimits(tile.nx, tile.ny);
}

// The source's bounds mapped onto the quadrilateral (less the tile's corner),
// two affine triangles, drawn into target; only the tile's extent is kept.
void deformInto(ilSmartImage* source, const Rect8f& quad, const ilTile& tile, ilSmartImage* target)
{
    const ilTile b = source->getBounds();
    if (b.isEmpty() || tile.isEmpty())
        return;
    using Vertex = PolygonShader::Vertex;
    const auto corner = [&](float x, float y, int u, int v) {
        Vertex p;
        p.x = double(x) - tile.x, p.y = double(y) - tile.y, p.u = u, p.v = v;
        return p;
    };
    // Corner k of the quad is where the source's unit corners (0, 0), (0, 1),
    // (1, 1), (1, 0) go.
    const Vertex c0 = corner(quad.x0, quad.y0, b.x, b.y);
    const Vertex c1 = corner(quad.x1, quad.y1, b.x, b.y + b.ny);
    const Vertex c2 = corner(quad.x2, quad.y2, b.x + b.nx, b.y + b.ny);
    const Vertex c3 = corner(quad.x3, quad.y3, b.x + b.nx, b.y);
    ilSmartImageScale::Triangles triangles;
    PolygonShader::CoordTriangle first, second;
    first.vertex[0] = c0, first.vertex[1] = c1, first.vertex[2] = c2;
    second.vertex[0] = c2, second.vertex[1] = c3, second.vertex[2] = c0;
    triangles.append(first);
    triangles.append(second);
    qo::Reference<ilSmartImage> drawn(new ilSmartImage(source->getFill()));
    ilSmartImageScale::resampleTriangles(*source, triangles, drawn.get(), nullptr, ilSmartImageScale::Points(), 1,
                                         false);
    target->copyTile3D(0, 0, 0, tile.nx, tile.ny, 1, drawn.get(), 0, 0, 0, nullptr, 1);
}

} // namespace LayerTransformSteps
