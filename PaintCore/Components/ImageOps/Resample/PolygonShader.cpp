/*
 * Draws textured triangles by scanline: vertices are sorted by y, the target tiles in reach are
 * listed, and in a tile the bounding edges are stepped row by row while the resample filter fills
 * the span between them. beginDraw turns the target into parallel arrays of tile records and pixel
 * pointers and starts the filter on a reader of the source; the draws index those arrays until
 * endDraw releases them. Two flat images use the same path with a single record covering the
 * target. m_reader also marks an open draw: without it the triangle draws return at once. Large
 * colour triangles are divided between threads by tile, so no two threads write the same pixels.
 */
#include "PolygonShader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "PolygonClipper.h"
#include "Resample4Thread.h"
#include "ThreadPool.h"
#include "TypedPixelReader.h"
#include "ilPixel.h"
#include "ilQOTiledImage.h"
#include "ilVQMemoryImg.h"
#include "qoSysInfo.h"

using qoTiledImage::Rect;

// The constructor copies these three colours into the shader, so a change here reaches shaders
// made afterwards and not existing ones.
uint32_t PolygonShader::m_defaultWireframeColor = 0xffff0000u;
uint32_t PolygonShader::m_defaultTileframeColor = 0xff0095ffu;
uint32_t PolygonShader::m_defaultClippingBoundaryColor = 0xff0000ffu;

namespace {

// 2 to the 30th, which fits an int: converting a double beyond int's range is undefined, so values
// are held within this bound first. An x of 5e12 becomes 1073741824, and the tile limits then cut
// it down.
constexpr double kFar = 1 << 30;

// ceil(v) as an int, with values beyond any image held far outside it.
int ceilToInt(double v)
{
    return int(std::ceil(std::max(-kFar, std::min(kFar, v))));
}

// floor(v) and ceil(v) clamped into lo .. hi (single precision, as the tile
// range is computed).
int floorClamped(float v, int lo, int hi)
{
    // The limits are compared in float, before the conversion, so that a huge quotient cannot
    // overflow the int.
    const float f = std::floor(v);
    return f < float(lo) ? lo : f > float(hi) ? hi : int(f);
}

int ceilClamped(float v, int lo, int hi)
{
    const float c = std::ceil(v);
    return c < float(lo) ? lo : c > float(hi) ? hi : int(c);
}

// A NaN would break the ordering that the sort by y relies on, and an infinity would turn the edge
// steps into NaN, so drawTriangle drops a triangle with such a value whole.
bool finite(const PolygonShader::Vertex& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.u) && std::isfinite(p.v);
}

// One edge of a triangle stepped row by row: x, u and v at the centre of the
// current row, and their changes per row.
struct Edge {
    double x = 0, u = 0, v = 0, dx = 0, du = 0, dv = 0;

    // Vertex a is the upper end. An edge of no height keeps zero changes and stays at a, which
    // avoids the division by zero.
    Edge(const PolygonShader::Vertex& a, const PolygonShader::Vertex& b, int row)
    {
        const double height = b.y - a.y;
        if (height > 0) {
            const double r = 1.0 / height;
            dx = (b.x - a.x) * r;
            du = (b.u - a.u) * r;
            dv = (b.v - a.v) * r;
        }
        // Distance from the vertex down to the centre of the first row drawn, so a tile far below
        // the vertex starts at its own row without walking there. From (10, 2) to (20, 12), dx is
        // 1; for row 4 the step is 4.5 - 2 = 2.5 and x starts at 12.5.
        const double step = height > 0 ? row + 0.5 - a.y : 0;
        x = a.x + step * dx;
        u = a.u + step * du;
        v = a.v + step * dv;
    }

    void advance()
    {
        x += dx;
        u += du;
        v += dv;
    }
};

// The edge's x change per row, infinite for an edge of no height, so that the
// side of a vertex level with the top still follows from it.
double slope(const PolygonShader::Vertex& a, const PolygonShader::Vertex& b)
{
    const double height = b.y - a.y;
    if (height > 0)
        return (b.x - a.x) / height;
    const double inf = std::numeric_limits<double>::infinity();
    return b.x > a.x ? inf : b.x < a.x ? -inf : 0;
}

} // namespace

