/*
 * Warps a layer's image in place so that one list of feature points moves onto another. Render
 * gets the point pairs from the host, lays a lattice over the first list, fits the displacement
 * level by level, and resamples the image into a temporary target that is copied back.
 * GetCrvBounds goes through the same feature, lattice and box steps without fitting, so with the
 * grid hidden it reports the box that Render would redraw. The coverage mask and the dirty flags
 * of the base class play no part here.
 */
#include "ShapeWarpRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "PaintOps.h"
#include "PntHost.h"
#include "Shape.h"
#include "ilVQMemoryImg.h"

namespace {

// A lattice larger than this on a side is refused before anything is sized
// by it: far-off feature points would otherwise overflow the node counts.
constexpr double kMaxLatticeSide = 1 << 20;
// Image coordinates a box may take.
constexpr double kMaxCoordinate = 1 << 30;

// The largest squared miss at which the levels stop, and the spacing below
// which no finer level is fitted.
constexpr float kResidualLimit = 5;
constexpr float kFinestSpacing = 2;

// The feature pairs of a shape, owned here.
struct Features
{
    // The host fills raw array pointers; holding them here frees both lists on every return path.
    std::unique_ptr<TessPt[]> first;
    std::unique_ptr<TessPt[]> second;
    int count = 0;
};

Features featuresOf(Shape* shape)
{
    TessPt* first = nullptr;
    TessPt* second = nullptr;
    int count = 0;
    PntHost::GetWarpFeatures(shape->GetStrokeCurve(), shape->GetWarpCurve(), first, second, count);
    Features features;
    features.first.reset(first);
    features.second.reset(second);
    // If either list is missing the count becomes 0, which LatticeGeometryFor refuses, so no
    // caller reads a half-filled pair.
    features.count = features.first && features.second ? std::max(count, 0) : 0;
    return features;
}

// The first value lands in the lowest byte. Each value must stay below 256, or it would spill into
// its neighbour.
std::uint32_t pack(const std::uint32_t (&bytes)[4])
{
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24;
}

void fillLines(PaintOps* painter, const ilTile& canvas, int step, std::uint32_t colour)
{
    // A zero step would never advance the loops. It arises when the shorter canvas side is under
    // 50 pixels, and then no grid is drawn.
    if (step <= 0)
        return;
    // Lines sit on multiples of the step in image coordinates, not at offsets from the canvas
    // edge: with canvas.x = 30 and step 20 the first is at 40.
    for (int x = step * (canvas.x / step + 1); x < canvas.x + canvas.nx; x += step)
        painter->rect_fill(x, canvas.y, 1, canvas.ny, &colour, nullptr);
    for (int y = step * (canvas.y / step + 1); y < canvas.y + canvas.ny; y += step)
        painter->rect_fill(canvas.x, y, canvas.nx, 1, &colour, nullptr);
}

// The reference grid: minor lines every fiftieth of the shorter canvas side,
// major lines every fifth minor line, in the warp display colour.
void drawGrid(PaintOps* painter, const ilTile& canvas)
{
    const PaintColor colour = PaintCore.GetWarpDefaultDisplayColor();
    const float opacity = PaintCore.GetWarpDefaultDisplayOpacity();
    const float channels[4] = {colour.r, colour.g, colour.b, colour.a};
    std::uint32_t full[4], minor[4];
    for (int i = 0; i < 4; ++i) {
        const float clamped = std::min(std::max(channels[i], 0.0f), 1.0f);
        // The opacity scales all four channels, alpha included, as source-over with a source
        // factor of one expects. A channel of 0.5 becomes 128, and at opacity 0.5 ends as 64, or
        // 32 for a minor line.
        full[i] = std::uint32_t(float(int(clamped * 255 + 0.5f)) * std::min(std::max(opacity, 0.0f), 1.0f));
        minor[i] = full[i] / 2;
    }
    // A 1000 x 800 canvas gets minor lines every 16 pixels and major lines every 80. The major
    // ones are drawn second, on top of the minor lines they coincide with.
    const int step = std::min(canvas.nx, canvas.ny) / 50;
    painter->blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
    fillLines(painter, canvas, step, pack(minor));
    fillLines(painter, canvas, 5 * step, pack(full));
}

} // namespace

