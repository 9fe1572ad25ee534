#pragma once

#include <cstdint>
#include <vector>

#include "ResampleFilter.h"
#include "Resource.h"
#include "ilImage.h"
#include "ilTile.h"
#include "ilXY.h"
#include "qoReference.h"
#include "qoTiledImage.h"
#include "qoTiledPixelReader.h"
#include "qoVector.h"

class ilQOTiledImage;
class ilVQMemoryImg;

// Maps a mesh of textured triangles from a source tiled image onto a target
// tiled image: every target pixel whose centre lies inside a triangle (left and
// top edges included, right and bottom ones not) receives the source sampled
// at the (u, v) interpolated across the triangle, through a resample filter.
// Nothing is blended: the sample replaces the pixel.  Both images hold 8-bit
// masks or 32-bit colour pixels alike.
//
// A colour triangle over more than 5 target tiles (more than 2 with the
// stretched cubic filter) is shared out in up to 2 x CPUs - 1 tasks of the
// engine's worker pool besides the calling thread's share, all done before the
// triangle is.  A wireframe mode
// draws the triangle edges, the tiles visited and the boundary polygon over the
// result, for inspection.
//
// Call order: construct, init, beginDraw, any number of draws, endDraw; init
// may be called again for new images.
class PolygonShader : public Resource {
public:
    using Point = ilXYobj<ilXYstruct<float>, float>;

    // A target position (x, y; z is carried along, never read) and a source
    // position (u, v: source pixels, or fractions of the source box with
    // normalised UV).
    struct Vertex {
        double x = 0, y = 0, z = 1, u = 0, v = 0;
    };
    // Three vertices in any order and winding.
    struct CoordTriangle {
        Vertex vertex[3];
    };
    // One target tile: the part of the target box inside it (target
    // coordinates), its row stride and rows in pixels, and the target
    // coordinates of its first pixel plus the draw offsets.  Between flat
    // images the one record is the whole target.
    struct TileParams {
        ilTile box;
        int stride = qoTiledImage::kTileSize;
        int rows = qoTiledImage::kTileSize;
        int originX = 0, originY = 0;
    };

    // Words of red in the low byte and alpha in the high byte.
    static uint32_t m_defaultWireframeColor;         // 0xffff0000
    static uint32_t m_defaultTileframeColor;         // 0xff0095ff
    static uint32_t m_defaultClippingBoundaryColor; // 0xff0000ff

    explicit PolygonShader(bool wireframe);
    ~PolygonShader() override;

    // Both images must be tiled images (ilQOTiledImage), or both flat memory
    // images (ilVQMemoryImg, 8-bit), of one pixel size, 1 or 4 bytes; false
    // otherwise, and the shader must then not draw.  The boundary polygon
    // (target coordinates) may be empty; tiles it does not reach are not drawn.
    bool init(qo::Reference<ilImage> source, const ilTile& sourceBox, qo::Reference<ilImage> target,
              const ilTile& targetBox, const qo::vector<Point>& boundary);
    // A tiled source drawn into pages the caller holds for writing and keeps
    // until endDraw: 128 x 128 pixels of the source's size at multiples of 128,
    // one for every tile of the target box's tile grid
    // (qoTiledImage::Image::pixelSpcToTileSpc) in row-major order; a null page
    // is not drawn.  False for another source, a wrong page count or a
    // wireframe shader.
    bool initPages(qo::Reference<ilImage> source, const ilTile& sourceBox, const ilTile& targetBox,
                   std::vector<void*> pages, const qo::vector<Point>& boundary);
    // Starts the filter (which must not be null and replaces the current one)
    // on the source box, and opens the target tiles of the target box for
    // writing, keeping what they hold.  Between flat images the filter reads a
    // tiled copy of the source box, and the target's pixels are written in
    // place.
    void beginDraw(int offsetX, int offsetY, bool normalisedUV, qo::Reference<ResampleFilter> filter);
    void drawCoordTriangles(const qo::vector<CoordTriangle>& triangles);
    // One triangle; a null filter means the shader's.  The warp engine calls
    // this from threads of its own, each with a filter clone.
    template <class T>
    void drawTriangle(const Vertex& a, const Vertex& b, const Vertex& c, ResampleFilter* filter);
    // One triangle, its vertices sorted by y, into one tile.
    template <class T>
    void drawTriangleToTile(const Vertex& top, const Vertex& middle, const Vertex& bottom, T* pixels,
                            const TileParams& params, ResampleFilter* filter) const;
    // A wireframe line, both ends included, clipped to the target box.
    void drawWireLine(int x0, int y0, int x1, int y1, uint32_t colour);
    // Stops and releases the filter, closes the target tiles.
    void endDraw();

    void enableThreaded(bool on) { m_threaded = on; }
    ResampleFilter* getFilter() const { return m_filter.get(); }

    // How a work list of items is shared out on cpus processors, no worker
    // taking fewer than minimumChunk items unless fewer remain: the calling
    // thread's share first, then one entry per worker.
    static std::vector<int> splitWork(int items, int cpus, int minimumChunk);

    const std::vector<TileParams>& tileParams() const { return m_tileParams; }
    // The pixels of target tile index, null when it has none.
    void* tilePixels(int index) const { return m_tilePixels[size_t(index)]; }

private:
    // The flat mode's part of beginDraw.
    void beginFlatDraw();
    // The tile indices of the rows and columns given (inclusive) that the
    // boundary polygon reaches, in row-major order; in wireframe mode the
    // tiles it does not reach are marked.
    std::vector<int> workList(int row0, int row1, int col0, int col1);
    void drawTileFrame(const ilTile& box, bool diagonals);
    void drawBoundary();

    qo::Reference<ilImage> m_source, m_target;
    ilTile m_sourceBox, m_targetBox;
    unsigned m_pixelSize = 0;
    bool m_tiled = false;
    std::vector<TileParams> m_tileParams; // row-major over the target tiles
    // Between flat images the source is a tiled copy made by beginDraw.
    qo::Reference<ilQOTiledImage> m_sourceTiled, m_targetTiled;
    qo::Reference<ilVQMemoryImg> m_sourceFlat, m_targetFlat;
    unsigned m_sourceWidth = 0, m_sourceHeight = 0, m_targetWidth = 0, m_targetHeight = 0;
    int m_tileRows = 0, m_tileColumns = 0, m_firstTileRow = 0, m_firstTileColumn = 0;
    int m_tileSize = qoTiledImage::kTileSize;
    qo::Reference<qoTiledImage::PixelReader> m_reader;
    std::vector<qoTiledImage::TileNodeWriter> m_tileWriters;
    std::vector<void*> m_tilePixels;
    std::vector<void*> m_pages; // the caller's target pages (initPages)
    int m_offsetX = 0, m_offsetY = 0;
    bool m_normalisedUV = false;
    qo::Reference<ResampleFilter> m_filter;
    bool m_threaded = true;
    bool m_wireframe;
    uint32_t m_wireframeColor, m_tileframeColor, m_clippingBoundaryColor;
    qo::vector<Point> m_boundary;
};