// The bilinear filter makes getFilter() usable before the first beginDraw; endDraw drops whichever
// filter is current.
PolygonShader::PolygonShader(bool wireframe)
    : m_filter(createResampleFilter(kResampleBilinear, ResampleFilter::kClampToEdge)), m_wireframe(wireframe),
      m_wireframeColor(m_defaultWireframeColor), m_tileframeColor(m_defaultTileframeColor),
      m_clippingBoundaryColor(m_defaultClippingBoundaryColor)
{
}

PolygonShader::~PolygonShader()
{
    // Stops a filter that is still running on this shader's reader before the members go.
    endDraw();
}

bool PolygonShader::init(qo::Reference<ilImage> source, const ilTile& sourceBox, qo::Reference<ilImage> target,
                         const ilTile& targetBox, const qo::vector<Point>& boundary)
{
    // An open draw has to end while the old images are still referenced, since its reader and tile
    // writers belong to them.
    if (m_reader)
        endDraw();
    m_tiled = false;
    m_pixelSize = 0;
    m_source = source;
    m_target = target;
    m_sourceBox = sourceBox;
    m_targetBox = targetBox;
    m_boundary = boundary;
    m_pages.clear();
    m_sourceTiled = dynamic_cast<ilQOTiledImage*>(source.get());
    m_targetTiled = dynamic_cast<ilQOTiledImage*>(target.get());
    m_sourceFlat = dynamic_cast<ilVQMemoryImg*>(source.get());
    m_targetFlat = dynamic_cast<ilVQMemoryImg*>(target.get());
    m_tileSize = qoTiledImage::kTileSize;
    if (m_sourceTiled && m_targetTiled) {
        if (!m_sourceTiled->image() || !m_targetTiled->image())
            return false;
        // The pixel size chooses between the 4-byte and 1-byte instantiations of the reader and of
        // the draws.
        m_pixelSize = unsigned(m_sourceTiled->image()->pixelSize());
        // Target tiles are written with pixels of the source's size.
        if (unsigned(m_targetTiled->image()->pixelSize()) != m_pixelSize)
            return false;
        m_tiled = true;
        return true;
    }
    // A pair of one tiled and one flat image also arrives here; one of the two flat references is
    // then null, and the check below refuses it.
    m_sourceTiled.reset();
    m_targetTiled.reset();
    if (!m_sourceFlat || !m_targetFlat || m_sourceFlat->resetCheck() != ilOKAY ||
        m_targetFlat->resetCheck() != ilOKAY)
        return false;
    const ilSize sourceSize = m_sourceFlat->getSize(), targetSize = m_targetFlat->getSize();
    if (m_sourceFlat->getType() != ilUChar || m_targetFlat->getType() != ilUChar || targetSize.c != sourceSize.c ||
        (sourceSize.c != 1 && sourceSize.c != 4))
        return false;
    // The channels are 8-bit, so the channel count, 1 or 4, is also the number of bytes per pixel.
    m_pixelSize = unsigned(sourceSize.c);
    m_sourceWidth = unsigned(sourceSize.x);
    m_sourceHeight = unsigned(sourceSize.y);
    m_targetWidth = unsigned(targetSize.x);
    m_targetHeight = unsigned(targetSize.y);
    return true;
}

bool PolygonShader::initPages(qo::Reference<ilImage> source, const ilTile& sourceBox, const ilTile& targetBox,
                              std::vector<void*> pages, const qo::vector<Point>& boundary)
{
    // The source stands in as its own target, which satisfies init's check for equal pixel sizes.
    // Two flat images would pass init as well, hence the test of m_tiled. Wireframe is refused
    // because its lines are drawn through m_target, which page mode does not have.
    if (!init(source, sourceBox, source, targetBox, boundary) || !m_tiled || m_wireframe ||
        int64_t(pages.size()) != qoTiledImage::Image::pixelSpcToTileSpc(Rect(targetBox)).area()) {
        // Forgets the images just taken: with null images the pixel size stays 0, and beginDraw
        // then returns without opening anything.
        init(nullptr, ilTile(), nullptr, ilTile(), boundary);
        return false;
    }
    // A null m_targetTiled is how beginDraw recognises page mode. The pages are stored after init
    // because init clears them.
    m_target.reset();
    m_targetTiled.reset();
    m_pages = std::move(pages);
    return true;
}