ShapeWarpRenderer::ShapeWarpRenderer(const ilTile& canvas) : m_canvas(canvas) {}

ShapeWarpRenderer::~ShapeWarpRenderer() = default;

bool ShapeWarpRenderer::LatticeGeometryFor(const TessPt* first, int count, const ilTile& canvas, float detail,
                                           WarpLatticeGeometry& geometry)
{
    if (!first || count <= 0)
        return false;
    float minX = first[0].x, minY = first[0].y, maxX = minX, maxY = minY;
    for (int i = 0; i < count; ++i) {
        // Checked point by point because a NaN could slip through the min and max comparisons
        // unnoticed.
        if (!std::isfinite(first[i].x) || !std::isfinite(first[i].y))
            return false;
        minX = std::min(minX, first[i].x);
        minY = std::min(minY, first[i].y);
        maxX = std::max(maxX, first[i].x);
        maxY = std::max(maxY, first[i].y);
    }
    // A canvas side of 2000 with detail 40 gives a spacing of 200. A NaN detail falls back to 5,
    // since max keeps its first argument, while an infinite one is refused below.
    const float h = std::max(5.0f, float(std::max(canvas.nx, canvas.ny)) * detail * 0.0025f);
    if (!std::isfinite(h))
        return false;
    // With h = 10 and points from 23 to 57, the origin is -20 and there are 13 columns, so nodes
    // run from -20 to 100: four spare cells on each side of the cells holding the points.
    const float originX = (std::floor(minX / h) - 4) * h, originY = (std::floor(minY / h) - 4) * h;
    const double columns = std::trunc(double(maxX - originX) / h) + 6;
    const double rows = std::trunc(double(maxY - originY) / h) + 6;
    // The sizes are still doubles here, so they are tested before any conversion to int could
    // overflow. The negated form also refuses NaN.
    if (!(columns <= kMaxLatticeSide && rows <= kMaxLatticeSide) || std::fabs(double(originX)) > kMaxCoordinate ||
        std::fabs(double(originY)) > kMaxCoordinate || std::fabs(double(originX) + columns * h) > kMaxCoordinate ||
        std::fabs(double(originY) + rows * h) > kMaxCoordinate)
        return false;
    geometry.spacing = h;
    geometry.origin = {originX, originY};
    geometry.columns = int(columns);
    geometry.rows = int(rows);
    return true;
}

ilTile ShapeWarpRenderer::TargetBox(const WarpLatticeGeometry& g, const ilTile& canvas)
{
    // The box stays one cell inside the first node and two short of the column count. Origin -20,
    // spacing 10 and 13 columns give x from -10 to 90.
    const float h = g.spacing;
    const int x0 = int(std::ceil(g.origin.x + h)), y0 = int(std::ceil(g.origin.y + h));
    const int x1 = int(std::floor(float(g.columns - 2) * h + g.origin.x));
    const int y1 = int(std::floor(float(g.rows - 2) * h + g.origin.y));
    ilTile box(x0, y0, 0, x1 - x0, y1 - y0, 1);
    // Moving the edge keeps the far side in place: -10 to 90 on a canvas starting at 0 becomes 0
    // with width 90.
    if (x0 < canvas.x) {
        box.x = canvas.x;
        box.nx = x1 - canvas.x;
    }
    if (y0 < canvas.y) {
        box.y = canvas.y;
        box.ny = y1 - canvas.y;
    }
    // A lattice wholly left of or below the canvas leaves nothing to redraw.
    box.nx = std::max(0, std::min(box.nx, canvas.nx));
    box.ny = std::max(0, std::min(box.ny, canvas.ny));
    return box;
}

