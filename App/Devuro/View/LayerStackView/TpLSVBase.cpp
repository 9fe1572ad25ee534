/*
 * Computes two enclosing boxes for the canvas view, each as the least and greatest of a set of
 * corners. getEnclosingTile turns a tile's corners about a transform's centre with rotatePoint.
 * getVFBTile takes a stack's canvas bounds to the screen, clips them to the view and brings the
 * visible polygon back; the whole-pixel box found there then gets the stack's offset and
 * transform. Neither keeps anything between calls.
 */
#include "TpLSVBase.h"

#include <algorithm>
#include <cmath>

#include "LayerStackTransform.h"
#include "PaintManager.h"
#include "PolygonClipper.h"

namespace {

// Turns (x, y) about the origin by degrees, counter-clockwise with y up, as
// the canvas view turns the canvas.
void rotatePoint(float& x, float& y, float degrees)
{
    const double radians = double(degrees) * 3.14159265358979323846 / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    const double turnedX = x * c - y * s;
    const double turnedY = x * s + y * c;
    x = float(turnedX);
    y = float(turnedY);
}

} // namespace

TpLSVBase::~TpLSVBase() = default;

void TpLSVBase::getEnclosingTile(ilTile& tile, const LayerStackTransform& transform, bool inverse)
{
    // The centre loses its fraction here and the same whole numbers are added back below, so the
    // corners turn about a whole pixel.
    const int centreX = int(transform.m_centreX);
    const int centreY = int(transform.m_centreY);
    const float x0 = float(tile.x - centreX), y0 = float(tile.y - centreY);
    float xs[4] = {x0, x0 + tile.nx, x0, x0 + tile.nx};
    float ys[4] = {y0, y0, y0 + tile.ny, y0 + tile.ny};
    const float angle = inverse ? -transform.m_angle : transform.m_angle;
    for (int i = 0; i < 4; ++i)
        rotatePoint(xs[i], ys[i], angle);
    const float minX = *std::min_element(xs, xs + 4), maxX = *std::max_element(xs, xs + 4);
    const float minY = *std::min_element(ys, ys + 4), maxY = *std::max_element(ys, ys + 4);
    const int left = int(std::floor(minX)), bottom = int(std::floor(minY));
    tile.x = left + centreX;
    tile.y = bottom + centreY;
    // Floor and ceiling round outwards and one more pixel is added: a 10 x 10 tile at angle 0
    // comes back as 11 x 11.
    tile.nx = int(std::ceil(maxX)) - left + 1;
    tile.ny = int(std::ceil(maxY)) - bottom + 1;
}

TpLSVBase::FloatTile TpLSVBase::getVFBTile(const Size& viewSize, int stack, ilTile& canvasTile)
{
    using Point = PCore::PolygonClipper::Point;
    int x = 0, y = 0, w = 0, h = 0;
    PaintCore.GetCanvasBounds(x, y, w, h, stack);
    PCore::PolygonClipper::Polygon corners;
    // The corners go round the outline in order, since the clipper takes them as a polygon.
    for (const Point& corner : {Point(float(x), float(y)), Point(float(x + w), float(y)),
                                Point(float(x + w), float(y + h)), Point(float(x), float(y + h))}) {
        Point p = corner;
        PaintCore.LayerStackToScreenCoords(p.x, p.y, stack);
        corners.push_back(p);
    }
    PCore::PolygonClipper::Polygon visible;
    PCore::PolygonClipper(0, 0, float(viewSize.x), float(viewSize.y)).Clip(corners, visible);

    canvasTile = ilTile(0, 0, 0, 0, 0, 1);
    if (visible.empty())
        return FloatTile();
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < visible.size(); ++i) {
        // On a turned canvas the visible part is slanted in stack coordinates, so each vertex
        // takes part in the box, not just two opposite ones.
        Point p = visible[i];
        PaintCore.ScreenToLayerStackCoords(p.x, p.y, stack);
        minX = i == 0 ? p.x : std::min(minX, p.x);
        maxX = i == 0 ? p.x : std::max(maxX, p.x);
        minY = i == 0 ? p.y : std::min(minY, p.y);
        maxY = i == 0 ? p.y : std::max(maxY, p.y);
    }
    // The casts cut each edge toward zero: 10.7 to 20.2 becomes x 10 and width 10. A sliver inside
    // one pixel becomes empty and counts as nothing visible.
    canvasTile = ilTile(int(minX), int(minY), 0, int(maxX) - int(minX), int(maxY) - int(minY), 1);
    if (canvasTile.isEmpty())
        return FloatTile();

    const LayerStackTransform* transform = PaintCore.GetLayerStackTransform(stack);
    int offsetX = 0, offsetY = 0;
    PaintCore.GetLayerStackOffset(offsetX, offsetY, stack);
    const ilTile& c = canvasTile;
    float xs[4] = {float(c.x), float(c.x + c.nx), float(c.x), float(c.x + c.nx)};
    float ys[4] = {float(c.y), float(c.y), float(c.y + c.ny), float(c.y + c.ny)};
    // The offset goes on before the transform; a stack without a transform gets the offset alone.
    for (int i = 0; i < 4; ++i) {
        xs[i] += float(offsetX);
        ys[i] += float(offsetY);
        if (transform)
            transform->XformCoords(xs[i], ys[i], LayerStackTransform::kDefaultScale, true);
    }
    FloatTile result;
    result.x = *std::min_element(xs, xs + 4);
    result.y = *std::min_element(ys, ys + 4);
    result.width = *std::max_element(xs, xs + 4) - result.x;
    result.height = *std::max_element(ys, ys + 4) - result.y;
    return result;
}