void PolygonShader::beginDraw(int offsetX, int offsetY, bool normalisedUV, qo::Reference<ResampleFilter> filter)
{
    // Ending the open draw also drops its filter, so a restart depends on the filter passed in
    // here.
    if (m_reader)
        endDraw();
    if (filter)
        m_filter = filter;
    if (m_pixelSize == 0 || !m_filter)
        return;
    m_offsetX = offsetX;
    m_offsetY = offsetY;
    m_normalisedUV = normalisedUV;
    if (!m_tiled) {
        beginFlatDraw();
        return;
    }

    qoTiledImage::Image& source = *m_sourceTiled->image();
    const Rect sourceBox(m_sourceBox);
    if (m_pixelSize == 4)
        m_reader = new qoTiledImage::TypedPixelReader<unsigned int>(&source, sourceBox);
    else
        m_reader = new qoTiledImage::TypedPixelReader<unsigned char>(&source, sourceBox);

    // The target's tiles must cover the box; the ones it has keep their place.
    const Rect box(m_targetBox);
    // Tile coordinates, not pixels: with tiles of 128, a box covering x 100 to 299 gives columns 0
    // to 2.
    const Rect tiles = qoTiledImage::Image::pixelSpcToTileSpc(box);
    const bool pages = !m_targetTiled;
    if (!pages) {
        qoTiledImage::Image& target = *m_targetTiled->image();
        // The target grows only if its tile grid does not already contain the needed tiles, and
        // then to the union with what it had reserved, so existing tiles are not cut off.
        if (qoTiledImage::intersectRect(tiles, target.container().tileRect()) != tiles)
            target.reserve(qoTiledImage::unionRect(target.reservedRect(), box));
    }
    m_firstTileRow = tiles.y;
    m_firstTileColumn = tiles.x;
    m_tileRows = tiles.h;
    m_tileColumns = tiles.w;
    m_tileWriters.reserve(size_t(tiles.area()));
    for (int i = 0; i < m_tileRows; ++i) {
        for (int j = 0; j < m_tileColumns; ++j) {
            const int tx = m_firstTileColumn + j, ty = m_firstTileRow + i;
            if (pages) {
                // Pages are in the same row-major order as these loops, and initPages has checked
                // that their number equals the tile area.
                m_tilePixels.push_back(m_pages[size_t(i * m_tileColumns + j)]);
            } else {
                qoTiledImage::Image& target = *m_targetTiled->image();
                qoTiledImage::TileNode* node = target.container().getTileNode(qoTiledImage::Pos(tx, ty));
                // The writer is kept in m_tileWriters until endDraw, so the tile stays open for as
                // long as its raw pixel pointer is in use.
                m_tileWriters.emplace_back(node);
                const bool ok = node->convertTileType(qoTiledImage::Tile::Filled, target, true);
                // A tile that could not be converted gets a null pointer, which drawTriangleToTile
                // skips; the entry is still needed to keep the arrays in step.
                m_tilePixels.push_back(ok ? node->tile()->data() : nullptr);
            }
            TileParams params;
            // The box limits what may be written, while the origin locates the tile's first pixel.
            // For a target box starting at x 100, tile column 0 has a box from 100 to 127 but,
            // with no offset, an origin of 0, so x 100 is pixel 100 of the row.
            params.box = ilTile(m_targetBox, ilTile(m_tileSize * tx, m_tileSize * ty, 0, m_tileSize, m_tileSize, 1));
            params.stride = m_tileSize;
            params.rows = m_tileSize;
            params.originX = m_tileSize * tx + m_offsetX;
            params.originY = m_tileSize * ty + m_offsetY;
            m_tileParams.push_back(params);
        }
    }
    // A filter another drawing has started is not taken over.
    if (!m_filter->start(m_reader.get(), m_sourceBox.x, m_sourceBox.y, m_sourceBox.x + m_sourceBox.nx,
                         m_sourceBox.y + m_sourceBox.ny)) {
        // Dropping the reader closes the draw again: the triangle draws return at once, and
        // endDraw does not stop a filter that this shader did not start.
        m_tileParams.clear();
        m_tilePixels.clear();
        m_tileWriters.clear();
        m_reader.reset();
    }
}