std::unique_ptr<WarpSpline> ShapeWarpRenderer::FitLevels(const WarpLatticeGeometry& geometry, const TessPt* first,
                                                         TessPt* second, int count, int& levels, float& residual)
{
    levels = 0;
    residual = 0;
    float h = geometry.spacing;
    TessPt origin = geometry.origin;
    int columns = geometry.columns, rows = geometry.rows;
    std::unique_ptr<WarpSpline> previous;
    for (;;) {
        std::unique_ptr<WarpSpline> level(new WarpSpline(h, columns, rows, origin, second, first, count));
        // A finer level that cannot be built ends the fit with the sum so far, which is null if
        // this was the first level.
        if (!level->IsValid())
            return previous;
        ++levels;
        residual = 0;
        for (int i = 0; i < count; ++i) {
            const TessPt mapped = level->float_eval(first[i].x, first[i].y);
            const TessPt miss{second[i].x - mapped.x, second[i].y - mapped.y};
            // The target is rewritten so that the next level fits only the remainder. For a first
            // point at 100, a second at 110 and a mapped value of 107, the miss is 3 and the new
            // target is 103; 9 exceeds the limit, so another level follows.
            second[i] = {first[i].x + miss.x, first[i].y + miss.y};
            residual = std::max(residual, miss.x * miss.x + miss.y * miss.y);
        }
        if (previous) {
            // Without room for the finer level the coarser fit stands alone.
            if (!previous->refine())
                return previous;
            // The coarser sum must be refined first, so that both lattices have the same spacing
            // and nodes when they are added.
            previous->add(level.get());
            level = std::move(previous);
        }
        if (residual <= kResidualLimit || h <= kFinestSpacing)
            return level;
        h /= 2;
        // The finer lattice starts and ends one new cell further in: 13 nodes from -20 at spacing
        // 10 become 23 nodes from -15 to 95 at spacing 5.
        origin = {origin.x + h, origin.y + h};
        columns = 2 * columns - 3;
        rows = 2 * rows - 3;
        previous = std::move(level);
        // No level is fitted at this spacing or below. Starting from 5, levels are fitted at 5 and
        // 2.5, and the halving to 1.25 ends the loop.
        if (h <= kFinestSpacing)
            return previous;
    }
}

void ShapeWarpRenderer::Render(PaintOps* painter, Shape* shape)
{
    ShapeImageParms* parms = shape ? shape->GetShapeParms() : nullptr;
    if (!painter || !parms)
        return;
    Features features = featuresOf(shape);
    WarpLatticeGeometry geometry;
    if (!LatticeGeometryFor(features.first.get(), features.count, m_canvas, parms->GetWarpDetail(), geometry))
        return;
    int levels = 0;
    float residual = 0;
    std::unique_ptr<WarpSpline> lattice =
        FitLevels(geometry, features.first.get(), features.second.get(), features.count, levels, residual);
    if (!lattice)
        return;
    const ilTile box = TargetBox(geometry, m_canvas);

    // The grid goes onto the layer before the image is read below, so its lines are warped with
    // the content. It is drawn only once a lattice has been fitted.
    if (parms->IsShowWarpGrid())
        drawGrid(painter, m_canvas);
    ilImage* image = painter->target_img();
    if (box.isEmpty() || !image)
        return;
    qo::Reference<ilVQMemoryImg> source(new ilVQMemoryImg(image));
    if (!source->getData() || source->getWidth() <= 0 || source->getHeight() <= 0)
        return;
    qo::Reference<ilVQMemoryImg> target(
        new ilVQMemoryImg(ilSize(box.nx, box.ny, 1, source->getNumChans()), ilUChar, ilInterleaved));
    // If the warp fails, the layer keeps its unwarped pixels, with the grid if one was drawn.
    if (!target->getData() || !lattice->doWarp_c(source.get(), target.get(), box, painter))
        return;
    // The result must replace the old pixels; blended over them, the unwarped content would show
    // through wherever the warped image is transparent.
    painter->blend_func(kBlendOne, kBlendZero);
    painter->rect_copy(box.x, box.y, box.nx, box.ny, target.get(), 0, 0, nullptr, 1, 1);
}

ilTile ShapeWarpRenderer::GetCrvBounds(Shape* shape)
{
    ShapeImageParms* parms = shape ? shape->GetShapeParms() : nullptr;
    if (!parms)
        return ilTile(0, 0, 0, 0, 0, 0);
    // The grid lines span the whole canvas, so the smaller warp box would not cover them.
    if (parms->IsShowWarpGrid())
        return m_canvas;
    const Features features = featuresOf(shape);
    WarpLatticeGeometry geometry;
    if (!LatticeGeometryFor(features.first.get(), features.count, m_canvas, parms->GetWarpDetail(), geometry))
        return ilTile(0, 0, 0, 0, 0, 0);
    return TargetBox(geometry, m_canvas);
}
