#pragma once

#include <cstdint>
#include <vector>

#include "TpCanvasGL.h"

class ilVQMemoryImg;

// The canvas image as a grid of 512 x 512 textures, so that a stroke
// re-uploads only the textures it touched and the canvas draws under any zoom
// and rotation with linear filtering and no seams.  Each texture overlaps its
// neighbours by a border on every side: texture (c, r) holds at texel (tx, ty)
// the image pixel (c * stride + tx - border, r * stride + ty - border), with
// stride = 512 - 2 * border; texels outside the image stay 0.  There is always
// a spare column and row.  One grid serves every canvas-like view, which share
// one GL context.  Main thread only, with that context current.
class TpCanvasGLTextureManager
{
public:
    static const int kTextureSize = 512;

    // The process's grid over the real GL.
    static TpCanvasGLTextureManager& instance();

    explicit TpCanvasGLTextureManager(TpCanvasGL& gl);
    // Texture names are left to the GL context, which outlives every view.
    ~TpCanvasGLTextureManager() = default;

    // Sizes the grid for an image; every texture generated so far is cleared
    // and new names are generated only beyond those.  Returns the texture
    // count.  A border that leaves no stride is taken as 0.
    int renewTextures(unsigned width, unsigned height, unsigned border);
    // Re-uploads the area (x, y, w, h) of the grid, widened by twice the
    // border so that the neighbours' border texels follow, from the image
    // read at (srcX, srcY).  Nothing for an empty area, a negative origin or
    // a missing image.
    void updateTextureContents(int x, int y, int w, int h, ilVQMemoryImg* image, int srcX, int srcY);
    void updateTextureContents(int x, int y, int w, int h, const uint32_t* pixels, int imageWidth,
                               int imageHeight, int srcX, int srcY);
    // Draws the area (x, y, w, h) of the grid in image pixels under the
    // current model-view matrix, over the checkerboard when asked.
    // oneTexelAPixel: the matrix only moves the grid by whole pixels.
    void drawTextures(int x, int y, int w, int h, bool checker, bool oneTexelAPixel);

    int textureCount() const { return m_count; }
    int allocatedCount() const { return int(m_names.size()); }
    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    int stride() const { return m_stride; }
    int border() const { return m_border; }
    int imageWidth() const { return m_width; }
    int imageHeight() const { return m_height; }
    // 0 outside the grid.
    unsigned textureName(int column, int row) const;

private:
    TpCanvasGL& m_gl;
    // Grow with the grid; names are never given back before exit.
    std::vector<unsigned> m_names;
    std::vector<uint8_t> m_zeros;
    std::vector<TpCanvasGL::Quad> m_quads;
    float m_magnificationFilter;
    int m_count = 0;
    int m_width = 0;
    int m_height = 0;
    int m_border = 0;
    int m_stride = kTextureSize;
    int m_columns = 0;
    int m_rows = 0;
};