void PolygonShader::beginFlatDraw()
{
    uint8_t* pixels = m_targetFlat->getData();
    if (!pixels)
        return;
    // The filters read tiled images: the source box is copied into one.
    m_sourceTiled = new ilQOTiledImage(m_sourceFlat.get(), m_sourceBox);
    if (!m_sourceTiled->image())
        return;
    qoTiledImage::Image& source = *m_sourceTiled->image();
    const Rect sourceBox(m_sourceBox);
    if (m_pixelSize == 4)
        m_reader = new qoTiledImage::TypedPixelReader<unsigned int>(&source, sourceBox);
    else
        m_reader = new qoTiledImage::TypedPixelReader<unsigned char>(&source, sourceBox);
    // A grid of one tile at 0, 0, so that index 0 is the whole target and drawTriangle needs no
    // tile arithmetic.
    m_firstTileRow = m_firstTileColumn = 0;
    m_tileRows = m_tileColumns = 1;
    TileParams params;
    // Cutting the target box to the image's size keeps writes inside the flat buffer even if the
    // box is larger.
    params.box = ilTile(m_targetBox, ilTile(0, 0, 0, int(m_targetWidth), int(m_targetHeight), 1));
    params.stride = int(m_targetWidth);
    params.rows = int(m_targetHeight);
    params.originX = m_offsetX;
    params.originY = m_offsetY;
    m_tileParams.push_back(params);
    m_tilePixels.push_back(pixels);
    if (!m_filter->start(m_reader.get(), m_sourceBox.x, m_sourceBox.y, m_sourceBox.x + m_sourceBox.nx,
                         m_sourceBox.y + m_sourceBox.ny)) {
        m_tileParams.clear();
        m_tilePixels.clear();
        m_reader.reset();
    }
}

void PolygonShader::endDraw()
{
    // The filter was started on a raw pointer to the reader, so it is stopped before the reader is
    // released below.
    if (m_reader && m_filter)
        m_filter->stop();
    m_filter.reset();
    m_tileParams.clear();
    m_tilePixels.clear();
    m_tileWriters.clear();
    // The reader holds tiles of the source: it goes before a flat source's
    // tiled wrapper does.
    m_reader.reset();
    // A tiled source stays for a further beginDraw without init; the copy of a flat one is made
    // anew by each beginFlatDraw.
    if (!m_tiled)
        m_sourceTiled.reset();
}

void PolygonShader::drawCoordTriangles(const qo::vector<CoordTriangle>& triangles)
{
    if (!m_reader)
        return;
    for (const CoordTriangle& t : triangles) {
        if (m_pixelSize == 4)
            drawTriangle<unsigned int>(t.vertex[0], t.vertex[1], t.vertex[2], nullptr);
        else if (m_pixelSize == 1)
            drawTriangle<unsigned char>(t.vertex[0], t.vertex[1], t.vertex[2], nullptr);
    }
    if (!m_wireframe)
        return;
    // A second pass, so that no triangle's pixels cover the edges of one drawn earlier.
    for (const CoordTriangle& t : triangles) {
        const auto corner = [](const Vertex& p, int& x, int& y) {
            x = ceilToInt(p.x - 0.5);
            y = ceilToInt(p.y - 0.5);
        };
        int x[3], y[3];
        for (int k = 0; k < 3; ++k)
            corner(t.vertex[k], x[k], y[k]);
        drawWireLine(x[0], y[0], x[1], y[1], m_wireframeColor);
        drawWireLine(x[1], y[1], x[2], y[2], m_wireframeColor);
        drawWireLine(x[0], y[0], x[2], y[2], m_wireframeColor);
    }
}

// The shares add up to items, because the last slot divides the remainder by 1 and takes it whole.
// For 20 items, 4 CPUs and a minimum of 5 there are up to 7 workers and the caller takes 20 / 8 =
// 2; the workers then get 5, 5, 5 and the remaining 3. The caller's share is small since it also
// has to queue the tasks.
std::vector<int> PolygonShader::splitWork(int items, int cpus, int minimumChunk)
{
    std::vector<int> shares;
    if (items <= 0)
        return shares;
    const int workers = std::min(2 * std::max(cpus, 1) - 1, items);
    const int own = std::min(items, std::max(1, items / (workers + 1)));
    shares.push_back(own);
    int start = own, remaining = items - own, slots = workers;
    for (int made = 0; made < workers && remaining > 0; ++made) {
        const int chunk = std::min(std::max(remaining / slots, minimumChunk), remaining);
        shares.push_back(chunk);
        start += chunk;
        if (start >= items)
            break;
        remaining -= chunk;
        --slots;
    }
    return shares;
}

