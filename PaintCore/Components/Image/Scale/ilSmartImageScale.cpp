/*
 * Draws a scaled or rotated smart image as textured triangles, whose x and y are target positions
 * and u and v source positions. getScaleImage and getResampleImage build the triangles and pass
 * them to resampleTriangles, which copies the needed source area into tiles and draws into the
 * target's pages or into a tiled image copied in afterwards. getScaleTile draws for a caller's
 * buffer and goes to the shader directly. A null destination gives ilMISSING_TARGET, while an
 * empty area is ilOKAY with nothing drawn.
 */
#include "ilSmartImageScale.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "PolygonClipper.h"
#include "ilLockedTile.h"
#include "ilPage.h"
#include "SmartImage.h"
#include "ilQOTiledImage.h"

namespace ilSmartImageScale {

namespace {

using TiledRef = qo::Reference<ilQOTiledImage>;
using Vertex = PolygonShader::Vertex;

// truncate(v + 0.5): the pixel whose centre is nearest, for v >= 0.
int nearestPixel(double v)
{
    return int(v + 0.5);
}

// The smallest and largest target (or source) coordinates of the triangles.
struct Extent {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The functor picks which pair of coordinates is measured. The first vertex sets all four limits;
// starting from the zeros of Extent, vertices between 10 and 20 would report 0 to 20. No triangles
// give an extent of zeros.
template <class F>
Extent extentOf(const Triangles& triangles, F coordinates)
{
    Extent e;
    bool first = true;
    for (const PolygonShader::CoordTriangle& t : triangles)
        for (const Vertex& p : t.vertex) {
            double x = 0, y = 0;
            coordinates(p, x, y);
            if (first) {
                e.x0 = e.x1 = x;
                e.y0 = e.y1 = y;
                first = false;
            }
            e.x0 = std::min(e.x0, x), e.x1 = std::max(e.x1, x);
            e.y0 = std::min(e.y0, y), e.y1 = std::max(e.y1, y);
        }
    return e;
}

Extent targetExtent(const Triangles& triangles)
{
    return extentOf(triangles, [](const Vertex& p, double& x, double& y) { x = p.x, y = p.y; });
}

Extent sourceExtent(const Triangles& triangles)
{
    return extentOf(triangles, [](const Vertex& p, double& x, double& y) { x = p.u, y = p.v; });
}

template <class F>
void forEachVertex(Triangles& triangles, F change)
{
    for (PolygonShader::CoordTriangle& t : triangles)
        for (Vertex& p : t.vertex)
            change(p);
}

Vertex vertex(double x, double y, double u, double v)
{
    Vertex p;
    p.x = x, p.y = y, p.u = u, p.v = v;
    return p;
}

PolygonShader::CoordTriangle triangle(const Vertex& a, const Vertex& b, const Vertex& c)
{
    PolygonShader::CoordTriangle t;
    t.vertex[0] = a, t.vertex[1] = b, t.vertex[2] = c;
    return t;
}

// A tiled copy of the box of a smart image, the rest of the box reading as fill.
TiledRef tiledCopy(ilSmartImage* image, const ilTile& box, const ilPixel& fill, ilStatus& status)
{
    TiledRef tiles(new ilQOTiledImage(box, fill));
    // The tiles are returned even after a failure, so callers have to look at status before they
    // use them.
    status = tiles->getStatus();
    if (status == ilOKAY)
        status = tiles->copyFromSmartImage(image, box);
    return tiles;
}

// Runs one complete drawing: init must succeed before beginDraw, and endDraw closes it. Triangles
// and clip are in target coordinates and must match targetBox; an empty clip is passed when there
// is no outline.
ilStatus draw(const TiledRef& source, const ilTile& sourceBox, const TiledRef& target, const ilTile& targetBox,
              const Points& clip, const Triangles& triangles, const qo::Reference<ResampleFilter>& filter, bool flag)
{
    qo::Reference<PolygonShader> shader(new PolygonShader(flag));
    if (!shader->init(source, sourceBox, target, targetBox, clip))
        return ilBAD_INPUT;
    shader->beginDraw(0, 0, false, filter);
    shader->drawCoordTriangles(triangles);
    shader->endDraw();
    return ilOKAY;
}

// Sets the part of a 128-wide page of c-byte pixels at (px, py) that lies in
// box to the pixel value.
void fillPart(uint8_t* page, const ilTile& box, int px, int py, const uint8_t* value, int c)
{
    const int kSide = qoTiledImage::kTileSize;
    const ilTile part(box, ilTile(px, py, 0, kSide, kSide, 1));
    if (part.isEmpty())
        return;
    // One row of repeated pixels is built once and then copied into each line of the part.
    std::vector<uint8_t> row(size_t(part.nx) * size_t(c));
    for (size_t k = 0; k < row.size(); ++k)
        row[k] = value[k % size_t(c)];
    // The offset is relative to the page. For a page at (128, 0), a part starting at x 130 and
    // 4-byte pixels, row 3 starts at (3 * 128 + 2) * 4 = 1544.
    for (int y = part.y; y < part.y + part.ny; ++y)
        std::memcpy(page + (ptrdiff_t(y - py) * kSide + (part.x - px)) * c, row.data(), row.size());
}

// Draws the triangles straight into the pages of target over targetBox, which
// first reads as fill throughout, as a tiled drawing copied in would leave it,
// with the bounds that copy would leave.  False, with nothing changed, when the
// pages cannot be lent.
bool drawIntoPages(const TiledRef& source, const ilTile& sourceBox, ilSmartImage* target, const ilTile& targetBox,
                   const ilPixel& fill, const Points& clip, const Triangles& triangles,
                   const qo::Reference<ResampleFilter>& filter, ilStatus& status)
{
    status = ilOKAY;
    const int c = source->image() ? source->image()->pixelSize() : 0;
    // The shader writes raw bytes into the pages, so the target needs one byte per channel and as
    // many channels as the source has bytes per pixel; fill must match for fillPart. Otherwise the
    // caller takes the tiled route.
    if (target->getNumChans() != c || target->getType() != ilUChar || fill.getNumChans() != c)
        return false;
    const qoTiledImage::Rect grid = qoTiledImage::Image::pixelSpcToTileSpc(qoTiledImage::Rect(targetBox));
    std::vector<ilLockRequest> requests(size_t(grid.area()));
    // One request per page in row order, at the page's pixel origin: tile column 3 starts at x
    // 384. The list of page pointers below keeps this order for the shader.
    for (int row = 0; row < grid.h; ++row)
        for (int column = 0; column < grid.w; ++column) {
            ilLockRequest& request = requests[size_t(row * grid.w + column)];
            request.x = qoTiledImage::kTileSize * (grid.x + column);
            request.y = qoTiledImage::kTileSize * (grid.y + row);
        }
    // Lending whole pages widens the bounds to them; they are set back to the
    // ones a copy of the box leaves.  Read from the page table, not through
    // getBounds, which would run the image's pending work early.
    target->AddToBounds_(targetBox);
    // Taken after the box is added and before the pages are lent, so both exits can restore the
    // same value.
    const ilTile bounds = target->pageTable().bounds();
    constexpr int kWrite = 0x200;
    const bool lent = target->lockPageSet(requests.data(), kWrite, int(requests.size())) == ilOKAY;
    if (!lent) {
        // The full request list is handed back even when the lock did not succeed.
        target->unlockPageSet(requests.data(), int(requests.size()));
        target->SetBounds_(bounds, 1);
        return false;
    }
    std::vector<void*> pages;
    for (const ilLockRequest& request : requests) {
        uint8_t* page = request.page->m_data;
        // Filling comes before drawing, so pixels of targetBox that no triangle covers show the
        // fill. Pixels of a lent page outside targetBox keep what they had.
        fillPart(page, targetBox, request.x, request.y, static_cast<const uint8_t*>(fill.getData()), c);
        pages.push_back(page);
    }
    qo::Reference<PolygonShader> shader(new PolygonShader(false));
    if (shader->initPages(source, sourceBox, targetBox, pages, clip)) {
        shader->beginDraw(0, 0, false, filter);
        shader->drawCoordTriangles(triangles);
        shader->endDraw();
    } else {
        // The pages are already filled at this point, so the function still returns true: the
        // caller then reports the status instead of starting the tiled route.
        status = ilBAD_INPUT;
    }
    // Reached after success and after a failed init alike, so the pages do not stay locked.
    target->unlockPageSet(requests.data(), int(requests.size()));
    target->SetBounds_(bounds, 1);
    return true;
}

} // namespace

Triangles getTransformTriangles(ilSmartImage& image, float x, float y, float w, float h, int, int)
{
    float width = 0, height = 0, offsetX = 0, offsetY = 0;
    image.getTargetSizeAndOffset(int(x), int(y), int(w), int(h), width, height, offsetX, offsetY);
    // Source corners keep their own coordinates as u and v. The target position is the transformed
    // corner less the offset, so the drawing starts near the target's origin.
    const auto corner = [&](float u, float v) {
        const Point t = image.transformPoint(Point(u, v));
        return vertex(double(t.x) - offsetX, double(t.y) - offsetY, u, v);
    };
    Triangles triangles;
    // The rectangle is split along the diagonal from (x, y) to (x + w, y + h); the shared edge
    // uses the same corners in both triangles, so no gap opens between them.
    triangles.append(triangle(corner(x, y), corner(x + w, y), corner(x + w, y + h)));
    triangles.append(triangle(corner(x + w, y + h), corner(x, y + h), corner(x, y)));
    return triangles;
}

qo::Reference<ResampleFilter> createResampleFilter(ilSmartImage& image)
{
    const ilSmartImage::ScaleRotateInfo& info = image.scaleRotateInfo();
    // Enlarging along one axis is enough: scales of 2 and 0.5 use the magnify mode for both. Modes
    // other than 1, 2 and 3 fall back to nearest. The :: is needed because this function hides the
    // global one of the same name.
    const bool magnify = info.scaleX > 1 || info.scaleY > 1;
    switch (magnify ? info.magnifyMode : info.minifyMode) {
    case 1:
        return ::createResampleFilter(kResampleBilinear, ResampleFilter::kClampToEdge);
    case 2:
        return ::createResampleFilter(kResampleBicubic, ResampleFilter::kClampToEdge);
    case 3: {
        qo::Reference<ResampleFilter> filter = ::createResampleFilter(kResampleLanczos, ResampleFilter::kClampToEdge);
        // The window grows as the reduction deepens; a scale near 0 (or not a
        // number) would ask for millions of taps per sample, so it stops at 255.
        const auto taps = [](float scale) {
            // A scale of 1 gives 4, 0.25 gives 5 / 0.25 - 1 = 19, and anything above 5 gives 0. A
            // scale of 0 gives infinity and so 255; a NaN fails both comparisons and gives 0. The
            // range is tested before the conversion because int cannot hold every float.
            const float t = 5.0f / scale;
            return t >= 1.0f && t < 256.0f ? int(t) - 1 : (t >= 256.0f ? 255 : 0);
        };
        filter->setFilterSize(taps(info.scaleX), taps(info.scaleY));
        return filter;
    }
    default:
        return ::createResampleFilter(kResampleNearest, ResampleFilter::kClampToEdge);
    }
}

ilStatus resampleTriangles(ilSmartImage& image, const Triangles& triangles, ilSmartImage* target,
                           ilSmartImage* source, const Points& clip, float reduce, bool flag)
{
    // Uses the target's pages where possible; passing false to the longer overload forces the
    // tiled route.
    return resampleTriangles(image, triangles, target, source, clip, reduce, flag, true);
}

ilStatus resampleTriangles(ilSmartImage& image, const Triangles& given, ilSmartImage* target, ilSmartImage* source,
                           const Points& clip, float reduce, bool flag, bool throughPages)
{
    if (!target)
        return ilMISSING_TARGET;
    if (given.empty())
        return ilOKAY;
    qo::Reference<ResampleFilter> filter = createResampleFilter(image);
    // Replaces the clamping mode the filter was created with; getScaleTile keeps clamping.
    filter->setWrapMode(ResampleFilter::kRepeatEdge);
    // A copy, because the positions are remapped and shifted below while the caller's triangles
    // stay as given.
    Triangles triangles = given;
    const ilTile bounds = image.getBounds();

    const Extent s = sourceExtent(triangles);
    // Both end pixels count: u from 10 to 50 gives a width of 41. The size is measured from sx0
    // even where the corner is moved to the bounds, so the box can reach too far until it is cut
    // to the bounds of the image read.
    const int sx0 = nearestPixel(s.x0), sy0 = nearestPixel(s.y0);
    ilTile sourceBox(std::max(bounds.x, sx0), std::max(bounds.y, sy0), 0,
                     std::min(bounds.nx, nearestPixel(s.x1) - sx0 + 1), std::min(bounds.ny, nearestPixel(s.y1) - sy0 + 1),
                     1);
    if (sourceBox.isEmpty())
        return ilOKAY;
    const Extent t = targetExtent(triangles);
    // Measured before the half-pixel shift below; afterwards a vertex at 10 would read 10.5 and
    // round to 11.
    const int tx0 = nearestPixel(t.x0), ty0 = nearestPixel(t.y0);
    const ilTile targetBox(tx0, ty0, 0, nearestPixel(t.x1) - tx0 + 1, nearestPixel(t.y1) - ty0 + 1, 1);

    // Another image with other bounds stands in for this one: the source
    // positions move onto its bounds.
    ilSmartImage* from = &image;
    if (source && source != &image) {
        from = source;
        const ilTile other = source->getBounds();
        if (other != bounds) {
            // An empty box on either side leaves no usable ratio, and empty bounds would mean a
            // division by 0.
            if (bounds.isEmpty() || other.isEmpty())
                return ilOKAY;
            const double rx = double(other.nx) / bounds.nx, ry = double(other.ny) / bounds.ny;
            // Scales about the origins of the two bounds. With bounds from 0 and 100 wide, and the
            // other from 10 and 50 wide, u 40 becomes 40 * 0.5 + 10 = 30.
            forEachVertex(triangles, [&](Vertex& p) {
                p.u = (p.u - bounds.x) * rx + other.x;
                p.v = (p.v - bounds.y) * ry + other.y;
            });
            // Rounds outward so that partly touched source pixels are included: at ratio 0.5 and
            // both origins 0, x 5 to 15 becomes 2.5 to 7.5 and is read as 2 to 8. The result is
            // then cut to the other image.
            const int x0 = int(std::floor((sourceBox.x - bounds.x) * rx + other.x));
            const int y0 = int(std::floor((sourceBox.y - bounds.y) * ry + other.y));
            const int x1 = int(std::ceil((sourceBox.x + sourceBox.nx - bounds.x) * rx + other.x));
            const int y1 = int(std::ceil((sourceBox.y + sourceBox.ny - bounds.y) * ry + other.y));
            sourceBox = ilTile(ilTile(x0, y0, 0, x1 - x0, y1 - y0, 1), other);
            if (sourceBox.isEmpty())
                return ilOKAY;
        }
    }

    // Pixel centres.
    forEachVertex(triangles, [](Vertex& p) {
        p.x += 0.5, p.y += 0.5, p.u += 0.5, p.v += 0.5;
    });

    // Only the part needed is copied when it is smaller than the image both
    // ways; the filter's edge is then that part's.
    const ilTile fromBounds = from->getBounds();
    sourceBox = ilTile(sourceBox, fromBounds);
    if (sourceBox.isEmpty())
        return ilOKAY;
    if (sourceBox.nx >= fromBounds.nx || sourceBox.ny >= fromBounds.ny)
        sourceBox = fromBounds;
    // The fill comes from image, even when another image supplies the pixels.
    const ilPixel fill = image.getFill();
    ilStatus status = ilOKAY;
    const TiledRef sourceTiles = tiledCopy(from, sourceBox, fill, status);
    if (status != ilOKAY)
        return status;

    const bool reduced = reduce > 1;
    ilTile drawBox = targetBox;
    Points drawClip = clip;
    if (reduced) {
        // Takes off the half-pixel shift, drops the fraction, divides and shifts again. With
        // reduce 2, x 101.5 becomes 101 / 2 + 0.5 = 51. The clip outline is divided by the same
        // factor below so that it still fits the smaller drawing.
        forEachVertex(triangles, [&](Vertex& p) {
            p.x = std::trunc(p.x - 0.5) / reduce + 0.5;
            p.y = std::trunc(p.y - 0.5) / reduce + 0.5;
        });
        const Extent r = targetExtent(triangles);
        // The left edge loses the half-pixel shift and the right one is counted in: 0.5 to 51
        // gives x 0 and a width of 52.
        const int rx = int(r.x0 - 0.5), ry = int(r.y0 - 0.5);
        drawBox = ilTile(rx, ry, 0, int(r.x1) - rx + 1, int(r.y1) - ry + 1, 1);
        for (Point& p : drawClip)
            p = Point(p.x / reduce, p.y / reduce);
    }
    // At full resolution the drawing goes into the target's own pages; the
    // wireframe, which draws through the image interface, and a target whose
    // pages cannot be lent take a tiled drawing copied in.
    if (!reduced && !flag && throughPages &&
        drawIntoPages(sourceTiles, sourceBox, target, targetBox, fill, drawClip, triangles, filter, status))
        return status;
    const TiledRef drawn(new ilQOTiledImage(drawBox, fill));
    status = draw(sourceTiles, sourceBox, drawn, drawBox, drawClip, triangles, filter, flag);
    if (status != ilOKAY)
        return status;
    if (!reduced)
        return drawn->copyToSmartImage(target, targetBox);

    // Enlarged to the full resolution.
    const TiledRef full(new ilQOTiledImage(targetBox, fill));
    const double x = drawBox.x, y = drawBox.y, w = drawBox.nx, h = drawBox.ny;
    // The small drawing is now the source: its own coordinates serve as u and v, and their
    // multiples by reduce as the target, so 52 lands on 104. These are edges of a box, not pixel
    // centres, so no half pixel is added.
    const auto corner = [&](double u, double v) { return vertex(u * reduce, v * reduce, u, v); };
    Triangles enlarge;
    enlarge.append(triangle(corner(x, y), corner(x + w, y), corner(x + w, y + h)));
    enlarge.append(triangle(corner(x + w, y + h), corner(x, y + h), corner(x, y)));
    // This second pass works at full size and therefore takes the caller's clip, not the divided
    // one.
    status = draw(drawn, drawBox, full, targetBox, clip, enlarge, filter, flag);
    if (status != ilOKAY)
        return status;
    return full->copyToSmartImage(target, targetBox);
}

ilStatus getScaleImage(ilSmartImage& image, float x, float y, float w, float h, ilSmartImage* target, int, int,
                       ilSmartImage* source, const Points& clip, float reduce, bool flag)
{
    if (!target)
        return ilMISSING_TARGET;
    if (w < 1 || h < 1)
        return ilOKAY;
    const Triangles triangles = getTransformTriangles(image, x, y, w, h, 0, 0);
    // Drawn into a working copy of the target, which then gives the target its
    // changed pages.
    qo::Reference<ilSmartImage> working(new ilSmartImage(target, 0, 0, 0, -1));
    const ilStatus status = resampleTriangles(image, triangles, working.get(), source, clip, reduce, flag);
    // Leaving here skips the copy back, so a failed drawing is not passed on to the target.
    if (status != ilOKAY)
        return status;
    const ilTile b = working->getBounds();
    // A result less than 2 pixels wide or high is not copied, though the call still reports
    // ilOKAY.
    if (b.nx < 2 || b.ny < 2)
        return ilOKAY;
    return target->copyTile3D(b.x, b.y, 0, b.nx, b.ny, 1, working.get(), b.x, b.y, 0, nullptr, 1);
}

ilStatus getScaleTile(ilSmartImage& image, float x, float y, float w, float h, unsigned char* buffer, int width,
                      int height)
{
    if (!buffer)
        return ilMISSING_TARGET;
    if (width <= 0 || height <= 0)
        return ilOKAY;
    const ilTile sourceBox(ilTile(int(x), int(y), 0, int(w), int(h), 1), image.getBounds());
    const qo::Reference<ResampleFilter> filter = createResampleFilter(image);
    const Triangles triangles = getTransformTriangles(image, x, y, w, h, 0, 0);
    // The tiled target is set up with the caller's buffer, and the last call writes the finished
    // pixels back into it.
    const TiledRef target(new ilQOTiledImage(ilSize(width, height, 1, image.getNumChans()), buffer));
    ilStatus status = target->getStatus();
    // A failed target is reported before the empty source is considered; with no source pixels the
    // call ends here as ilOKAY, without drawing.
    if (status != ilOKAY || sourceBox.isEmpty())
        return status;
    // The filter reads the source box only, so only that is copied.
    const TiledRef source = tiledCopy(&image, sourceBox, image.getFill(), status);
    if (status != ilOKAY)
        return status;
    // Starts at (0, 0) because the triangles already had the target offset taken off.
    const ilTile targetBox(0, 0, 0, width, height, 1);
    status = draw(source, sourceBox, target, targetBox, Points(), triangles, filter, false);
    if (status != ilOKAY)
        return status;
    return target->getSubTile3D(0, 0, 0, width, height, 1, buffer, 0, 0, 0, width, height, 1, nullptr);
}

ilStatus getResampleImage(ilSmartImage& image, ilSmartImage* target, const ilTile& clipBox,
                          const Point& sourceOffset, const Point& targetOffset, ilXYobj<ilXYstruct<int>, int>& placed,
                          ilSmartImage* source, float reduce, const Points& clip, bool flag)
{
    if (!target)
        return ilMISSING_TARGET;
    const ilTile b = image.getBounds();
    const float x = b.x + sourceOffset.x, y = b.y + sourceOffset.y, w = float(b.nx), h = float(b.ny);
    Points quad;
    // The whole image, moved by sourceOffset, is transformed corner by corner and then moved by
    // targetOffset into the coordinates of clipBox.
    for (const Point& corner : {Point(x, y), Point(x + w, y), Point(x + w, y + h), Point(x, y + h)}) {
        const Point t = image.transformPoint(corner);
        quad.append(Point(t.x + targetOffset.x, t.y + targetOffset.y));
    }
    // The right and lower sides get reduce + 0.5 extra, which leaves a margin of at least one
    // coarse pixel when the drawing is made at reduced size.
    const PCore::PolygonClipper clipper(float(clipBox.x), float(clipBox.y), clipBox.x + clipBox.nx + reduce + 0.5f,
                                        clipBox.y + clipBox.ny + reduce + 0.5f);
    Points clipped;
    clipper.Clip(quad, clipped);
    // Fewer than three corners enclose no area. placed is not set in this case, nor when target is
    // null.
    if (clipped.size() < 3)
        return ilOKAY;

    Points positions;
    float minX = 0, minY = 0;
    for (int k = 0; k < clipped.size(); ++k) {
        // Clipping needed targetOffset; the inverse transform below does not know it, so it is
        // taken off again.
        const Point p(clipped[k].x - targetOffset.x, clipped[k].y - targetOffset.y);
        positions.append(p);
        minX = k == 0 ? p.x : std::min(minX, p.x);
        minY = k == 0 ? p.y : std::min(minY, p.y);
    }
    // The upper left of the clipped shape, rounded: 12.6 gives 13. The drawing is made relative to
    // this point, and placed tells the caller where it belongs.
    placed.x = int(minX + 0.5f);
    placed.y = int(minY + 0.5f);
    // Clipping creates corners that are not corners of the image, so each source position is found
    // by transforming back. Taking off sourceOffset undoes the shift added to the quad.
    const auto corner = [&](const Point& p) {
        const Point s = image.inverseTransformPoint(p);
        return vertex(double(p.x) - placed.x, double(p.y) - placed.y, double(s.x) - sourceOffset.x,
                      double(s.y) - sourceOffset.y);
    };
    Triangles triangles;
    // A fan around the first corner: five corners give the triangles 0 1 2, 0 2 3 and 0 3 4. This
    // covers the shape as long as it is convex.
    for (int i = 0; i + 2 < positions.size(); ++i)
        triangles.append(triangle(corner(positions[0]), corner(positions[i + 1]), corner(positions[i + 2])));
    // The clip outline moves by the same amount as the triangles, so both are relative to placed.
    Points shifted;
    for (const Point& p : clip)
        shifted.append(Point(p.x - placed.x, p.y - placed.y));
    return resampleTriangles(image, triangles, target, source, shifted, reduce, flag);
}

} // namespace ilSmartImageScale