// Rows and columns count from the first target tile, so the index fits m_tileParams and
// m_tilePixels directly.
std::vector<int> PolygonShader::workList(int row0, int row1, int col0, int col1)
{
    std::vector<int> work;
    for (int r = row0; r <= row1; ++r) {
        for (int c = col0; c <= col1; ++c) {
            const int index = r * m_tileColumns + c;
            if (m_boundary.empty()) {
                work.push_back(index);
                continue;
            }
            const ilTile& box = m_tileParams[size_t(index)].box;
            const PCore::PolygonClipper clipper(float(box.x), float(box.y), float(box.x + box.nx),
                                                float(box.y + box.ny));
            qo::vector<Point> inside;
            // The clipped polygon serves only as a test: a tile the boundary touches anywhere is
            // drawn in full, and its pixels are not trimmed to the polygon.
            clipper.Clip(m_boundary, inside);
            if (!inside.empty())
                work.push_back(index);
            else if (m_wireframe)
                drawTileFrame(box, true);
        }
    }
    return work;
}

// Prepares one triangle (finite check, order by y, UV in source pixels), finds its tiles and draws
// them here or on the pool. It returns after the last tile is finished, so calls can follow one
// another directly.
template <class T>
void PolygonShader::drawTriangle(const Vertex& a, const Vertex& b, const Vertex& c, ResampleFilter* filter)
{
    if (!m_reader || !finite(a) || !finite(b) || !finite(c))
        return;
    // Copies, because sorting and the UV conversion change the vertices while the caller's are
    // const.
    Vertex v[3] = {a, b, c};
    std::sort(v, v + 3, [](const Vertex& p, const Vertex& q) { return p.y < q.y; });
    if (m_normalisedUV) {
        for (Vertex& p : v) {
            // A u of 0.25 in a source box starting at 100 and 200 wide becomes 0.25 * 200 + 100 =
            // 150.
            p.u = p.u * m_sourceBox.nx + m_sourceBox.x;
            p.v = p.v * m_sourceBox.ny + m_sourceBox.y;
        }
    }
    // Between flat images the one record is the whole target.
    int row0 = 0, row1 = 0, col0 = 0, col1 = 0;
    if (m_tiled) {
        const float size = float(m_tileSize);
        const float minX = float(std::min({v[0].x, v[1].x, v[2].x}));
        const float maxX = float(std::max({v[0].x, v[1].x, v[2].x}));
        // The uneven clamps let a triangle outside the grid fail the test below. With 3 rows, one
        // beneath the grid gets row0 = 3 and row1 = 2, one well above it row0 = 0 and row1 = -1.
        // Rounding the last row up may add a tile the triangle does not reach, where the clipping
        // in drawTriangleToTile leaves nothing to draw.
        row0 = floorClamped(float(v[0].y) / size - float(m_firstTileRow), 0, m_tileRows);
        row1 = ceilClamped(float(v[2].y) / size - float(m_firstTileRow), -1, m_tileRows - 1);
        col0 = floorClamped(minX / size - float(m_firstTileColumn), 0, m_tileColumns);
        col1 = ceilClamped(maxX / size - float(m_firstTileColumn), -1, m_tileColumns - 1);
        if (row0 > row1 || col0 > col1)
            return;
    }

    // The boundary decides in both paths, so that what is drawn does not
    // depend on the triangle's size or the number of processors.
    const std::vector<int> work = workList(row0, row1, col0, col1);
    const bool lanczos = m_filter->getFilterType() == kResampleLanczos;
    const int threshold = lanczos ? 2 : 5;
    const int range = (row1 - row0 + 1) * (col1 - col0 + 1);
    // Resample4Thread draws 4-byte pixels only, so masks stay on the calling thread whatever their
    // size. The range counts the whole tile rectangle, including tiles the boundary has ruled out.
    if (!std::is_same<T, unsigned int>::value || !m_threaded || range <= threshold) {
        for (int t : work)
            drawTriangleToTile<T>(v[0], v[1], v[2], static_cast<T*>(m_tilePixels[size_t(t)]),
                                  m_tileParams[size_t(t)], filter);
    } else if (!work.empty()) {
        const std::vector<int> shares = splitWork(int(work.size()), int(qoOS::sysInfo()->numCPUs()), threshold);
        // The shares run on the engine's workers; starting threads for every
        // triangle cost more than the drawing of a screen's worth of tiles.
        npc::ThreadPool& pool = npc::ThreadPool::inst();
        std::vector<Resample4Thread> shared;
        shared.reserve(shares.size() - 1);
        int first = shares[0];
        for (size_t k = 1; k < shares.size(); ++k) {
            shared.emplace_back(*this, v[0], v[1], v[2], work, first, shares[k], filter);
            first += shares[k];
        }
        std::vector<npc::TaskFuture> futures;
        futures.reserve(shared.size());
        // Tasks are queued once the vector is complete, since they hold references to its elements
        // and a reallocation would leave them dangling.
        for (Resample4Thread& worker : shared)
            futures.push_back(pool.addTask([&worker] { worker.run(); }, npc::kPriorityNormal));
        Resample4Thread own(*this, v[0], v[1], v[2], work, 0, shares[0], filter);
        own.run();
        // The tasks refer to work and shared, both local to this block, so they must finish before
        // it is left. The tile frames also have to come after the last pixel.
        for (npc::TaskFuture& future : futures)
            future.wait();
        if (m_wireframe)
            for (int t : work)
                drawTileFrame(m_tileParams[size_t(t)].box, false);
    }
    if (m_wireframe)
        drawBoundary();
}

// Expects top.y <= middle.y <= bottom.y. The rows are drawn in two runs, top to middle and middle
// to bottom; the long edge from top to bottom bounds both, and the short edge is replaced at the
// middle. Const and without locks, as several threads call it at once on different tiles.
template <class T>
void PolygonShader::drawTriangleToTile(const Vertex& top, const Vertex& middle, const Vertex& bottom, T* pixels,
                                       const TileParams& params, ResampleFilter* filter) const
{
    ResampleFilter* sampler = filter ? filter : m_filter.get();
    if (!pixels || !sampler)
        return;
    // What may be written: the box, and within it only the tile's own pixels.
    const ilTile& box = params.box;
    const int xMin = std::max(box.x, params.originX), xMax = std::min(box.x + box.nx, params.originX + params.stride);
    const int yMin = std::max(box.y, params.originY), yMax = std::min(box.y + box.ny, params.originY + params.rows);

    int yTop = ceilToInt(top.y - 0.5), yMid = ceilToInt(middle.y - 0.5), yBottom = ceilToInt(bottom.y - 0.5);
    // yMid is clipped along with the ends, so the first loop is empty when the middle vertex lies
    // above the tile, and the long edge is already at row yMid when the second loop starts.
    if (yTop < yMin) {
        yTop = yMin;
        yMid = std::max(yMid, yMin);
    }
    if (yMax < yBottom) {
        yBottom = yMax;
        yMid = std::min(yMid, yMax);
    }

    const auto span = [&](int y, const Edge& left, const Edge& right) {
        // Rounding x - 0.5 up selects the first pixel whose centre is on or right of the edge.
        // Edges at 10.5 and 14.5 give pixels 10 to 13; a neighbour sharing the edge at 14.5 begins
        // at 14, so there is neither a gap nor a pixel drawn twice.
        const int xLeft = std::max(ceilToInt(left.x - 0.5), xMin);
        const int xRight = std::min(ceilToInt(right.x - 0.5), xMax);
        if (xRight <= xLeft)
            return;
        // Greater than zero here: xRight > xLeft is possible only if the right edge lies strictly
        // right of the left one.
        const double width = right.x - left.x;
        const double dudx = (right.u - left.u) / width, dvdx = (right.v - left.v) / width;
        // Moves u and v from the edge to the first pixel centre drawn, including any part cut off
        // at the tile's left. With the edge at 10.2, pixel 10 is 0.3 further on, so at 2 source
        // pixels per target pixel u grows by 0.6.
        const double step = xLeft + 0.5 - left.x;
        double u = left.u + step * dudx, v = left.v + step * dvdx;
        T* out = pixels + ptrdiff_t(y - params.originY) * params.stride + (xLeft - params.originX);
        sampler->sampleRow(u, v, dudx, dvdx, xRight - xLeft, out);
    };

    Edge longEdge(top, bottom, yTop);
    Edge shortEdge(top, middle, yTop);
    // The side is the same for both runs, so it is decided once. For top (0, 0), middle (10, 0),
    // bottom (5, 10) the short edge's slope is infinite against 0.5: it is on the right, and so is
    // the lower edge.
    const bool shortIsLeft = slope(top, middle) < slope(top, bottom);
    for (int y = yTop; y < yMid; ++y) {
        if (shortIsLeft)
            span(y, shortEdge, longEdge);
        else
            span(y, longEdge, shortEdge);
        longEdge.advance();
        shortEdge.advance();
    }
    // The long edge has reached row yMid (a clipped triangle below the tile
    // leaves yMid above yTop: nothing to draw).
    if (yMid < yTop)
        return;
    Edge lowerEdge(middle, bottom, yMid);
    for (int y = yMid; y < yBottom; ++y) {
        if (shortIsLeft)
            span(y, lowerEdge, longEdge);
        else
            span(y, longEdge, lowerEdge);
        longEdge.advance();
        lowerEdge.advance();
    }
}

// The templates are defined in this file, so other files, such as Resample4Thread.cpp, can link
// only to the types instantiated here.
template void PolygonShader::drawTriangle<unsigned char>(const Vertex&, const Vertex&, const Vertex&,
                                                          ResampleFilter*);
template void PolygonShader::drawTriangle<unsigned int>(const Vertex&, const Vertex&, const Vertex&,
                                                         ResampleFilter*);
template void PolygonShader::drawTriangleToTile<unsigned char>(const Vertex&, const Vertex&, const Vertex&,
                                                                unsigned char*, const TileParams&,
                                                                ResampleFilter*) const;
template void PolygonShader::drawTriangleToTile<unsigned int>(const Vertex&, const Vertex&, const Vertex&,
                                                               unsigned int*, const TileParams&,
                                                               ResampleFilter*) const;

// ---- wireframe -------------------------------------------------------------

void PolygonShader::drawWireLine(int x0, int y0, int x1, int y1, uint32_t colour)
{
    if (!m_target)
        return;
    // Swapping the axes of a steep line makes the loop follow the longer one, so one pixel per
    // step leaves no gaps.
    const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
    if (steep) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const int dx = x1 - x0, dy = std::abs(y1 - y0), ystep = y0 < y1 ? 1 : -1;
    // Integer line stepping: error falls by dy per pixel, and y moves when it drops below zero.
    // With dx = 4 and dy = 2 it starts at 2, and y runs 0, 0, 1, 1, 2, ending exactly on the far
    // end.
    int error = dx / 2;
    ilPixel pixel(ilUChar, 4, &colour);
    for (int x = x0, y = y0; x <= x1; ++x) {
        const int px = steep ? y : x, py = steep ? x : y;
        if (m_targetBox.contains(px, py, m_targetBox.z))
            m_target->setPixel3D(px, py, 0, pixel);
        error -= dy;
        if (error < 0) {
            y += ystep;
            error += dx;
        }
    }
}

void PolygonShader::drawTileFrame(const ilTile& box, bool diagonals)
{
    // The last row and column are inclusive because drawWireLine plots both ends.
    const int x0 = box.x, y0 = box.y, x1 = box.x + box.nx - 1, y1 = box.y + box.ny - 1;
    drawWireLine(x0, y0, x1, y0, m_tileframeColor);
    drawWireLine(x1, y0, x1, y1, m_tileframeColor);
    drawWireLine(x1, y1, x0, y1, m_tileframeColor);
    drawWireLine(x0, y1, x0, y0, m_tileframeColor);
    if (diagonals) {
        drawWireLine(x0, y0, x1, y1, m_tileframeColor);
        drawWireLine(x0, y1, x1, y0, m_tileframeColor);
    }
}

void PolygonShader::drawBoundary()
{
    const int n = m_boundary.size();
    for (int i = 0; i < n; ++i) {
        const Point& a = m_boundary[i];
        // The modulo joins the last point to the first; an empty boundary does not enter the loop,
        // so there is no division by zero.
        const Point& b = m_boundary[(i + 1) % n];
        drawWireLine(int(a.x), int(a.y), int(b.x), int(b.y), m_clippingBoundaryColor);
    }
}
